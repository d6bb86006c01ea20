#include "scene/BackdropGeometry.h"

#include <cmath>

#include "scene/Placement.h"

namespace velmora {

int ProportionalLength(int numerator, int denominator, int length) {
    // Divide, then divide again: the order decides which values land on exact halves.
    const double scaled =
        static_cast<double>(numerator) / (static_cast<double>(denominator) / length);
    if (!std::isfinite(scaled)) return 0;
    return RoundHalfEven(scaled);
}

Size CompletePictureSize(Size asked, Size natural) {
    if (asked.width == 0 && asked.height == 0) return natural;
    if (asked.width == 0)
        return {ProportionalLength(natural.width, natural.height, asked.height), asked.height};
    if (asked.height == 0)
        return {asked.width, ProportionalLength(natural.height, natural.width, asked.width)};
    return asked;
}

Rect TileGrid::tileBounds(std::size_t index) const {
    return tileBounds(static_cast<int>(index % static_cast<std::size_t>(columns)),
                      static_cast<int>(index / static_cast<std::size_t>(columns)));
}

Rect TileGrid::tileBounds(int column, int row) const {
    const bool lastColumn = column == columns - 1;
    const bool lastRow = row == rows - 1;
    return Rect{column * tile.width, row * tile.height,
                lastColumn ? client.width - tile.width * (columns - 1) : tile.width,
                lastRow ? client.height - tile.height * (rows - 1) : tile.height};
}

TileGrid CoverWithTiles(Size client, Size tile) {
    if (tile.width <= 0 || tile.height <= 0) return TileGrid{client, tile, 0, 0};
    return TileGrid{client, tile, client.width / tile.width + 1, client.height / tile.height + 1};
}

int AdjustPieceLength(int piece, int stripLength) {
    // Beyond the strip's length the remainder stays the whole strip while four fifths of the
    // piece keep growing, so the lengthening would never end; one such piece covers the strip.
    if (piece <= 0 || piece > stripLength) return piece;
    while (stripLength % piece < (piece / 5) * 4) ++piece;
    return piece;
}

namespace {

// A strip whose thickness or piece length is not positive cannot be laid out: it is left out,
// as if its picture were missing. This happens for a very low height record on a tall, narrow
// picture, a 1 pixel wide picture without a height record, or a negative record.
FrameStrip WithPieceCount(FrameStrip strip, int stripLength) {
    strip.count = strip.thickness > 0 && strip.piece > 0 ? stripLength / strip.piece + 1 : 0;
    return strip;
}

}  // namespace

FrameStrip HorizontalStrip(int clientWidth, Size natural, int heightRecord) {
    if (natural.width <= 0 || natural.height <= 0) return {};
    FrameStrip strip;
    strip.piece = clientWidth / (clientWidth / natural.width + 1);
    strip.thickness = heightRecord;
    if (strip.thickness != 0) {
        strip.piece = ProportionalLength(natural.width, natural.height, strip.thickness);
    } else {
        strip.thickness = ProportionalLength(natural.height, natural.width, strip.piece);
    }
    strip.piece = AdjustPieceLength(strip.piece, clientWidth);
    return WithPieceCount(strip, clientWidth);
}

FrameStrip VerticalStrip(int clientHeight, Size natural, int widthRecord, int horizontalThickness) {
    if (natural.width <= 0 || natural.height <= 0) return {};
    FrameStrip strip;
    strip.thickness = widthRecord;
    if (strip.thickness == 0) strip.thickness = horizontalThickness;
    if (strip.thickness == 0) strip.thickness = natural.width;
    strip.piece = ProportionalLength(natural.height, natural.width, strip.thickness);
    strip.piece = AdjustPieceLength(strip.piece, clientHeight);
    return WithPieceCount(strip, clientHeight);
}

}  // namespace velmora
