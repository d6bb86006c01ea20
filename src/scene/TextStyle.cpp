/*
 * Reads the records that texts, lists and text windows share, each one found under a prefix such
 * as "*text3" in one scenario file. Each reader falls back to a computed default when its record
 * gives nothing. StyledFace then folds the resulting style into a control's font.
 */
#include "scene/TextStyle.h"

#include "scenario/Lookup.h"
#include "scenario/Strings.h"

namespace velmora {

TextStyle ReadTextStyle(const std::string& path, const std::string& prefix, int screenHeight) {
    TextStyle style;
    style.fontSize = PlacementReader().DivisionValue(path, prefix + "*fontsize*", screenHeight);
    // A zero size means no usable record. For example, a screen height of 1080 gives 1080 / 40 =
    // 27 points.
    if (style.fontSize == 0) style.fontSize = RoundHalfEven(screenHeight / 40.0);
    style.fontName = ReadRecordValue(path, prefix + "font*");
    if (style.fontName.empty()) style.fontName = "Arial";
    style.fontColor = ReadRecord(path, prefix + "fontcolor*");
    style.color = ReadRecord(path, prefix + "color*");
    style.bold = SwitchIsOn(path, prefix, "bold*yes# ");
    style.hidden = SwitchIsOn(path, prefix, "visible*no# ");
    return style;
}

bool SwitchIsOn(const std::string& path, const std::string& prefix, const std::string& suffix) {
    return CountLinesNoCase(path, prefix + suffix) > 0;
}

std::string UntrimmedValue(const std::string& path, const std::string& key) {
    const std::string line = FindLine(path, key);
    // An absent key gives the same empty value as a key with nothing written after it.
    if (line.empty()) return {};
    return TextBefore(TextAfter(line, key), "#");
}

int ReadTextWidth(const std::string& path, const std::string& prefix, int clientWidth) {
    const int width = PlacementReader().SizeValue(path, prefix, Quantity::Width, clientWidth);
    if (width != 0) return width;
    // The fallback is nine tenths of the client width: a width of 1000 gives 1000 / 10.0 * 9 =
    // 900.
    return RoundHalfEven(clientWidth / 10.0 * 9);
}

Edge ReadEdge(const std::string& path, const std::string& prefix, Quantity quantity,
              int reference) {
    PlacementReader placement;
    Edge edge;
    edge.position = placement.DivisionValue(path, DivisionKey(prefix, quantity), reference);
    // The centring flag comes from the division lookup even when the pixel record then supplies
    // the position.
    edge.centred = placement.CenterRequested;
    // Zero from the division lookup means the pixel record is tried, so a division record that
    // truly works out to 0 also falls through to pixels.
    if (edge.position == 0) edge.position = placement.PixelValue(path, PixelKey(prefix, quantity));
    return edge;
}

Font StyledFace(Font font, const TextStyle& style) {
    font.name = style.fontName;
    font.size = style.fontSize;
    // Bold is only ever switched on: the face keeps whatever else it had.
    if (style.bold) font.bold = true;
    return font;
}

}  // namespace velmora
