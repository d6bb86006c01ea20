#include "platform/CaptionLayouts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/QtSupport.h"

namespace velmora {
namespace {

// Layouts kept at most: a scene's labels are measured and then painted one after the other.
constexpr std::size_t kKeptLayouts = 2048;
// drawText's line width for text that is not wrapped.
constexpr int kUnwrappedWidth = 0x01000000;

int drawTextFlags(bool wrapped) {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | (wrapped ? Qt::TextWordWrap : 0);
}

// Text that drawText lays out as it is: no mnemonic marks, tabs or line breaks to rewrite.
bool isPlain(const std::string& text) {
    return !text.empty() && text.find_first_of("&\t\r\n") == std::string::npos;
}

}  // namespace

CaptionLayouts::MeasuringFont::MeasuringFont(const Font& font)
    : font(font), qfont(toQFont(font)), metrics(qfont), leading(QFontMetricsF(qfont).leading()) {}

std::string CaptionLayouts::keyOf(const Font& font, const std::string& text, bool wrapped) {
    // Unwrapped, a line's trailing blanks count; wrapped, they do not.
    return font.name + '\x01' + std::to_string(font.size) + (font.bold ? 'b' : 'r') +
           (wrapped ? 'w' : 'u') + text;
}

const CaptionLayouts::LaidOut* CaptionLayouts::find(const std::string& key, int wrapWidth) const {
    const auto found = kept_.find(key);
    if (found == kept_.end()) return nullptr;
    // Wrapped narrower than the line, the text would break elsewhere.
    if (wrapWidth > 0 && wrapWidth < found->second->size.width()) return nullptr;
    return found->second.get();
}

void CaptionLayouts::keep(std::string key, std::unique_ptr<LaidOut> line) {
    if (kept_.size() >= kKeptLayouts) {
        kept_.erase(keptOrder_.front());
        keptOrder_.pop_front();
    }
    keptOrder_.push_back(key);
    kept_.emplace(std::move(key), std::move(line));
}

QSize CaptionLayouts::measure(const Font& font, const std::string& text, int wrapWidth) {
    std::string key = keyOf(font, text, wrapWidth > 0);
    if (const LaidOut* kept = find(key, wrapWidth)) return kept->size;
    // A text's lines share one font, and looking it up costs more than laying out a line.
    if (!lastFont_ || lastFont_->font != font) lastFont_.emplace(font);
    const QFont& qfont = lastFont_->qfont;
    // An empty caption still measures one row, as a blank would.
    const QString caption = text.empty() ? QStringLiteral(" ") : toQString(text);
    if (!isPlain(text)) {
        QRect area(0, 0, 1 << 20, 1 << 20);
        if (wrapWidth > 0) area.setWidth(wrapWidth);
        return lastFont_->metrics.boundingRect(area, drawTextFlags(wrapWidth > 0), caption).size();
    }
    std::unique_ptr<LaidOut> laidOut = layOut(qfont, lastFont_->leading, caption, wrapWidth);
    const QSize size = laidOut->size;
    // A caption of several lines is wrapped again at the width it is drawn in.
    if (laidOut->layout.lineCount() == 1) keep(std::move(key), std::move(laidOut));
    return size;
}

// The caption laid out line by line as drawText lays it out: each line at the next whole pixel
// below the one before and the leading, the size that of the widest line and all the lines.
std::unique_ptr<CaptionLayouts::LaidOut> CaptionLayouts::layOut(const QFont& font, qreal leading,
                                                                const QString& caption,
                                                                int wrapWidth) {
    auto laidOut = std::make_unique<LaidOut>();
    QTextLayout& layout = laidOut->layout;
    layout.setText(caption);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    if (wrapWidth <= 0) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : kUnwrappedWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    laidOut->size = QRectF(0, 0, width, height).toAlignedRect().size();
    return laidOut;
}

void CaptionLayouts::draw(QPainter& painter, const Font& font, const QRect& bounds, bool wrapped,
                          const std::string& text) const {
    const LaidOut* line =
        isPlain(text) ? find(keyOf(font, text, wrapped), wrapped ? bounds.width() : 0) : nullptr;
    if (!line) {
        painter.drawText(bounds, drawTextFlags(wrapped), toQString(text));
        return;
    }
    line->layout.lineAt(0).draw(&painter, bounds.topLeft());
}

}  // namespace velmora
