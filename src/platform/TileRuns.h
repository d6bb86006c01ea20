#pragma once
// Finding runs of drawn controls that a painter may draw as one tiled fill.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

class MainWindow;

// Consecutive drawn controls (in stacking order) that show one picture at its natural size,
// opaque and visible, each in its own cell of a grid that covers their joint bounds row by row,
// in row order or in reverse (a tiled background goes below its earlier tiles as it is built).
// Their cells do not overlap and leave no gap, so one fill of the area with the picture repeated
// from its top left corner gives the very pixels that painting each would.
struct TileRun {
    std::size_t position = 0;  // of the first control in the window's drawn order
    std::size_t length = 0;    // two controls or more
    Rect area;
};

// Every run of the window's drawn controls, in drawn order.
std::vector<TileRun> FindTileRuns(const MainWindow& window);

// The runs of a window, found again only when a drawn control has changed since: a repaint of
// one button does not look through millions of tiles again.
class TileRunCache {
  public:
    const std::vector<TileRun>& runs(const MainWindow& window);

  private:
    const MainWindow* window_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<TileRun> runs_;
};

}  // namespace velmora
