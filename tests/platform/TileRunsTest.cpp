// Runs of drawn images that a painter may fill as one tiled picture: found where the images
// show one picture at its natural size, each in its own cell of a grid, in row order or in
// reverse, and nowhere else.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "desktop/QtWindow.h"
#include "platform/Picture.h"
#include "platform/TileRuns.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

// Size of the tile picture; addGrid steps cells by it, so each uncut cell shows the tile at
// exactly its natural size.
constexpr int kTileWidth = 3, kTileHeight = 2;

// Builds the images of a case into a window, each showing picture (3 x 2) or other (2 x 2).
struct Pictures {
    // Shared pointers let every grid cell show the one loaded tile, and let a case swap a cell to
    // other with setPicture.
    std::shared_ptr<const Picture> tile, other;
};

// The tile in red and the other picture in green, written into dir and loaded.
Pictures writePictures(const TempDir& dir) {
    // The painting test below expects these two pictures on screen as pure red and pure green.
    dir.writePicture("tile.bmp", kTileWidth, kTileHeight, 0x0000FF);
    dir.writePicture("other.bmp", 2, 2, 0x00FF00);
    return {pictureLoader().load(dir.file("tile.bmp")),
            pictureLoader().load(dir.file("other.bmp"))};
}

ImageControl& addImage(QtMainWindow& window, const std::shared_ptr<const Picture>& picture,
                       Rect bounds) {
    // A static counter keeps every image name distinct across all windows and tests in the
    // process; it is never reset, so numbering goes on from the previous case.
    static int made = 0;
    ImageControl& image = window.createImage("IMAGE" + std::to_string(made++));
    image.setBounds(bounds);
    image.setPicture(picture);
    return image;
}

// columns x rows cells from (left, top), row by row; backwards: each sent below the ones before,
// as the tiled background is built. The cells of the last column and row are cut to cutWidth
// and cutHeight when these are given.
std::vector<ImageControl*> addGrid(QtMainWindow& window, const Pictures& pictures, int left,
                                   int top, int columns, int rows, bool backwards,
                                   int cutWidth = kTileWidth, int cutHeight = kTileHeight) {
    // made is in creation order, row by row, whether or not backwards, so the cases index cells
    // row-major: in a 4 x 3 grid index 5 is row 1, column 1.
    std::vector<ImageControl*> made;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Only the last column and last row take the cut sizes: 4 x 3 cells cut to 1 and 1
            // cover 3 + 3 + 3 + 1 = 10 by 2 + 2 + 1 = 5.
            const Rect cell{left + column * kTileWidth, top + row * kTileHeight,
                            column == columns - 1 ? cutWidth : kTileWidth,
                            row == rows - 1 ? cutHeight : kTileHeight};
            ImageControl& image = addImage(window, pictures.tile, cell);
            // Sending each new cell to the back puts it below all earlier ones, so the stacking
            // order is the reverse of row order.
            if (backwards) window.sendToBack(image);
            made.push_back(&image);
        }
    }
    return made;
}

struct RunCase {
    std::string what;
    std::function<void(QtMainWindow&, const Pictures&)> build;
    // The runs FindTileRuns must return, in the order it returns them.
    std::vector<TileRun> expected;
};

void PrintTo(const RunCase& row, std::ostream* out) {
    *out << row.what;
}

class TileRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(TileRuns, AreFoundWhereTheImagesFormAGrid) {
    TempDir dir;
    const Pictures pictures = writePictures(dir);
    QtMainWindow window(WindowGeometry{Size{200, 100}, Size{800, 600}});
    GetParam().build(window, pictures);

    const std::vector<TileRun> runs = FindTileRuns(window);

