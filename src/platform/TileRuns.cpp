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

// The controls from position on that show the same picture as the one there, tile-like, one
// after the other; grid is true when they form a run.
struct Stretch {
    std::size_t length = 0;
    Rect area;
    bool grid = false;
};

Stretch StretchAt(const MainWindow& window, std::size_t position) {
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
    Stretch stretch{end - position, Rect{left, top, right - left, bottom - top}, false};
    if (stretch.length < 2 || stretch.area.width <= 0 || stretch.area.height <= 0 ||
        stretch.length % columns != 0)
        return stretch;

    const bool backwards = !(first->bounds().left == left && first->bounds().top == top);
    GridWalk walk(stretch.area, tile, columns, stretch.length / columns, backwards);
    for (std::size_t k = 0; k < stretch.length; ++k, walk.next()) {
        if (window.drawnAt(position + k)->bounds() != walk.cell()) return stretch;
    }
    stretch.grid = true;
    return stretch;
}

}  // namespace

std::vector<TileRun> FindTileRuns(const MainWindow& window) {
    std::vector<TileRun> runs;
    // A stretch that is no grid is passed over whole: looking again from each of its controls
    // would take time in the square of its length.
    for (std::size_t position = 0; position < window.drawnCount();) {
        const Stretch stretch = StretchAt(window, position);
        if (stretch.grid) runs.push_back({position, stretch.length, stretch.area});
        position += std::max<std::size_t>(stretch.length, 1);
    }
    return runs;
}

const std::vector<TileRun>& TileRunCache::runs(const MainWindow& window) {
    if (window_ != &window || version_ != window.drawnVersion()) {
        runs_ = FindTileRuns(window);
        window_ = &window;
        version_ = window.drawnVersion();
    }
    return runs_;
}

}  // namespace velmora
