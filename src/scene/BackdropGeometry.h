#pragma once
// The arithmetic of the backdrop layers: how tiles cover the client area, how frame strips are
// cut into pieces and how a picture's missing width or height follows from its proportions.
// Pure functions of sizes, so the rules can be checked without a window.
#include <cstddef>

#include "platform/Geometry.h"

namespace velmora {

// round(numerator / (denominator / length)), worked out in floating point in that order and
// rounded half to even: a side of a picture scaled so that its other side becomes length.
// A picture with no pixels on a side makes the quotient infinite or undefined; the result is
// then 0 instead, so such a picture takes no room rather than the whole int range.
int ProportionalLength(int numerator, int denominator, int length);

// A picture's width and height on the scene: the sizes asked for, a missing one completed from
// the picture's proportions, or the natural size when neither is asked for.
Size CompletePictureSize(Size asked, Size natural);

// Full tiles from the top left corner; the last column and the last row are cut to what
// remains, which is 0 pixels when the client is an exact multiple of the tile.
struct TileGrid {
    Size client;
    Size tile;
    int columns = 0;
    int rows = 0;

    std::size_t count() const {
        return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
    // Tile i stands in column i mod columns and row i div columns.
    Rect tileBounds(std::size_t index) const;
    Rect tileBounds(int column, int row) const;
};

// A tile without pixels in either direction cannot cover anything: the grid is then empty.
TileGrid CoverWithTiles(Size client, Size tile);

// One pair of frame strips (top and bottom, or left and right): how thick they are, how long a
// full piece is along the strip, and how many pieces each strip has (the last one cut).
struct FrameStrip {
    int thickness = 0;
    int piece = 0;
    int count = 0;

    // The length along the strip of piece k (0 to count - 1) of a strip stripLength long.
    int pieceLength(int k, int stripLength) const {
        return k == count - 1 ? stripLength - (count - 1) * piece : piece;
    }
};

// Lengthens a piece until the last, cut piece of the strip is at least about four fifths of a
// full one; a length that divides the strip exactly is passed over too, unless it is below 5.
// A piece that is not positive, or already longer than the strip, is returned as it is.
int AdjustPieceLength(int piece, int stripLength);

// The top and bottom strips from the horizontal picture's natural size and the height record
// (0 when absent).
FrameStrip HorizontalStrip(int clientWidth, Size natural, int heightRecord);

// The left and right strips from the vertical picture's natural size, the width record (0 when
// absent) and the horizontal strips' thickness (0 when they have no picture).
FrameStrip VerticalStrip(int clientHeight, Size natural, int widthRecord, int horizontalThickness);

}  // namespace velmora
