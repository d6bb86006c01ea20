#pragma once
// Captions laid out as the desktop lays them out (left and top aligned, "&" marks a shortcut,
// word wrap at blanks): the lines, where each sits and the size they take. Plain C++ over a
// measure of a paragraph's parts, so the rules are the same whatever measures the glyphs.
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

// The width of the part of a paragraph between two of its byte offsets, as the part drawn alone
// on a line measures.
using PartWidth = std::function<double(std::size_t begin, std::size_t end)>;
// Measures a paragraph (UTF-8) once for all the parts that begin and end at the given offsets: a
// paragraph of many words is measured once, not once for each line it might break into.
using ParagraphMeasure =
    std::function<PartWidth(const std::string& paragraph, const std::vector<std::size_t>& offsets)>;

// Lays out text (UTF-8) wrapped at wrapWidth (0: not wrapped), measuring with measure. An empty
// text takes one row, as a blank would.
LaidOutText layOutText(const std::string& text, int wrapWidth, const LineMetrics& metrics,
                       const ParagraphMeasure& measure);

}  // namespace velmora
