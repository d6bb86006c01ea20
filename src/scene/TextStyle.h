#pragma once
// The records that texts, lists and text windows share: how their letters and background look,
// the switch records, and the untrimmed line values. One reading serves all three builders.
//
// Colour texts are kept as written, with their lines, and converted only when a builder applies
// them, so a colour that is no colour (ConversionError) stops the build on the very element that
// names it, with the properties set before the colour already in place, and the error names the
// colour's own record although the texts are read before the pictures are built.
#include <string>

#include "platform/Controls.h"
#include "scenario/Convert.h"
#include "scene/Placement.h"

namespace velmora {

struct TextStyle {
    int fontSize = 0;       // points
    std::string fontName;   // "Arial" when the record is absent
    RecordValue fontColor;  // as written; empty keeps the control's font colour
    RecordValue color;      // as written; empty keeps the control's background colour
    bool bold = false;
    bool hidden = false;
};

// Reads "*fontsize*" (divisions of the screen height, default screen height / 40), "font*",
// "fontcolor*", "color*", "bold*yes# " and "visible*no# " after prefix ("*text3").
TextStyle ReadTextStyle(const std::string& path, const std::string& prefix, int screenHeight);

// A switch record such as "*text3bold*yes# ": present in any letter case. The key ends with a
// blank after "#", so "yes#" at the very end of a line switches nothing; scenarios rely on it.
bool SwitchIsOn(const std::string& path, const std::string& prefix, const std::string& suffix);

// The value after key on the first line that holds it (exact bytes), up to the next "#" or the
// line's end. Not trimmed: blanks around a caption are shown.
std::string UntrimmedValue(const std::string& path, const std::string& key);

// The width in divisions of the client width, else in pixels, else client width / 10 * 9.
int ReadTextWidth(const std::string& path, const std::string& prefix, int clientWidth);

// A top or left edge: divisions of reference, else pixels. `centred` tells whether the division
// record asked for centring; what centring means is the builder's business.
struct Edge {
    int position = 0;
    bool centred = false;
};
Edge ReadEdge(const std::string& path, const std::string& prefix, Quantity quantity, int reference);

// The control's font with the style's name and size, and bold when the style asks for it.
Font StyledFace(Font font, const TextStyle& style);

// Each converts the colour text when there is one (ConversionError for a bad one) and leaves
// the control unchanged otherwise. Labels, lists and fields share the setters' names.
template <class TextControl>
void ApplyBackgroundColor(TextControl& control, const TextStyle& style) {
    if (!style.color.text.empty()) control.setColor(ColorFromRecord(style.color));
}

template <class TextControl>
void ApplyFontColor(TextControl& control, const TextStyle& style) {
    if (style.fontColor.text.empty()) return;
    Font font = control.font();
    font.color = ColorFromRecord(style.fontColor);
    control.setFont(std::move(font));
}

}  // namespace velmora
