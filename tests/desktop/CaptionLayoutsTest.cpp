// A caption measured and then drawn from the layout kept while measuring gives the very size
// and pixels that Qt's own text measuring and drawing give, whatever the caption, font, wrapping
// and the box it is drawn in. A label sized to a wrapped caption shows the lines Qt finds at the
// width the caption wraps in, even where Qt, wrapping anew in a box exactly as wide as the widest
// line, would push a last word out of the box. Captions announced ahead and laid out on the
// second thread measure and draw as those laid out when they are measured.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/CaptionLayouts.h"
#include "desktop/QtSupport.h"

namespace velmora {
namespace {

struct CaptionCase {
    const char* what;
    std::string text;  // code page 1251
    Font font;
    int wrapWidth;       // 0: not wrapped
    int narrowerBy = 0;  // the box drawn in is this much narrower than measured
    int maxHeight = 0;   // and at most this high (0: as high as measured)
};

void PrintTo(const CaptionCase& row, std::ostream* out) {
    *out << row.what;
}

int flagsFor(bool wrapped) {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | (wrapped ? Qt::TextWordWrap : 0);
}

QSize qtMeasure(const CaptionCase& row, int wrapWidth) {
    QRect area(0, 0, 1 << 20, 1 << 20);
    if (wrapWidth > 0) area.setWidth(wrapWidth);
    const QString caption = row.text.empty() ? QStringLiteral(" ") : toQString(row.text);
    return QFontMetrics(toQFont(row.font))
        .boundingRect(area, flagsFor(wrapWidth > 0), caption)
        .size();
}

// The caption drawn in black on white in bounds, as a label paints it; only in part of bounds
// when part is given, as a label that other controls partly cover paints it.
template <class Draw>
QImage drawn(const QRect& bounds, const Font& font, Draw draw, const QRect& part = QRect()) {
    QImage picture(bounds.right() + 12, bounds.bottom() + 12, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setClipRect(bounds);
    if (!part.isNull()) painter.setClipRect(part, Qt::IntersectClip);
    painter.setFont(toQFont(font));
    painter.setPen(Qt::black);
    draw(painter);
    return picture;
}

// The box a label sized to the caption, or narrowed or lowered as the row says, draws it in.
QRect boxFor(const CaptionCase& row, const QSize& size) {
    const int height = row.maxHeight > 0 ? std::min(row.maxHeight, size.height()) : size.height();
    return QRect(7, 5, size.width() - row.narrowerBy, height);
}

QImage drawnBy(const CaptionLayouts& captions, const CaptionCase& row, const QRect& bounds,
               const QRect& part = QRect()) {
    return drawn(
        bounds, row.font,
        [&](QPainter& painter) {
            // The caption's font is the one given, whatever font the painter holds.
            painter.setFont(QFont("DejaVu Serif", 30, QFont::Bold));
            captions.draw(painter, row.font, bounds, row.wrapWidth > 0, row.text);
        },
        part);
}

// The caption as Qt's drawText draws it in a label's box.
QImage drawnByQt(const CaptionCase& row, const QRect& bounds, const QRect& part = QRect()) {
    return drawn(
        bounds, row.font,
        [&](QPainter& painter) {
            if (row.wrapWidth > 0 && row.narrowerBy == 0) {
                // Laid out at the wrap width, seen through the label.
                const QRect wrapBox(bounds.topLeft(), QSize(row.wrapWidth, 1 << 20));
                painter.drawText(wrapBox, flagsFor(true) | Qt::TextDontClip, toQString(row.text));
            } else {
                painter.drawText(bounds, flagsFor(row.wrapWidth > 0), toQString(row.text));
            }
        },
        part);
}

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, MeasureAndDrawAsQtDoes) {
    const CaptionCase& row = GetParam();
    CaptionLayouts captions;
    const bool wrapped = row.wrapWidth > 0;

    const QSize size = captions.measure(row.font, row.text, row.wrapWidth);
    EXPECT_EQ(size, qtMeasure(row, row.wrapWidth));
    EXPECT_EQ(captions.measure(row.font, row.text, row.wrapWidth), size) << "measured again";

    const QRect bounds = boxFor(row, size);
    EXPECT_TRUE(drawnBy(captions, row, bounds) == drawnByQt(row, bounds));

    // A label sized to its caption and then measured again at its own width.
    if (wrapped) {
        EXPECT_EQ(captions.measure(row.font, row.text, size.width()), qtMeasure(row, size.width()))
            << "measured at its own width";
    }
}

// Partly covered, a label draws only the glyphs that may show: what shows is still exactly what
// Qt draws there. Strips across and down the box, narrower and wider than a letter, and corners.
TEST_P(Captions, DrawnInPartAsQtDoes) {
    const CaptionCase& row = GetParam();
    CaptionLayouts captions;
    const QRect bounds = boxFor(row, captions.measure(row.font, row.text, row.wrapWidth));
    std::vector<QRect> parts;
    for (int left = bounds.left() - 3; left < bounds.right() + 3; left += 7) {
        parts.emplace_back(left, bounds.top() - 5, 2, bounds.height() + 10);
        parts.emplace_back(left, bounds.top() - 5, 25, bounds.height() + 10);
    }
    for (int top = bounds.top() - 3; top < bounds.bottom() + 3; top += 5)
        parts.emplace_back(bounds.left() - 5, top, bounds.width() + 10, 3);
    parts.emplace_back(bounds.left(), bounds.top(), 25, 16);
    parts.emplace_back(bounds.right() - 30, bounds.bottom() - 10, 31, 11);

    for (const QRect& part : parts) {
        EXPECT_TRUE(drawnBy(captions, row, bounds, part) == drawnByQt(row, bounds, part))
            << "in " << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
}

const Font kSmall{"Arial", 8, false, 0};
const Font kLargeBold{"Arial", 20, true, 0};
const Font kSerif{"Times New Roman", 14, false, 0};

const std::vector<CaptionCase> kCases = {
    CaptionCase{"a line as a teacher writes it", "Line 1 of text 1, as a teacher writes it", kSmall,
                0},
    CaptionCase{"large and bold", "Answer the riddle", kLargeBold, 0},
    CaptionCase{"another face", "fi fl ffi AV To", kSerif, 0},
    CaptionCase{"Cyrillic", "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xa8\xe6\xe8\xea", kLargeBold,
                0},
    CaptionCase{"blanks after the words", "abc   ", kSerif, 0},
    CaptionCase{"blanks after the words, wrapped", "abc   ", kSerif, 300},
    CaptionCase{"wrapped on one line", "Type what I am into the field", kSmall, 400},
    CaptionCase{"wrapped on several lines", "Type what I am into the field", kLargeBold, 120},
    CaptionCase{"a word wider than the wrap width", "Supercalifragilistic word", kSerif, 40},
    CaptionCase{"Cyrillic on several lines",
                "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xa8\xe6\xe8\xea \xe8\xe4\xb8\xf2", kSerif,
                60},
    CaptionCase{"a mnemonic mark", "Save &as", kSmall, 0},
    CaptionCase{"a doubled mark", "Tom && Jerry", kSmall, 0},
    CaptionCase{"a tab", "one\ttwo", kSmall, 0}, CaptionCase{"a line break", "one\ntwo", kSmall, 0},
    CaptionCase{"empty", "", kSmall, 0},
    CaptionCase{"drawn in a box narrower than it was measured for", "Type what I am into the field",
                kLargeBold, 600, 30},
    CaptionCase{"several lines in a box narrower than them", "Type what I am into the field",
                kLargeBold, 120, 25},
    CaptionCase{"several lines in a box lower than them", "Type what I am into the field",
                kLargeBold, 120, 0, 40},
    CaptionCase{"several lines in a box lower than their first", "Type what I am into the field",
                kSmall, 60, 0, 5},
    CaptionCase{"several lines, one word wider than the rest", "a Supercalifragilistic b c d e f g",
                kSerif, 60},
    CaptionCase{"several lines ending in overhanging letters", "leaf fff If of jjj ff", kSerif, 50},
    CaptionCase{"several lines of blanks and words", "  two   blanks   apart  ", kSmall, 30},
    // Wrapped anew in a box as wide as the line, its last word would go to a second line.
    CaptionCase{"one line that breaks in a box as wide as it", "AV it teacher   ",
                Font{"Verdana", 15, false, 0}, 134}};

INSTANTIATE_TEST_SUITE_P(EveryKind, Captions, ::testing::ValuesIn(kCases));

// Every row announced, then all measured and drawn: the second thread lays out from the last
// row while the main thread measures from the first.
TEST(CaptionsAhead, MeasureAndDrawAsThoseLaidOutWhenMeasured) {
    CaptionLayouts ahead;
    for (const CaptionCase& row : kCases) ahead.expect(row.font, row.wrapWidth, {row.text});
    std::vector<QSize> sizes;
    for (const CaptionCase& row : kCases)
        sizes.push_back(ahead.measure(row.font, row.text, row.wrapWidth));

    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const CaptionCase& row = kCases[i];
        CaptionLayouts alone;
        EXPECT_EQ(sizes[i], alone.measure(row.font, row.text, row.wrapWidth)) << row.what;
        const QRect bounds = boxFor(row, sizes[i]);
        EXPECT_TRUE(drawnBy(ahead, row, bounds) == drawnBy(alone, row, bounds)) << row.what;
    }
}

// An announcement is a hint: a caption measured in another font or at another width than
// announced measures as Qt measures it, and captions never measured cost no wait at the paint
// or at the end.
std::vector<std::string> manyLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back("Line " + std::to_string(i) + " of a text that wraps somewhere");
    return lines;
}

TEST(CaptionsAhead, MeasuredOtherwiseThanAnnounced) {
    const std::vector<std::string> lines = manyLines();
    CaptionLayouts captions;
    captions.expect(kSmall, 90, lines);
    captions.expect(kSmall, 90, lines);  // announced twice

    const CaptionCase otherWidth{"another width", lines[0], kSmall, 150};
    const CaptionCase otherFont{"another font", lines[1], kSerif, 90};
    const CaptionCase unwrapped{"not wrapped", lines[2], kSmall, 0};
    const CaptionCase asAnnounced{"as announced", lines[399], kSmall, 90};
    for (const CaptionCase& row : {otherWidth, otherFont, unwrapped, asAnnounced}) {
        const QSize size = captions.measure(row.font, row.text, row.wrapWidth);
        EXPECT_EQ(size, qtMeasure(row, row.wrapWidth)) << row.what;
        CaptionLayouts alone;
        alone.measure(row.font, row.text, row.wrapWidth);
        const QRect bounds = boxFor(row, size);
        EXPECT_TRUE(drawnBy(captions, row, bounds) == drawnBy(alone, row, bounds)) << row.what;
    }
}

// Ended while the second thread is laying out: what it made ends with it, in its own fonts.
TEST(CaptionsAhead, EndWhileLayingOut) {
    const std::vector<std::string> lines = manyLines();
    for (int round = 0; round < 20; ++round) {
        CaptionLayouts captions;
        captions.expect(kSerif, 80 + round, lines);
        if (round % 2 == 1) captions.measure(kSerif, lines[0], 80 + round);
    }
}

}  // namespace
}  // namespace velmora
