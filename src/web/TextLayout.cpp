#include "web/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/FaceFamily.h"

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

// Pieces that a line may end after: a word with the blanks that follow it.
std::vector<Part> breakablePieces(const std::string& paragraph) {
    std::vector<Part> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const bool blankEnds = paragraph[i] == ' ' && (i + 1 == paragraph.size() || paragraph[i + 1] != ' ');
        if (blankEnds) {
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

// The paragraph's lines wrapped at width: as many pieces as fit, a piece wider than the width
// alone on its line.
std::vector<Part> wrapParagraph(const std::string& paragraph, const std::vector<Part>& pieces,
                                int width, const PartWidth& widthOf) {
    std::vector<Part> lines;
    Part line;
    for (const Part& piece : pieces) {
        const Part longer{line.begin, piece.end};
        if (line.end > line.begin &&
            widthOf(longer.begin, endBeforeBlanks(paragraph, longer)) > width) {
            lines.push_back(std::exchange(line, piece));
            continue;
        }
        line = longer;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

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
        const std::vector<Part> pieces =
            wrapWidth > 0 ? breakablePieces(paragraph) : std::vector<Part>{};
        const PartWidth widthOf = measure(paragraph, lineOffsets(paragraph, pieces));
        std::vector<Part> lines{{0, paragraph.size()}};
        if (wrapWidth > 0) lines = wrapParagraph(paragraph, pieces, wrapWidth, widthOf);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            height = std::ceil(height + metrics.leading);
            // A line broken at blanks ends before them; the paragraph's last keeps its own.
            const bool brokenAtBlanks = i + 1 < lines.size();
            const std::size_t end =
                brokenAtBlanks ? endBeforeBlanks(paragraph, lines[i]) : lines[i].end;
            TextLine line{paragraph.substr(lines[i].begin, end - lines[i].begin), height, 0};
            line.width = widthOf(lines[i].begin, end);
            width = std::max(width, line.width);
            height += metrics.ascent + metrics.descent;
            laidOut.lines.push_back(std::move(line));
        }
    }
    laidOut.size = {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
    return laidOut;
}

}  // namespace velmora
