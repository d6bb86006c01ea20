/*
 * Builds the scenario's text windows, which are editable fields numbered 1 to TextWindowLimit and
 * read from alltextwindows.txt. For each number that has records, it reads them all into a
 * FieldLayout before creating an edit control. The control's handle goes into slot number - 1 of
 * TextWindows. The field is then styled, made one row tall as measured on the shared LabelServant,
 * centred if asked, and presented to screen readers.
 */
#include <string>

#include "scenario/Keys.h"
#include "scenario/Lookup.h"
#include "scene/Builders.h"
#include "scene/SpokenNames.h"
#include "scene/TextStyle.h"

namespace velmora {

namespace {

constexpr int TextWindowCount = TextWindowLimit;

struct FieldLayout {
    int width = 0;
    int top = 0;
    int left = 0;
    bool centredAcross = false;
    bool centredDown = false;
    bool borderless = false;
    std::string startText;
    TextStyle style;
};

FieldLayout ReadFieldLayout(const Game& game, const std::string& path, const std::string& prefix) {
    const Size client = game.window.clientSize();
    FieldLayout field;
    field.width = ReadTextWidth(path, prefix, client.width);
    const Edge top = ReadEdge(path, prefix, Quantity::Top, client.height);
    const Edge left = ReadEdge(path, prefix, Quantity::Left, client.width);
    field.top = top.position;
    field.left = left.position;
    field.centredDown = top.centred;
    field.centredAcross = left.centred;
    field.style = ReadTextStyle(path, prefix, game.window.screenSize().height);
    field.borderless = SwitchIsOn(path, prefix, "noborder*yes# ");
    field.startText = UntrimmedValue(path, prefix + "*text*");
    return field;
}

// One row of text in the field's font: the field is exactly as tall as what it shows.
int RowHeight(Game& game, const Font& font) {
    game.LabelServant.setFont(font);
    game.LabelServant.setCaption(" Hello");
    return game.LabelServant.bounds().height;
}

void BuildTextWindow(Game& game, int number) {
    const std::string path = game.dataFile("alltextwindows.txt");
    const std::string prefix = "*textwindow" + std::to_string(number);
    // Any record that goes on with "*" after the number counts, the right answer included;
    // "font*", "color*" and the switches alone do not.
    if (CountLinesNoCase(path, prefix + "*") == 0) return;
    const FieldLayout layout = ReadFieldLayout(game, path, prefix);

    auto& fields = game.collections.TextWindows;
    // Numbers only rise, so this resize only ever grows the slot list, and a number skipped
    // earlier leaves its slot as default.
    fields.resize(number);
    // The control name counts from 0, so text window 3 is named "TW2".
    EditControl& field = game.window.createEdit("TW" + std::to_string(number - 1));
    fields[number - 1] = game.window.handle(field);
    if (layout.borderless) field.setBorder(false);
    field.setTop(layout.top);
    field.setLeft(layout.left);
    ApplyBackgroundColor(field, layout.style);
    // The face is set before measuring so that RowHeight sees the field's own font name, size and
    // bold.
    field.setFont(StyledFace(field.font(), layout.style));
    // RowHeight leaves LabelServant holding this font and its sample caption.
    const int height = RowHeight(game, field.font());
    // ApplyFontColor reads the face just set, so only its colour changes.
    ApplyFontColor(field, layout.style);
    field.setText(layout.startText);

    // No width limit: a field may reach past the right edge.
    Rect box{layout.left, layout.top, layout.width, height};
    const Size client = game.window.clientSize();
    // Centring replaces the left edge that was read. A 300-wide field in an 800-wide client goes
    // to (800 - 300) / 2 = 250.
    if (layout.centredAcross) box.left = (client.width - box.width) / 2;
    // The height used here is the measured row height, so vertical centring puts that single row
    // in the middle.
    if (layout.centredDown) box.top = (client.height - box.height) / 2;
    field.setBounds(box);
    if (layout.style.hidden) field.setVisible(false);
    // No fallback is given, so a field without a say record is presented with an empty name.
    PresentElement(game.window, field, ReaderRole::Field, path, prefix);
}

}  // namespace

void BuildTextWindows(Game& game) {
    // Each number is tried on its own, so a missing one does not stop the ones after it.
    for (int number = 1; number <= TextWindowCount; ++number) BuildTextWindow(game, number);
}

}  // namespace velmora
