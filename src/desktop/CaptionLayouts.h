#pragma once
// Captions laid out once. A label is measured while the scene is built and drawn at the paint
// that follows; shaping its text is most of the cost of both, so the layout made for measuring
// is kept and drawn. Captions announced before they are measured are laid out meanwhile on a
// second thread.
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
#include <vector>

#include "platform/Controls.h"

class QPainter;

namespace velmora {

class CaptionLayouts {
  public:
    CaptionLayouts();
    ~CaptionLayouts();
    CaptionLayouts(const CaptionLayouts&) = delete;
    CaptionLayouts& operator=(const CaptionLayouts&) = delete;

    // Texts about to be measured in font at wrapWidth: a second thread lays them out, the last
    // first, while measure() takes them from the first on.
    void expect(const Font& font, int wrapWidth, const std::vector<std::string>& texts);
    // The size QPainter::drawText needs for text in font, left and top aligned with mnemonics
    // shown, wrapped at wrapWidth (0: not wrapped).
    QSize measure(const Font& font, const std::string& text, int wrapWidth);
    // Draws text in font with the painter's pen, as QPainter::drawText(bounds, flags, text) does
    // with the flags measure() assumes (word wrap when wrapped). In a box as wide as a wrapped
    // caption was measured for, or as wide as it measured, the lines are those measuring found,
    // drawn from the kept layout.
    void draw(QPainter& painter, const Font& font, const QRect& bounds, bool wrapped,
              const std::string& text) const;

  private:
    class Ahead;
    struct LaidOut {
        QTextLayout layout;
        int wrapWidth = 0;  // the width the lines are broken at (0: not wrapped)
        QSize size;         // the size they take
        // Whether a box boxWidth wide shows the caption in these lines.
        bool showsIn(int boxWidth) const;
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
    static void drawLines(QPainter& painter, const LaidOut& laidOut, const QRect& bounds);
    static void drawLine(QPainter& painter, const QTextLine& line, QPointF origin,
                         const std::optional<QRectF>& visible);
    static std::string keyOf(const Font& font, const std::string& text, bool wrapped);
    const LaidOut* find(const std::string& key) const;
    void keep(std::string key, std::unique_ptr<LaidOut> laidOut);
    // Keeps what the second thread has laid out; waits for key if it is being laid out there,
    // and takes it back if it is still to come.
    void collectAhead(const std::string& key);

    // Made at the first announcement. Declared first, so it ends after every layout it made: the
    // faces of its fonts end with its thread.
    std::unique_ptr<Ahead> ahead_;
    std::unordered_map<std::string, std::unique_ptr<LaidOut>> kept_;
    std::deque<std::string> keptOrder_;  // the oldest first, given up when there are too many
    std::optional<MeasuringFont> lastFont_;
};

}  // namespace velmora
