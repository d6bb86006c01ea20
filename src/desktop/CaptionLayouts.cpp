#include "desktop/CaptionLayouts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "desktop/QtSupport.h"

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

// The second thread. It lays out with fonts of its own: Qt's fonts belong to the thread that
// looked them up. A layout it made is drawn by the main thread, so it works only while the
// scene is built: every draw first stops it (settle()), and the main thread builds nothing
// while it paints. It lives as long as the layouts it made, whose fonts' faces end with it.
class CaptionLayouts::Ahead {
  public:
    struct Job {
        std::string key;
        Font font;
        std::string text;
        int wrapWidth = 0;
    };
    using Finished = std::vector<std::pair<std::string, std::unique_ptr<LaidOut>>>;

    Ahead() : thread_(QThread::create([this] { run(); })) { thread_->start(); }

    ~Ahead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_->wait();
    }

    void add(std::vector<Job> jobs) {
        {
            const std::lock_guard lock(mutex_);
            for (Job& job : jobs) waiting_.push_back(std::move(job));
        }
        changed_.notify_all();
    }

    // What is finished, once key is no longer in hand here. A job for key not begun is dropped:
    // the caller lays it out itself rather than wait.
    Finished collect(const std::string& key) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inHand_ != key; });
        dropWaiting(key);
        return std::exchange(finished_, {});
    }

    // Drops the jobs not begun and waits for the one in hand, if any.
    void settle() {
        std::unique_lock lock(mutex_);
        waiting_.clear();
        changed_.wait(lock, [&] { return inHand_.empty(); });
    }

  private:
    void dropWaiting(const std::string& key) {
        // The main thread measures in the order announced: its job is nearly always the first.
        const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                        [&](const Job& job) { return job.key == key; });
        if (found != waiting_.end()) waiting_.erase(found);
    }

    void run() {
        std::optional<MeasuringFont> font;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
                if (stopping_) {
                    // The layouts never handed over end on this thread, while its fonts live.
                    finished_.clear();
                    return;
                }
                // From the last: the main thread takes from the first.
                job = std::move(waiting_.back());
                waiting_.pop_back();
                inHand_ = job.key;
            }
            if (!font || font->font != job.font) font.emplace(job.font);
            auto laidOut = layOut(font->qfont, font->leading, toQString(job.text), job.wrapWidth);
            {
                const std::lock_guard lock(mutex_);
                finished_.emplace_back(std::move(job.key), std::move(laidOut));
                inHand_.clear();
            }
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::string inHand_;  // the key of the job being laid out, if any
    Finished finished_;
    bool stopping_ = false;
    std::unique_ptr<QThread> thread_;
};

CaptionLayouts::CaptionLayouts() = default;

CaptionLayouts::~CaptionLayouts() {
    // The layouts the second thread made end before it does.
    kept_.clear();
}

void CaptionLayouts::expect(const Font& font, int wrapWidth,
                            const std::vector<std::string>& texts) {
    std::vector<Ahead::Job> jobs;
    jobs.reserve(texts.size());
    for (const std::string& text : texts) {
        if (!isPlain(text)) continue;
        std::string key = keyOf(font, text, wrapWidth > 0);
        if (const LaidOut* kept = find(key); kept && kept->wrapWidth == wrapWidth) continue;
        jobs.push_back({std::move(key), font, text, wrapWidth});
    }
    if (jobs.empty()) return;
    if (!ahead_) ahead_ = std::make_unique<Ahead>();
    ahead_->add(std::move(jobs));
}

void CaptionLayouts::collectAhead(const std::string& key) {
    if (!ahead_) return;
    for (auto& [finishedKey, laidOut] : ahead_->collect(key))
        keep(std::move(finishedKey), std::move(laidOut));
}

CaptionLayouts::MeasuringFont::MeasuringFont(const Font& font)
    : font(font), qfont(toQFont(font)), metrics(qfont), leading(QFontMetricsF(qfont).leading()) {}

std::string CaptionLayouts::keyOf(const Font& font, const std::string& text, bool wrapped) {
    // Unwrapped, a line's trailing blanks count; wrapped, they do not.
    return font.name + '\x01' + std::to_string(font.size) + (font.bold ? 'b' : 'r') +
           (wrapped ? 'w' : 'u') + text;
}

bool CaptionLayouts::LaidOut::showsIn(int boxWidth) const {
    // A label sized to a wrapped caption is exactly as wide as its widest line and as high as
    // its lines. Asked to wrap the text anew at that width, Qt often breaks it elsewhere, and
    // may push a last word to a line below the box, where the player would not see it.
    return boxWidth == wrapWidth || (wrapWidth > 0 && boxWidth == size.width());
}

