// A label that another control lies over: only what shows is drawn, and what shows must be
// exactly what painting everything from the bottom up gives. Whatever above the label is not
// opaque over its whole area (a transparent label, a hidden one, a keyed picture, a picture
// with clear pixels or smaller than its control, a shape) leaves the label showing through.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>

#include "desktop/QtWindow.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

// Colours as the scenario gives them (0x00BBGGRR) and as the screen shows them.
constexpr Color kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
// The scenario packs red in the low byte, so kBlue 0xFF0000 becomes qRgb(0, 0, 255) and kRed
// 0x0000FF becomes qRgb(255, 0, 0).
QRgb onScreen(Color color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The label below covers (10, 10)-(130, 50); what lies over it covers its right half.
constexpr Rect kBelow{10, 10, 120, 40}, kAbove{70, 10, 60, 40};
// kUnderTheTop is the centre of kAbove (70 + 30, 10 + 20) and lies inside both controls.
// kCornerOfTheTop is one pixel in from kAbove's top-left corner, outside an ellipse inscribed in
// that rectangle. kLeftOfTheTop is inside the label but left of x = 70.
constexpr QPoint kUnderTheTop{100, 30}, kCornerOfTheTop{71, 11}, kLeftOfTheTop{20, 30};

struct CoverCase {
    std::string what;
    // Makes the control above the red label.
    std::function<void(QtMainWindow&, const TempDir&)> makeAbove;
    // The colour expected at kUnderTheTop, in the scenario's 0x00BBGGRR form.
    Color expected;  // at kUnderTheTop
    // Set only for the ellipse: its bounding box's corner lies outside the filled shape, so the
    // red label must show there.
    bool cornerShowsTheLabel = false;
};

void PrintTo(const CoverCase& row, std::ostream* out) {
    *out << row.what;
}

// Returns the label so that a case can chain setTransparent or setVisible onto it.
LabelControl& makeLabel(QtMainWindow& window, const std::string& name, Rect bounds, Color color) {
    LabelControl& label = window.createLabel(name);
    label.setBounds(bounds);
    label.setColor(color);
    return label;
}

// Every picture case uses the same name and kAbove's bounds, so the cases differ only in the file
// and the flags set afterwards.
ImageControl& makePicture(QtMainWindow& window, const std::string& file) {
    ImageControl& image = window.createImage("PICTURE");
    image.setBounds(kAbove);
    image.loadPicture(file);
    return image;
}

class LabelPainting : public ::testing::TestWithParam<CoverCase> {};

// The picture's kind is the only thing that changes between cases; the label, its colour and the
// probed points stay the same.
TEST_P(LabelPainting, ShowsWhatIsNotPaintedOver) {
    const CoverCase& row = GetParam();
    // Declared before the window, so the directory holding the picture files lives until after the
    // window is destroyed.
    TempDir dir;
    QtMainWindow window(WindowGeometry{Size{200, 100}, Size{800, 600}});
    makeLabel(window, "BELOW", kBelow, kRed);
    row.makeAbove(window, dir);

    // grab() renders the widget straight away, so the shot shows what the first paint draws.
    const QImage shot = window.widget()->grab().toImage();

    // This holds in every case and shows that the label itself was drawn.
    EXPECT_EQ(shot.pixel(kLeftOfTheTop), onScreen(kRed)) << "the label's uncovered part";
    EXPECT_EQ(shot.pixel(kUnderTheTop), onScreen(row.expected));
    if (row.cornerShowsTheLabel) {
        EXPECT_EQ(shot.pixel(kCornerOfTheTop), onScreen(kRed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhatLiesAbove, LabelPainting,
    ::testing::Values(CoverCase{"an opaque label",
                                [](QtMainWindow& w, const TempDir&) {
                                    // An opaque label covers kUnderTheTop completely, so blue is
                                    // expected there.
                                    makeLabel(w, "ABOVE", kAbove, kBlue);
                                },
                                kBlue},
                      CoverCase{"a transparent label",
                                [](QtMainWindow& w, const TempDir&) {
                                    makeLabel(w, "ABOVE", kAbove, kBlue).setTransparent(true);
                                },
                                kRed},
                      CoverCase{"a hidden label",
                                [](QtMainWindow& w, const TempDir&) {
                                    makeLabel(w, "ABOVE", kAbove, kBlue).setVisible(false);
                                },
                                kRed},
                      CoverCase{"a picture as large as its control",
                                [](QtMainWindow& w, const TempDir& d) {
                                    // The file matches kAbove's 60 x 40, so it covers its control
                                    // with no gaps.
                                    d.writePicture("green.bmp", 60, 40, kGreen);
                                    makePicture(w, d.file("green.bmp"));
                                },
                                kGreen},
                      CoverCase{"a picture narrower than its control",
                                [](QtMainWindow& w, const TempDir& d) {
                                    // A 20-pixel-wide picture in a 60-pixel control leaves part of
                                    // the control bare, and kUnderTheTop is expected to show the
                                    // red label there.
                                    d.writePicture("narrow.bmp", 20, 40, kGreen);
                                    makePicture(w, d.file("narrow.bmp"));
                                },
                                kRed},
                      CoverCase{"a picture stretched over its control",
                                [](QtMainWindow& w, const TempDir& d) {
                                    d.writePicture("narrow.bmp", 20, 40, kGreen);
                                    // The same narrow file, stretched to the control's size,
                                    // covers kUnderTheTop in green.
                                    makePicture(w, d.file("narrow.bmp")).setStretch(true);
                                },
                                kGreen},
                      CoverCase{"a picture keyed by its bottom left colour",
                                [](QtMainWindow& w, const TempDir& d) {
                                    d.writePicture("green.bmp", 60, 40, kGreen);
                                    // The picture is a single colour, so keying out its
                                    // bottom-left colour clears every pixel, and red shows
                                    // through.
                                    makePicture(w, d.file("green.bmp")).setTransparent(true);
                                },
                                kRed},
                      CoverCase{"a picture with clear pixels",
                                [](QtMainWindow& w, const TempDir& d) {
                                    // An ARGB32 picture saved as PNG keeps its alpha channel, so
                                    // every pixel in the file is fully clear.
                                    QImage clear(60, 40, QImage::Format_ARGB32);
                                    clear.fill(Qt::transparent);
                                    clear.save(QString::fromStdString(d.file("clear.png")));
                                    makePicture(w, d.file("clear.png"));
                                },
                                kRed},
                      CoverCase{"an ellipse",
                                [](QtMainWindow& w, const TempDir&) {
                                    ShapeControl& shape = w.createShape("SHAPE");
                                    shape.setBounds(kAbove);
                                    // The ellipse is inscribed in kAbove. Its centre is
                                    // kUnderTheTop (blue), and the rectangle's corner stays
                                    // uncovered (red).
                                    shape.setForm(ShapeForm::Ellipse);
                                    shape.setBrush(kBlue);
                                    shape.setPen(kBlue);
                                },
                                kBlue, true}));

// A label's text shows where nothing lies over it, and only there.
TEST(LabelPainting, TextShowsOnlyWhereNothingLiesOverIt) {
    QtMainWindow window(WindowGeometry{Size{200, 100}, Size{800, 600}});
    LabelControl& below = makeLabel(window, "BELOW", kBelow, kRed);
    // Bold black text at 20 points gives dark pixels that are easy to tell apart from the red
    // fill.
    below.setFont(Font{"Arial", 20, true, 0x000000});
    // Wide letters, so the caption would run into the covered half if it were drawn there.
    below.setCaption("WWWWWWWW");
    makeLabel(window, "ABOVE", kAbove, kBlue);

    const QImage shot = window.widget()->grab().toImage();

    int letters = 0, blue = 0;
    for (int y = kBelow.top; y < kBelow.top + kBelow.height; ++y) {
        for (int x = kBelow.left; x < kBelow.left + kBelow.width; ++x) {
            // Splits the label at kAbove.left (x = 70): pixels to the left are counted as text,
            // pixels to the right must be pure blue.
            const bool underTheTop = x >= kAbove.left;
            // Lightness below 60 picks out the black letters; plain red has a lightness of about
            // 128.
            if (!underTheTop && QColor(shot.pixel(x, y)).lightness() < 60) ++letters;
            if (underTheTop && shot.pixel(x, y) == onScreen(kBlue)) ++blue;
        }
    }
    // Proves the caption was drawn at all, so the blue count below checks something real.
    EXPECT_GT(letters, 50) << "the letters in the label's uncovered part";
    // 60 x 40 = 2400: every pixel of the covered half must be exactly blue, so one letter pixel or
    // blended edge fails the test.
    EXPECT_EQ(blue, kAbove.width * kAbove.height) << "nothing of the label over the top one";
}

}  // namespace
}  // namespace velmora
