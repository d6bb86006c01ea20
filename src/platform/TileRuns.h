#pragma once
// Finding runs of drawn controls that a painter may draw as one tiled fill.
#include <cstddef>

#include "platform/Geometry.h"

namespace velmora {

class MainWindow;

// Consecutive drawn controls (in stacking order) that show one picture at its natural size,
// opaque and visible, each in its own cell of a grid that covers their joint bounds row by row,
// in row order or in reverse (a tiled background goes below its earlier tiles as it is built).
// Their cells do not overlap and leave no gap, so one fill of the area with the picture repeated
// from its top left corner gives the very pixels that painting each would.
struct TileRun {
    std::size_t length = 0;  // controls from the starting position; 0: no run starts there
    Rect area;
};

// The run starting at position in the window's drawn order; runs shorter than two controls are
// not reported.
TileRun FindTileRun(const MainWindow& window, std::size_t position);

}  // namespace velmora
