#pragma once
// Captions laid out once. A label is measured while the scene is built and drawn at the paint
// that follows; shaping its text is most of the cost of both, so the layout made for measuring
// is kept and drawn. A wrapped caption is measured at the width it wraps in and then drawn in a
// box as wide as its widest line, so its lines are also broken at that width, from the same
// shaping.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QTextLayout>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Controls.h"

class QPainter;

namespace velmora {

class CaptionLayouts {
  public:
    // The size QPainter::drawText needs for text in font, left and top aligned with mnemonics
    // shown, wrapped at wrapWidth (0: not wrapped).
    QSize measure(const Font& font, const std::string& text, int wrapWidth);
    // Draws text as QPainter::drawText(bounds, flags, text) does with the flags measure()
    // assumes (word wrap when wrapped), from the kept layout when there is one that fits.
    void draw(QPainter& painter, const Font& font, const QRect& bounds, bool wrapped,
              const std::string& text) const;

  private:
    struct LaidOut {
        QTextLayout layout;
        int measuredAt = 0;  // the wrap width measured at (0: not wrapped)
        QSize measured;      // the size measured there
        int brokenAt = 0;    // the wrap width the lines are broken at now (0: not wrapped)
        QSize size;          // the size of those lines
        // The size measuring at wrapWidth gives, if this layout knows it.
        std::optional<QSize> sizeAt(int wrapWidth) const;
    };
    // The font measured last, looked up once.
    struct MeasuringFont {
        explicit MeasuringFont(const Font& font);
        Font font;
        QFont qfont;
        QFontMetrics metrics;
        qreal leading;
    };
    static std::unique_ptr<LaidOut> layOut(const QFont& font, qreal leading, const QString& caption,
                                           int wrapWidth);
    static QSize breakLines(QTextLayout& layout, qreal leading, int wrapWidth);
    static void drawLines(QPainter& painter, const LaidOut& laidOut, const QRect& bounds);
    static std::string keyOf(const Font& font, const std::string& text, bool wrapped);
    const LaidOut* find(const std::string& key) const;
    void keep(std::string key, std::unique_ptr<LaidOut> line);

    std::unordered_map<std::string, std::unique_ptr<LaidOut>> kept_;
    std::deque<std::string> keptOrder_;  // the oldest first, given up when there are too many
    std::optional<MeasuringFont> lastFont_;
};

}  // namespace velmora