    // ASSERT stops the test on a count mismatch before the loop could index past the end of either
    // vector.
    ASSERT_EQ(runs.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // position counts images in window order, hidden ones included: in the hidden-tile case
        // the second run starts at 3, just after hidden index 2.
        EXPECT_EQ(runs[i].position, GetParam().expected[i].position) << "run " << i;
        EXPECT_EQ(runs[i].length, GetParam().expected[i].length) << "run " << i;
        EXPECT_EQ(runs[i].area, GetParam().expected[i].area) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, TileRuns,
                         ::testing::Values(
                             RunCase{"a grid in row order",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // 12 tiles, 4 x 3 = 12 wide and 3 x 2 = 6 tall, from (10,
                                         // 20).
                                         addGrid(w, p, 10, 20, 4, 3, false);
                                     },
                                     {{0, 12, {10, 20, 12, 6}}}},
                             RunCase{"a grid built as the tiled background",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Reverse stacking still gives one run at position 0: 20
                                         // tiles over 5 x 3 = 15 by 4 x 2 = 8.
                                         addGrid(w, p, 0, 0, 5, 4, true);
                                     },
                                     {{0, 20, {0, 0, 15, 8}}}},
                             RunCase{"cut at the right and the bottom, in row order",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 0, 0, 4, 3, false, 1, 1);
                                     },
                                     {{0, 12, {0, 0, 10, 5}}}},
                             RunCase{"cut at the right and the bottom, in reverse",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Cut width 2: 3 + 3 + 3 + 2 = 11 wide, and 2 + 2 + 1 = 5
                                         // tall.
                                         addGrid(w, p, 0, 0, 4, 3, true, 2, 1);
                                     },
                                     {{0, 12, {0, 0, 11, 5}}}},
                             RunCase{"one row",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // A single row of six is a run too: 6 x 3 = 18 wide, one
                                         // tile 2 tall.
                                         addGrid(w, p, 5, 5, 6, 1, true);
                                     },
                                     {{0, 6, {5, 5, 18, 2}}}},
                             RunCase{"one column",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 5, 5, 1, 4, false);
                                     },
                                     {{0, 4, {5, 5, 3, 8}}}},
                             RunCase{"a single image is no run",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 0, 0, 1, 1, false);
                                     },
                                     {}},
                             RunCase{"a tile moved off its cell",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Moving index 5 (row 1, column 1) off its cell leaves no
                                         // run at all, not even for the cells on either side.
                                         addGrid(w, p, 0, 0, 4, 3, true)[5]->setLeft(100);
                                     },
                                     {}},
                             RunCase{"a tile moved onto another's cell",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         const auto tiles = addGrid(w, p, 0, 0, 4, 3, false);
                                         // Index 5 now overlaps index 6's cell, so the cells no
                                         // longer lie one to a place and nothing is found.
                                         tiles[5]->setLeft(tiles[6]->bounds().left);
                                     },
                                     {}},
                             RunCase{"a hidden tile parts the grid",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Index 2 ends row 0; hiding it splits the six into a run
                                         // of 2 (positions 0 and 1, 6 x 2) and a run of 3
                                         // (positions 3 to 5, the full row 1, 9 x 2).
                                         addGrid(w, p, 0, 0, 3, 2, false)[2]->setVisible(false);
                                     },
                                     {{0, 2, {0, 0, 6, 2}}, {3, 3, {0, 2, 9, 2}}}},
                             // What is left on either side is no grid: a row's end and the next
                             // row.
                             RunCase{"a stretched tile parts the grid",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Index 1 is the middle of row 0, so index 0 before it
                                         // stands alone.
                                         addGrid(w, p, 0, 0, 3, 2, false)[1]->setStretch(true);
                                     },
                                     {}},
                             RunCase{"a keyed tile parts the grid",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Index 4 is the middle of row 1; neither row 0 with
                                         // index 3 before it nor index 5 after it forms a grid.
                                         addGrid(w, p, 0, 0, 3, 2, false)[4]->setTransparent(true);
                                     },
                                     {}},
                             RunCase{"another picture after the first row",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Index 3 starts row 1, so row 0 survives as a run of 3,
                                         // 9 x 2, while the five tiles after it make no grid.
                                         addGrid(w, p, 0, 0, 3, 3, false)[3]->setPicture(p.other);
                                     },
                                     {{0, 3, {0, 0, 9, 2}}}},
                             RunCase{"a last column cut otherwise in a later row",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // The last column is cut to width 1, but index 5, the end
                                         // of row 1, is widened to 2; a last column of unequal
                                         // widths gives no run, in row order or in reverse.
                                         addGrid(w, p, 0, 0, 3, 3, false, 1)[5]->setWidth(2);
                                     },
                                     {}},
                             RunCase{"a last column cut otherwise in a later row, in reverse",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 0, 0, 3, 3, true, 1)[5]->setWidth(2);
                                     },
                                     {}},
                             RunCase{"a last row cut otherwise in one column",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // The last row is cut to height 1, but index 7 in its
                                         // middle is set back to 2.
                                         addGrid(w, p, 0, 0, 3, 3, false, 3, 1)[7]->setHeight(2);
                                     },
                                     {}},
                             RunCase{"a tile taller than the rest",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Index 4, the centre cell, is 3 tall instead of the
                                         // tile's 2.
                                         addGrid(w, p, 0, 0, 3, 3, true)[4]->setHeight(3);
                                     },
                                     {}},
                             RunCase{"images larger than their picture",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // Each 3 x 2 cell shows the 2 x 2 other picture, so no
                                         // image shows its picture at natural size.
                                         for (ImageControl* image : addGrid(w, p, 0, 0, 3, 2, true))
                                             image->setPicture(p.other);
                                     },
                                     {}},
                             RunCase{"rows of different lengths",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 0, 0, 3, 1, false);
                                         // A row of 3 above a row of 2 is not a grid, so nothing
                                         // is found.
                                         addGrid(w, p, 0, 2, 2, 1, false);
                                     },
                                     {}},
                             RunCase{"two grids one after the other",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         // The eight tiles follow one another without a break but
                                         // form no single grid, and neither 2 x 2 half is reported
                                         // on its own.
                                         addGrid(w, p, 0, 0, 2, 2, false);
                                         addGrid(w, p, 50, 50, 2, 2, false);
                                     },
                                     {}},
                             RunCase{"two grids with a picture between",
                                     [](QtMainWindow& w, const Pictures& p) {
                                         addGrid(w, p, 0, 0, 2, 2, false);
                                         // The picture at position 4 separates the grids, so each
                                         // is found: at positions 0 and 5, each 6 x 4.
                                         addImage(w, p.other, {40, 40, 2, 2});
                                         addGrid(w, p, 50, 50, 2, 2, false);
                                     },
                                     {{0, 4, {0, 0, 6, 4}}, {5, 4, {50, 50, 6, 4}}}}));

