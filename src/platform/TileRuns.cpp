#include "platform/TileRuns.h"

#include <algorithm>

#include "platform/Picture.h"
#include "platform/Window.h"

namespace velmora {
namespace {

// An image a tiled fill can stand in for: visible, opaque, at its picture's natural size.
const ImageControl* tileLike(const Control* control) {
    if (!control || control->kind() != ControlKind::Image || !control->visible()) return nullptr;
    const auto* image = static_cast<const ImageControl*>(control);
    if (!image->picture() || image->stretch() || image->transparent()) return nullptr;
    return image;
}

// Walks the cells of a grid of tile-sized cells over an area row by row, forwards or backwards,
// each cut at the area's right and bottom edges (a client that is an exact multiple of the tile
// ends in a column and a row of empty cells).
class GridWalk {
  public:
    GridWalk(const Rect& area, Size tile, std::size_t columns, std::size_t rows, bool backwards)
        : area_(area),
          tile_(tile),
          columns_(columns),
          backwards_(backwards),
          column_(backwards ? columns - 1 : 0),
          row_(backwards ? rows - 1 : 0) {}

    Rect cell() const {
        const int left = area_.left + static_cast<int>(column_) * tile_.width;
        const int top = area_.top + static_cast<int>(row_) * tile_.height;
        return {left, top, std::max(0, std::min(tile_.width, area_.left + area_.width - left)),
                std::max(0, std::min(tile_.height, area_.top + area_.height - top))};
    }

    void next() {
        if (!backwards_) {
            if (++column_ == columns_) column_ = 0, ++row_;
        } else if (column_-- == 0) {
            column_ = columns_ - 1, --row_;
        }
    }

  private:
    Rect area_;
    Size tile_;
    std::size_t columns_;
    bool backwards_;
    std::size_t column_, row_;
};

}  // namespace

TileRun FindTileRun(const MainWindow& window, std::size_t position) {
    const ImageControl* first = tileLike(window.drawnAt(position));
    if (!first) return {};
    const Picture* picture = first->picture().get();
    const Size tile = picture->size();
    if (tile.width <= 0 || tile.height <= 0) return {};

    int left = first->bounds().left, top = first->bounds().top;
    int right = left + first->bounds().width, bottom = top + first->bounds().height;
    std::size_t columns = 1;  // every row has as many cells as the first one in the run
    std::size_t end = position + 1;
    for (; end < window.drawnCount(); ++end) {
        const ImageControl* next = tileLike(window.drawnAt(end));
        if (!next || next->picture().get() != picture) break;
        const Rect b = next->bounds();
        if (b.top == first->bounds().top) ++columns;
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.left + b.width);
        bottom = std::max(bottom, b.top + b.height);
    }
    const std::size_t length = end - position;
    const Rect area{left, top, right - left, bottom - top};
    if (length < 2 || area.width <= 0 || area.height <= 0) return {};
    if (length % columns != 0) return {};

    const bool backwards = !(first->bounds().left == left && first->bounds().top == top);
    GridWalk walk(area, tile, columns, length / columns, backwards);
    for (std::size_t k = 0; k < length; ++k, walk.next()) {
        if (window.drawnAt(position + k)->bounds() != walk.cell()) return {};
    }
    return {length, area};
}

}  // namespace velmora
