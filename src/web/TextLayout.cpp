#include "web/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/FaceFamily.h"
#include "web/LineBreaks.h"

namespace velmora {
namespace {

// The vertical metrics of a face in font units: the desktop reads them from its hhea table.
struct FaceMetrics {
    const char* family;
    double unitsPerEm, ascender, descender, lineGap;
};

// The faces the desktop's font configuration gives for the names games use.
constexpr FaceMetrics kSans{"Liberation Sans", 2048, 1854, 434, 67};
constexpr FaceMetrics kSerif{"Liberation Serif", 2048, 1825, 443, 87};
constexpr FaceMetrics kMono{"Liberation Mono", 2048, 1705, 615, 0};

const FaceMetrics& faceOf(const Font& font) {
    switch (FaceFamilyOf(font.name)) {
        case FaceFamily::Serif:
            return kSerif;
        case FaceFamily::Mono:
            return kMono;
        case FaceFamily::Sans:
            break;
    }
    return kSans;
}

int pixelSizeOf(const Font& font) {
    return std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0)));
}

// The text as drawn with shortcut marks shown: "&x" draws "x", "&&" draws "&".
std::string withoutMnemonics(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        shown += text[i];
    }
    return shown;
}

// Paragraphs split at line breaks (CR LF, CR or LF); tabs drawn as blanks.
std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += c == '\t' ? ' ' : c;
        }
    }
    return paragraphs;
}

// A part of a paragraph: its bytes [begin, end).
struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where the part ends without its trailing blanks.
std::size_t endBeforeBlanks(const std::string& paragraph, Part part) {
    while (part.end > part.begin && paragraph[part.end - 1] == ' ') --part.end;
    return part.end;
}

// A soft hyphen, shown as a hyphen where a line breaks after it.
constexpr std::string_view kSoftHyphen = "\u00AD";

bool endsInSoftHyphen(const std::string& paragraph, std::size_t end) {
    return std::string_view(paragraph).substr(0, end).ends_with(kSoftHyphen);
}

// Pieces that a line may end after: a word with the blanks that follow it, or a part of a word
// the desktop breaks after ("well-", a soft hyphen).
std::vector<Part> breakablePieces(const std::string& paragraph) {
    const std::vector<std::size_t> insideWords = breaksInsideWords(paragraph);
    auto nextInside = insideWords.begin();
    std::vector<Part> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const bool blankEnds = paragraph[i] == ' ' && (i + 1 == paragraph.size() || paragraph[i + 1] != ' ');
        const bool wordBreaks = nextInside != insideWords.end() && *nextInside == i + 1;
        if (wordBreaks) ++nextInside;
        if (blankEnds || wordBreaks) {
            pieces.push_back({begin, i + 1});
            begin = i + 1;
        }
    }
    if (begin < paragraph.size()) pieces.push_back({begin, paragraph.size()});
    return pieces;
}

// Every offset a line of the paragraph may begin or end at, with or without its trailing blanks.
std::vector<std::size_t> lineOffsets(const std::string& paragraph, const std::vector<Part>& pieces) {
    std::vector<std::size_t> offsets{0, paragraph.size()};
    for (const Part& piece : pieces) {
        offsets.push_back(piece.begin);
        offsets.push_back(endBeforeBlanks(paragraph, piece));
    }
    return offsets;
}

bool holdsAWord(const std::string& paragraph, Part part) {
    return endBeforeBlanks(paragraph, part) > part.begin;
}

// Whether the glyphs of [begin, end) fit on a line of the width, as the desktop decides: with the
// hyphen a soft hyphen at the end shows (once the line holds something before), and the overhang
// of the last glyph, looked at only when the font's largest could reach past the width.
bool fitsOnLine(const std::string& paragraph, const ParagraphWidths& widths, Part line,
                std::size_t end, int width) {
    double advance = widths.advance(line.begin, end);
    if (holdsAWord(paragraph, line) && endsInSoftHyphen(paragraph, end)) advance += widths.softHyphen;
    if (advance + widths.largestOverhang <= width) return true;
    return advance + widths.overhangAt(end) <= width;
}

