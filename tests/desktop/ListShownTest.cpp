#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

#include "desktop/QtWindow.h"

namespace velmora {
namespace {

// Dark pixels (the items' text) inside the area of a window's picture.
int DarkPixelsIn(const QImage& shot, Rect area) {
    int dark = 0;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (QColor(shot.pixel(x, y)).lightness() < 100) ++dark;
        }
    }
    return dark;
}

// Lists used to show as empty white boxes in the first frame (and in a screenshot taken right
// after the build): their items were laid out only once the event loop had run. A scene build
// passes the list's changes on at its end, once.
class ListShownTest : public ::testing::TestWithParam<bool> {};

TEST_P(ListShownTest, ItemsShowInTheFirstPictureOfTheWindow) {
    const bool inABuild = GetParam();
    QtMainWindow window(WindowGeometry{Size{300, 200}, Size{800, 600}});
    const Rect area{20, 20, 150, 120};
    {
        std::optional<MainWindow::ChangeBatch> build;
        if (inABuild) build.emplace(window);
        ListControl& list = window.createList("LIST0");
        list.setBounds(area);
        for (const char* item : {"WWWW", "MMMM", "HHHH"}) list.addItem(item);
    }

    const QImage shot = window.widget()->grab().toImage();

    const Rect insideTheFrame{area.left + 4, area.top + 4, 100, 100};
    EXPECT_GT(DarkPixelsIn(shot, insideTheFrame), 50)
        << "no event processed: the items are drawn already";
}

INSTANTIATE_TEST_SUITE_P(AloneAndInABuild, ListShownTest, ::testing::Bool());

}  // namespace
}  // namespace velmora