// A run is painted only where the controls above it leave it showing, such as the frame a
// big background stretched over all but the edge leaves: the screen shows the same either way.
TEST(TileRunPainting, ShowsOnlyWhereNothingOpaqueLiesOverIt) {
    TempDir dir;
    const Pictures pictures = writePictures(dir);
    QtMainWindow window(WindowGeometry{Size{30, 20}, Size{800, 600}});
    // 10 x 10 tiles of 3 x 2 cover the 30 x 20 window exactly, stacked in reverse as the tiled
    // background is.
    addGrid(window, pictures, 0, 0, 10, 10, true);
    // Added last, so it lies above the grid; stretched over x 1 to 28 and y 1 to 18, it leaves a
    // one-pixel frame of tiles showing.
    addImage(window, pictures.other, {1, 1, 28, 18}).setStretch(true);
    ASSERT_EQ(FindTileRuns(window).size(), 1u);

    const QImage shot = window.widget()->grab().toImage();

    const QRgb red = qRgb(0xFF, 0, 0), green = qRgb(0, 0xFF, 0);
    // Every sampled point on the frame, corners and edge middles, must show the tile's red.
    for (const QPoint edge : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 19), QPoint(29, 19),
                              QPoint(15, 0), QPoint(0, 10), QPoint(29, 10), QPoint(15, 19)})
        EXPECT_EQ(shot.pixel(edge), red) << edge.x() << "," << edge.y();
    // Points under the stretched image, two corners and the centre, must show green, so the run
    // shows nowhere the image covers.
    for (const QPoint inside : {QPoint(1, 1), QPoint(28, 18), QPoint(15, 10)})
        EXPECT_EQ(shot.pixel(inside), green) << inside.x() << "," << inside.y();
}

}  // namespace
}  // namespace velmora