// The paragraph's lines wrapped at width: as many pieces as fit, a piece wider than the width
// alone on its line. Blanks before the first word stay with it, unless they are wider than the
// line: then, as on the desktop, they fall out of it and take a line of their own.
std::vector<Part> wrapParagraph(const std::string& paragraph, const std::vector<Part>& pieces,
                                int width, const ParagraphWidths& widths) {
    std::vector<Part> lines;
    Part line;
    for (const Part& piece : pieces) {
        if (lines.empty() && line.end == 0 && !holdsAWord(paragraph, piece) &&
            widths.advance(piece.begin, piece.end) > width) {
            lines.push_back(piece);
            line = {piece.end, piece.end};
            continue;
        }
        const Part longer{line.begin, piece.end};
        if (holdsAWord(paragraph, line) &&
            !fitsOnLine(paragraph, widths, line, endBeforeBlanks(paragraph, longer), width)) {
            lines.push_back(std::exchange(line, piece));
            continue;
        }
        line = longer;
    }
    if (lines.empty() || line.end > line.begin) lines.push_back(line);
    return lines;
}

// A line's natural width as the desktop's layout gives it: its glyphs, with the hyphen of a soft
// hyphen it ends in, and the overhang of its last glyph where no blanks follow it. A line broken
// before a word leaves its blanks out; the paragraph's last line (wrapWidth 0: unwrapped) counts
// them where they fit.
double lineWidth(const std::string& paragraph, const ParagraphWidths& widths, Part line,
                 bool broken, int wrapWidth) {
    const std::size_t end = endBeforeBlanks(paragraph, line);
    double glyphs = widths.advance(line.begin, end);
    if (endsInSoftHyphen(paragraph, end)) glyphs += widths.softHyphen;
    if (end == line.end) return glyphs + widths.overhangAt(end);
    if (broken) return glyphs;
    const double withBlanks = widths.advance(line.begin, line.end);
    return wrapWidth <= 0 || withBlanks <= wrapWidth ? withBlanks : glyphs;
}

}  // namespace

std::size_t ParagraphWidths::indexOf(std::size_t offset) const {
    return static_cast<std::size_t>(std::find(offsets.begin(), offsets.end(), offset) -
                                    offsets.begin());
}

double ParagraphWidths::advance(std::size_t begin, std::size_t end) const {
    return reach.at(indexOf(end)) - reach.at(indexOf(begin));
}

double ParagraphWidths::overhangAt(std::size_t end) const {
    return overhang.at(indexOf(end));
}

LineMetrics lineMetricsOf(const Font& font) {
    const FaceMetrics& face = faceOf(font);
    const double scale = pixelSizeOf(font) / face.unitsPerEm;
    return {face.ascender * scale, face.descender * scale, face.lineGap * scale};
}

std::string cssFontOf(const Font& font) {
    return std::string(font.bold ? "bold " : "") + std::to_string(pixelSizeOf(font)) + "px \"" +
           faceOf(font).family + "\"";
}

LaidOutText layOutText(const std::string& text, int wrapWidth, const LineMetrics& metrics,
                       const ParagraphMeasure& measure) {
    LaidOutText laidOut;
    const std::string shown = text.empty() ? std::string(" ") : withoutMnemonics(text);
    // Each line at the next whole pixel below the one before and the leading.
    double height = -metrics.leading;
    double width = 0;
    for (const std::string& paragraph : paragraphsOf(shown)) {
        const std::vector<Part> pieces = breakablePieces(paragraph);
        const ParagraphWidths widths = measure(paragraph, lineOffsets(paragraph, pieces));
        std::vector<Part> lines{{0, paragraph.size()}};
        if (wrapWidth > 0) lines = wrapParagraph(paragraph, pieces, wrapWidth, widths);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            height = std::ceil(height + metrics.leading);
            // A broken line ends before its blanks; the paragraph's last keeps its own.
            const bool broken = i + 1 < lines.size();
            const std::size_t end = broken ? endBeforeBlanks(paragraph, lines[i]) : lines[i].end;
            TextLine line{paragraph.substr(lines[i].begin, end - lines[i].begin), height, 0};
            if (line.text.ends_with(kSoftHyphen))
                line.text.replace(line.text.size() - kSoftHyphen.size(), kSoftHyphen.size(), "-");
            line.width = lineWidth(paragraph, widths, lines[i], broken, wrapWidth);
            width = std::max(width, line.width);
            height += metrics.ascent + metrics.descent;
            laidOut.lines.push_back(std::move(line));
        }
    }
    laidOut.size = {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
    return laidOut;
}

}  // namespace velmora