const CaptionLayouts::LaidOut* CaptionLayouts::find(const std::string& key) const {
    const auto found = kept_.find(key);
    return found == kept_.end() ? nullptr : found->second.get();
}

void CaptionLayouts::keep(std::string key, std::unique_ptr<LaidOut> laidOut) {
    // Measured at another width, the caption is laid out anew and replaces the one kept.
    if (const auto found = kept_.find(key); found != kept_.end()) {
        found->second = std::move(laidOut);
        return;
    }
    if (kept_.size() >= kKeptLayouts) {
        kept_.erase(keptOrder_.front());
        keptOrder_.pop_front();
    }
    keptOrder_.push_back(key);
    kept_.emplace(std::move(key), std::move(laidOut));
}

QSize CaptionLayouts::measure(const Font& font, const std::string& text, int wrapWidth) {
    std::string key = keyOf(font, text, wrapWidth > 0);
    collectAhead(key);
    if (const LaidOut* kept = find(key); kept && kept->wrapWidth == wrapWidth) return kept->size;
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
    keep(std::move(key), std::move(laidOut));
    return size;
}

// The caption laid out line by line as drawText lays it out: each line at the next whole pixel
// below the one before and the leading, the size that of the widest line and all the lines.
std::unique_ptr<CaptionLayouts::LaidOut> CaptionLayouts::layOut(const QFont& font, qreal leading,
                                                                const QString& caption,
                                                                int wrapWidth) {
    auto laidOut = std::make_unique<LaidOut>();
    laidOut->wrapWidth = wrapWidth;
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
    if (ahead_) ahead_->settle();
    const LaidOut* laidOut = isPlain(text) ? find(keyOf(font, text, wrapped)) : nullptr;
    if (laidOut && laidOut->showsIn(wrapped ? bounds.width() : 0)) {
        drawLines(painter, *laidOut, bounds);  // in the layout's own font
        return;
    }
    painter.setFont(toQFont(font));
    painter.drawText(bounds, drawTextFlags(wrapped), toQString(text));
}

// Draws the lines as drawText draws them, left and top aligned: it stops at the first line that
// reaches the box's bottom and cuts at the box's edges when the lines reach past them.
void CaptionLayouts::drawLines(QPainter& painter, const LaidOut& laidOut, const QRect& bounds) {
    const QTextLayout& layout = laidOut.layout;
    int shown = 0;
    qreal width = 0;
    qreal height = 0;
    while (shown < layout.lineCount() && (shown == 0 || height < bounds.height())) {
        const QTextLine line = layout.lineAt(shown++);
        width = std::max(width, line.naturalTextWidth());
        height = line.y() + line.ascent() + line.descent();
    }
    const bool cut = !QRectF(bounds).contains(QRectF(bounds.x(), bounds.y(), width, height));
    if (cut) {
        painter.save();
        painter.setClipRect(bounds, Qt::IntersectClip);
    }
    const std::optional<QRectF> visible =
        painter.hasClipping() ? std::optional(painter.clipBoundingRect()) : std::nullopt;
    for (int i = 0; i < shown; ++i) drawLine(painter, layout.lineAt(i), bounds.topLeft(), visible);
    if (cut) painter.restore();
}

// Draws a line at origin, or only its glyphs that may reach into visible. Where a control
// covers most of a label, drawing all of its glyphs would cost many times what shows.
void CaptionLayouts::drawLine(QPainter& painter, const QTextLine& line, QPointF origin,
                              const std::optional<QRectF>& visible) {
    // A glyph's ink may reach past its advance: a line's height is margin enough for any font
    // a game uses, italics included.
    const qreal margin = line.height();
    const QRectF ink =
        line.naturalTextRect().translated(origin).adjusted(-margin, -margin, margin, margin);
    if (visible && !visible->intersects(ink)) return;
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    int from = lineStart;
    int to = lineEnd;
    if (visible && !visible->contains(ink)) {
        // From the character before the visible part's left edge to the one after its right.
        from = std::max(lineStart, line.xToCursor(visible->left() - origin.x() - margin) - 1);
        to = std::min(lineEnd, line.xToCursor(visible->right() - origin.x() + margin) + 1);
        if (from >= to) return;
    }
    if (from == lineStart && to == lineEnd) {
        line.draw(&painter, origin);
        return;
    }
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) painter.drawGlyphRun(origin, run);
}

}  // namespace velmora
