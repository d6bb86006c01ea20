// Text fields drawn by the game's style look as Qt's Fusion style draws them, in every state
// and colour, though their panels are drawn once and copied.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "desktop/GameStyle.h"

namespace velmora {
namespace {

struct PanelCase {
    const char* label;
    QSize size;
    QStyle::State state;
    QColor base;
};

void PrintTo(const PanelCase& row, std::ostream* out) {
    *out << row.label;
}

// A field's panel drawn by style at (10, 10) on a grey picture.
QImage drawnPanel(QStyle& style, QLineEdit& field, const PanelCase& row) {
    QImage picture(row.size + QSize(20, 20), QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = QRect(QPoint(10, 10), row.size);
    option.state = row.state;
    option.lineWidth = 1;
    option.palette.setColor(QPalette::Base, row.base);
    QPainter painter(&picture);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
    return picture;
}

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

class FieldPanels : public ::testing::TestWithParam<PanelCase> {};

// Drawn once on a clear picture and then laid over the background, the antialiased corners may
// round one step apart; nothing else differs.
TEST_P(FieldPanels, LookAsFusionDrawsThem) {
    const PanelCase& row = GetParam();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> game(CreateGameStyle());
    QLineEdit field;

    const QImage expected = drawnPanel(*fusion, field, row);
    EXPECT_LE(largestDifference(drawnPanel(*game, field, row), expected), 1);
    EXPECT_LE(largestDifference(drawnPanel(*game, field, row), expected), 1) << "copied again";
}

constexpr QStyle::State kEnabled = QStyle::State_Enabled | QStyle::State_Active;

// One after the other, so a panel kept for one case would show in the next if the cases were
// not told apart.
INSTANTIATE_TEST_SUITE_P(
    SizesStatesAndColours, FieldPanels,
    ::testing::Values(
        PanelCase{"a field", {120, 24}, kEnabled, Qt::white},
        PanelCase{
            "the same field focused", {120, 24}, kEnabled | QStyle::State_HasFocus, Qt::white},
        PanelCase{"the same field disabled", {120, 24}, QStyle::State_None, Qt::white},
        PanelCase{"the same field in yellow", {120, 24}, kEnabled, Qt::yellow},
        PanelCase{"a taller field", {120, 40}, kEnabled, Qt::white},
        PanelCase{"a tiny field", {3, 2}, kEnabled, Qt::white}));

}  // namespace
}  // namespace velmora
