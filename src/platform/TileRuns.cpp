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

// The smallest rectangle holding both.
Rect joint(const Rect& a, const Rect& b) {
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// Checks, control by control, that a stretch of images takes the cells of a grid one after the
// other, row by row: forwards from its top left cell, or backwards from its bottom right one.
// The cells are the tile's size but for those of the last column and row, which may be cut to
// any width and height (the same in every row and column); a grid found here is one whose
// cells, laid over the images' joint bounds and cut at its right and bottom edges, are exactly
// the images' bounds. Each control is looked at once.
class GridCheck {
  public:
    GridCheck(const Rect& first, Size tile)
        : first_(first), tile_(tile), previous_(first), fits_(isCell(first)) {}

    void take(const Rect& next) {
        if (fits_)
            fits_ = isCell(next) &&
                    (next.top == previous_.top ? continuesTheRow(next) : startsARow(next));
        previous_ = next;
    }

    // True when the controls taken make a grid of whole rows.
    bool complete() const {
        const Rect whole = area();
        if (!fits_ || whole.width <= 0 || whole.height <= 0) return false;
        if (columns_ == 0) return true;  // one row
        return inRow_ == columns_ && (backwards_ || previous_.width == lastColumnWidth_);
    }

    // The grid's area: the first and the last cell are opposite corners of it.
    Rect area() const { return joint(first_, previous_); }

  private:
    // No cell is larger than the tile; one cut at the edge may be empty.
    bool isCell(const Rect& bounds) const {
        return bounds.width >= 0 && bounds.height >= 0 && bounds.width <= tile_.width &&
               bounds.height <= tile_.height;
    }

    bool continuesTheRow(const Rect& next) {
        if (columns_ == 0 && inRow_ == 1) backwards_ = next.left < previous_.left;
        ++inRow_;
        if (next.height != previous_.height) return false;
        if (backwards_)
            return next.width == tile_.width && next.left + tile_.width == previous_.left;
        return previous_.width == tile_.width && next.left == previous_.left + tile_.width;
    }

    bool startsARow(const Rect& next) {
        if (columns_ == 0) {
            columns_ = inRow_;
            lastColumnWidth_ = previous_.width;
            if (columns_ == 1) backwards_ = next.top < previous_.top;
        } else if (inRow_ != columns_) {
            return false;
        }
        inRow_ = 1;
        // A row starts in the first cell's column, as wide as it.
        if (next.left != first_.left || next.width != first_.width) return false;
        if (backwards_)
            return next.height == tile_.height && next.top + tile_.height == previous_.top;
        return previous_.height == tile_.height && previous_.width == lastColumnWidth_ &&
               next.top == previous_.top + tile_.height;
    }

    Rect first_;
    Size tile_;
    Rect previous_;
    bool fits_ = true;
    bool backwards_ = false;
    std::size_t inRow_ = 1;    // controls in the row being taken
    std::size_t columns_ = 0;  // known once the first row has ended
    int lastColumnWidth_ = 0;  // likewise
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

    GridCheck grid(first->bounds(), tile);
    std::size_t end = position + 1;
    for (; end < window.drawnCount(); ++end) {
        const ImageControl* next = tileLike(window.drawnAt(end));
        if (!next || next->picture().get() != picture) break;
        grid.take(next->bounds());
    }
    const std::size_t length = end - position;
    return {length, grid.area(), length >= 2 && grid.complete()};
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
