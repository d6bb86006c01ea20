// A button with a caption as the window draws it: a face of its colour, the caption in its
// letters' colour, pushed in while held, ringed while it has the focus, and wrapped where the
// button is narrower than its words.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QPointF>
#include <algorithm>
#include <cstdlib>

#include "desktop/QtWindow.h"

namespace velmora {
namespace {

constexpr Color kGreen = 0x00C000, kRed = 0x0000FF;
constexpr Rect kButton{20, 20, 160, 60};

bool isLetter(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}
bool isFace(QRgb pixel) {
    return qGreen(pixel) > 150 && qRed(pixel) < 120 && qBlue(pixel) < 120;
}

// The smallest rectangle that holds every pixel of the letters' colour.
QRect lettersIn(const QImage& shot) {
    QRect letters;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (isLetter(shot.pixel(x, y))) letters |= QRect(x, y, 1, 1);
    return letters;
}

// The middle of the letters' pixels.
QPointF centreOfLetters(const QImage& shot) {
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < shot.height(); ++row)
        for (int column = 0; column < shot.width(); ++column)
            if (isLetter(shot.pixel(column, row))) x += column, y += row, ++count;
    return count ? QPointF(x / count, y / count) : QPointF();
}

struct CaptionButtonPainting : ::testing::Test {
    QtMainWindow window{WindowGeometry{Size{200, 160}, Size{800, 600}}};
    ImageControl& button = window.createImage("Nazhimalka1");

    CaptionButtonPainting() {
        button.setBounds(kButton);
        button.setCaption(ButtonCaption{"OK", Font{"Arial", 16, true, kRed}, kGreen});
        button.setOnClick([](ImageControl&) {});  // a button the focus may reach
    }
    QImage shot() const { return window.widget()->grab().toImage(); }
};

TEST_F(CaptionButtonPainting, ShowsTheCaptionCentredOnAFaceOfItsColour) {
    const QImage up = shot();
    const QRect letters = lettersIn(up);
    ASSERT_FALSE(letters.isEmpty()) << "the caption is drawn in its colour";
    const QRect bounds(kButton.left, kButton.top, kButton.width, kButton.height);
    EXPECT_TRUE(bounds.contains(letters));
    EXPECT_LE(std::abs(letters.center().x() - bounds.center().x()), 2);
    EXPECT_LE(std::abs(letters.center().y() - bounds.center().y()), 3);
    EXPECT_TRUE(isFace(up.pixel(kButton.left + 20, kButton.top + kButton.height / 2)));
    EXPECT_FALSE(isFace(up.pixel(5, 5))) << "nothing of the face outside the button";
}

TEST_F(CaptionButtonPainting, HeldDownTheCaptionSinksWithTheFace) {
    const QImage upShot = shot();
    button.setPressed(true);
    const QImage downShot = shot();
    EXPECT_NE(downShot, upShot);
    const QPointF moved = centreOfLetters(downShot) - centreOfLetters(upShot);
    EXPECT_NEAR(moved.x(), 1.0, 0.3);
    EXPECT_NEAR(moved.y(), 1.0, 0.3);
    button.setPressed(false);
    EXPECT_EQ(shot(), upShot);
}

TEST_F(CaptionButtonPainting, TheFocusedButtonIsRinged) {
    const QPoint onTheRing(kButton.left + 1, kButton.top + kButton.height / 2);
    EXPECT_NE(shot().pixel(onTheRing), qRgb(0, 0, 0));
    window.setFocus(&button);
    EXPECT_EQ(shot().pixel(onTheRing), qRgb(0, 0, 0)) << "the ring every focused button has";
}

TEST_F(CaptionButtonPainting, ACaptionWiderThanItsButtonIsWrapped) {
    const int oneLine = lettersIn(shot()).height();
    button.setCaption(ButtonCaption{"OK OK OK OK OK OK", Font{"Arial", 16, true, kRed}, kGreen});
    const QRect letters = lettersIn(shot());
    EXPECT_GT(letters.height(), oneLine * 3 / 2) << "more than one line";
    EXPECT_LE(letters.width(), kButton.width);
}

}  // namespace
}  // namespace velmora
