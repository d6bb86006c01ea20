#include "scene/Buttons.h"

#include <string>
#include <string_view>

#include "interaction/ClickScript.h"
#include "platform/Files.h"
#include "platform/Reporting.h"
#include "scenario/Keys.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"
#include "scene/Builders.h"
#include "scene/NamedPicture.h"
#include "scene/Placement.h"
#include "scene/SpokenNames.h"
#include "scene/TextStyle.h"

namespace velmora {

namespace {

constexpr int ButtonCount = ButtonLimit;
constexpr std::string_view OutcomeButtonMark = "URANazhimalka";

// The picture file that a record names, or none when the record is absent or names no file.
NamedPicture ExistingPicture(const Game& game, const std::string& file, const std::string& key) {
    if (!fileExists(file)) return {};
    const RecordValue name = ReadRecord(file, key);
    if (name.text.empty() || !fileExists(game.dataFile(name.text))) return {};
    return PictureNamedBy(name);
}

void ShowButtonPicture(Game& game, ImageControl& button, const std::string& suffix) {
    const std::string file = ButtonRecordsFile(game, button.name());
    const std::string key = "*button" + ButtonNumberText(button.name()) + suffix;
    const NamedPicture picture = ExistingPicture(game, file, key);
    // Stretching is on and automatic sizing off: the picture takes the button's size.
    if (!picture.empty()) LoadNamedPicture(game, button, picture);
}

// The normal picture, or none when the button is not to be built. A picture that is named but
// missing is reported with the name as written, and the build waits for the report.
NamedPicture NormalPicture(Game& game, const std::string& file, const std::string& prefix) {
    const RecordValue name = ReadRecord(file, prefix + "*name*");
    if (name.text.empty() || fileExists(game.dataFile(name.text))) return PictureNamedBy(name);
    game.reporter.ReportMissingFile(name.text, Severity::NotFatal);
    return {};
}

Size NaturalSize(Game& game, const NamedPicture& picture) {
    game.ImageServant.setStretch(false);
    game.ImageServant.setAutoSize(true);
    LoadNamedPicture(game, game.ImageServant, picture);
    const Rect bounds = game.ImageServant.bounds();
    return {bounds.width, bounds.height};
}

Rect ButtonBounds(const Game& game, const std::string& file, const std::string& prefix,
                  Size natural) {
    const Size client = game.window.clientSize();
    PlacementReader placement;
    const Size requested{placement.SizeValue(file, prefix, Quantity::Width, client.width),
                         placement.SizeValue(file, prefix, Quantity::Height, client.height)};
    const Size size = ButtonSize(natural, requested);
    const int left =
        placement.PositionValue(file, prefix, Quantity::Left, client.width, size.width);
    const int top =
        placement.PositionValue(file, prefix, Quantity::Top, client.height, size.height);
    return {left, top, size.width, size.height};
}

void AttachHandlers(Game& game, ImageControl& button, const std::string& pressedPicture) {
    // Without an existing pressed picture there is nothing to swap: no press feedback at all.
    if (!pressedPicture.empty() && fileExists(game.dataFile(pressedPicture))) {
        button.setOnPress([&game](ImageControl& sender) { AllButtonsMouseDown(game, sender); });
        button.setOnRelease([&game](ImageControl& sender) { AllButtonsMouseUp(game, sender); });
    }
    button.setOnClick([&game](ImageControl& sender) { AllButtonsClick(game, sender); });
}

void BuildButton(Game& game, const Stage& stage, int number) {
    const std::string& file = stage.buttonsFile;
    const std::string prefix = "*button" + std::to_string(number);
    const NamedPicture picture = NormalPicture(game, file, prefix);
    if (picture.empty()) return;
    const std::string pressedPicture = ReadRecordValue(file, prefix + "*pressedname*");
    const Rect bounds = ButtonBounds(game, file, prefix, NaturalSize(game, picture));

    stage.buttons.resize(number);
    const bool transparent = SwitchIsOn(file, prefix, "transparent*yes# ");
    const bool hidden = SwitchIsOn(file, prefix, "visible*no# ");
    ImageControl& button = game.window.createImage(stage.buttonName + std::to_string(number));
    stage.buttons[number - 1] = game.window.handle(button);
    button.setStretch(true);
    if (transparent) button.setTransparent(true);
    button.setBounds(bounds);
    LoadNamedPicture(game, button, picture);
    button.setHandCursor(true);
    AttachHandlers(game, button, pressedPicture);
    if (hidden) button.setVisible(false);
    PresentElement(game.window, button, ReaderRole::PushButton, file, prefix,
                   PictureFileStem(picture.name));
}

// The completed side, or 0 when the picture's side it is scaled from is 0.
int ProportionalSide(int naturalSide, int naturalOther, int requestedOther) {
    if (naturalOther == 0) return 0;
    return RoundHalfEven(naturalSide / (static_cast<double>(naturalOther) / requestedOther));
}

}  // namespace

Size ButtonSize(Size natural, Size requested) {
    if (requested.width == 0 && requested.height == 0) return natural;
    if (requested.width == 0)
        return {ProportionalSide(natural.width, natural.height, requested.height),
                requested.height};
    if (requested.height == 0)
        return {requested.width, ProportionalSide(natural.height, natural.width, requested.width)};
    return requested;
}

std::string ButtonRecordsFile(const Game& game, const std::string& buttonName) {
    if (buttonName.find(OutcomeButtonMark) == std::string::npos)
        return game.dataFile("allbuttons.txt");
    return game.dataFile(game.shell.OutcomeIsVictory ? "victorypictures.txt" : "lostpictures.txt");
}

std::string ButtonNumberText(const std::string& buttonName) {
    return ReplaceAll("URA", "", ReplaceAll("Nazhimalka", "", buttonName));
}

void BuildButtons(Game& game, const Stage& stage) {
    for (int number = 1; number <= ButtonCount; ++number) BuildButton(game, stage, number);
}

void BuildButtons(Game& game) {
    BuildButtons(game, MainStage(game));
}

void BuildOutcomeButtons(Game& game) {
    BuildButtons(game, OutcomeStage(game));
}

void AllButtonsMouseDown(Game& game, ImageControl& button) {
    ShowButtonPicture(game, button, "*pressedname*");
}

void AllButtonsMouseUp(Game& game, ImageControl& button) {
    ShowButtonPicture(game, button, "*name*");
}

}  // namespace velmora
