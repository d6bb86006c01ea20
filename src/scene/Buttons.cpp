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
#include "scene/Placement.h"
#include "scene/SpokenNames.h"
#include "scene/TextStyle.h"

namespace velmora {

namespace {

constexpr int ButtonCount = ButtonLimit;
constexpr std::string_view OutcomeButtonMark = "URANazhimalka";

// The picture file that a record names, or empty when the record is absent or names no file.
std::string ExistingPictureName(const Game& game, const std::string& file, const std::string& key) {
    if (!fileExists(file)) return {};
    const std::string name = ReadRecordValue(file, key);
    if (name.empty() || !fileExists(game.dataFile(name))) return {};
    return name;
}

void ShowButtonPicture(Game& game, ImageControl& button, const std::string& suffix) {
    const std::string file = ButtonRecordsFile(game, button.name());
    const std::string key = "*button" + ButtonNumberText(button.name()) + suffix;
    const std::string name = ExistingPictureName(game, file, key);
    // Stretching is on and automatic sizing off: the picture takes the button's size.
    if (!name.empty()) button.loadPicture(game.dataFile(name));
}

// The normal picture's name, or empty when the button is not to be built. A picture that is
// named but missing is reported with the name as written, and the build waits for the report.
std::string NormalPictureName(Game& game, const std::string& file, const std::string& prefix) {
    const std::string name = ReadRecordValue(file, prefix + "*name*");
    if (name.empty() || fileExists(game.dataFile(name))) return name;
    game.reporter.ReportMissingFile(name, Severity::NotFatal);
    return {};
}

Size NaturalSize(Game& game, const std::string& path) {
    game.ImageServant.setStretch(false);
    game.ImageServant.setAutoSize(true);
    game.ImageServant.loadPicture(path);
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
    const std::string picture = NormalPictureName(game, file, prefix);
    if (picture.empty()) return;
    const std::string pressedPicture = ReadRecordValue(file, prefix + "*pressedname*");
    const Rect bounds = ButtonBounds(game, file, prefix, NaturalSize(game, game.dataFile(picture)));

    stage.buttons.resize(number);
    const bool transparent = SwitchIsOn(file, prefix, "transparent*yes# ");
    const bool hidden = SwitchIsOn(file, prefix, "visible*no# ");
    ImageControl& button = game.window.createImage(stage.buttonName + std::to_string(number));
    stage.buttons[number - 1] = game.window.handle(button);
    button.setStretch(true);
    if (transparent) button.setTransparent(true);
    button.setBounds(bounds);
    button.loadPicture(game.dataFile(picture));
    button.setHandCursor(true);
    AttachHandlers(game, button, pressedPicture);
    if (hidden) button.setVisible(false);
    PresentElement(game.window, button, ReaderRole::PushButton, file, prefix,
                   PictureFileStem(picture));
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
