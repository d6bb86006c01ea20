#pragma once
// Captions laid out as the desktop lays them out (left and top aligned, "&" marks a shortcut,
// word wrap at blanks and where a word may break): the lines, where each sits and the size they
// take. Plain C++ over a measure of a paragraph's parts, so the rules are the same whatever
// measures the glyphs.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Controls.h"

namespace velmora {

// A font's vertical metrics in pixels, unrounded, as the desktop's text layout takes them.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// The metrics of the font the web player draws for font (the desktop's Liberation faces).
LineMetrics lineMetricsOf(const Font& font);
// The CSS font the canvas draws font in: "bold 11px \"Liberation Sans\"".
std::string cssFontOf(const Font& font);

struct TextLine {
    std::string text;  // UTF-8, as drawn
    double top = 0;    // from the caption's top
    double width = 0;  // the line's natural width, trailing blanks left out when wrapped
};

struct LaidOutText {
    std::vector<TextLine> lines;
    Size size;
};

// A paragraph measured as the desktop's text layout measures its lines, at the byte offsets a
// line may begin or end at: for each, how far the glyphs before it reach, each kerned with the
// glyph that follows it in the paragraph, and how far the glyph just before it is drawn past its
// advance (its overhang). A line that ends in a glyph counts that glyph's overhang; while
// wrapping, the desktop looks at it only when the line comes within the font's largest overhang
// of the width.
struct ParagraphWidths {
    std::vector<std::size_t> offsets;
    std::vector<double> reach;     // one for each offset
    std::vector<double> overhang;  // one for each offset
    double largestOverhang = 0;
    // The width of the hyphen a soft hyphen shows where a line breaks after it.
    double softHyphen = 0;

    // How far the glyphs of bytes [begin, end) reach along a line; both must be among offsets.
    double advance(std::size_t begin, std::size_t end) const;
    double overhangAt(std::size_t end) const;

  private:
    std::size_t indexOf(std::size_t offset) const;
};
// Measures a paragraph (UTF-8) once, at the given offsets: a paragraph of many words is measured
// once, not once for each line it might break into.
using ParagraphMeasure =
    std::function<ParagraphWidths(const std::string& paragraph, std::vector<std::size_t> offsets)>;

// Lays out text (UTF-8) wrapped at wrapWidth (0: not wrapped), measuring with measure. An empty
// text takes one row, as a blank would.
LaidOutText layOutText(const std::string& text, int wrapWidth, const LineMetrics& metrics,
                       const ParagraphMeasure& measure);

}  // namespace velmora
