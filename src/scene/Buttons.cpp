#include "scene/Buttons.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "interaction/ClickScript.h"
#include "platform/Files.h"
#include "platform/Reporting.h"
#include "scenario/Convert.h"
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

// Where the button goes: its size from the records, a side they do not give completed by
// complete(natural, requested), then its place.
template <class CompleteSize>
Rect ButtonBounds(const Game& game, const std::string& file, const std::string& prefix,
                  Size natural, CompleteSize complete) {
    const Size client = game.window.clientSize();
    PlacementReader placement;
    const Size requested{placement.SizeValue(file, prefix, Quantity::Width, client.width),
                         placement.SizeValue(file, prefix, Quantity::Height, client.height)};
    const Size size = complete(natural, requested);
    const int left =
        placement.PositionValue(file, prefix, Quantity::Left, client.width, size.width);
    const int top =
        placement.PositionValue(file, prefix, Quantity::Top, client.height, size.height);
    return {left, top, size.width, size.height};
}

enum class PressFeedback { None, Shown };

void AttachHandlers(Game& game, ImageControl& button, PressFeedback feedback) {
    if (feedback == PressFeedback::Shown) {
        button.setOnPress([&game](ImageControl& sender) { AllButtonsMouseDown(game, sender); });
        button.setOnRelease([&game](ImageControl& sender) { AllButtonsMouseUp(game, sender); });
    }
    button.setOnClick([&game](ImageControl& sender) { AllButtonsClick(game, sender); });
}

// The button in its slot of the stage's collection, under the stage's name for number.
ImageControl& CreateButton(Game& game, const Stage& stage, int number) {
    ImageControl& button = game.window.createImage(stage.buttonName + std::to_string(number));
    stage.buttons[number - 1] = game.window.handle(button);
    button.setStretch(true);
    return button;
}

// What every button gets once its face is on: the pointing hand, its handlers, its visibility
// and its name for readers.
void FinishButton(Game& game, ImageControl& button, PressFeedback feedback, bool hidden,
                  const std::string& file, const std::string& prefix,
                  const std::string& fallbackName) {
    button.setHandCursor(true);
    AttachHandlers(game, button, feedback);
    if (hidden) button.setVisible(false);
    PresentElement(game.window, button, ReaderRole::PushButton, file, prefix, fallbackName);
}

void BuildPictureButton(Game& game, const Stage& stage, int number, const std::string& prefix) {
    const std::string& file = stage.buttonsFile;
    const NamedPicture picture = NormalPicture(game, file, prefix);
    if (picture.empty()) return;
    const std::string pressedPicture = ReadRecordValue(file, prefix + "*pressedname*");
    const Rect bounds =
        ButtonBounds(game, file, prefix, NaturalSize(game, picture), ButtonSize);

    stage.buttons.resize(number);
    const bool transparent = SwitchIsOn(file, prefix, "transparent*yes# ");
    const bool hidden = SwitchIsOn(file, prefix, "visible*no# ");
    ImageControl& button = CreateButton(game, stage, number);
    if (transparent) button.setTransparent(true);
    button.setBounds(bounds);
    LoadNamedPicture(game, button, picture);
    // Without an existing pressed picture there is nothing to swap: no press feedback at all.
    const bool pressedPictureExists =
        !pressedPicture.empty() && fileExists(game.dataFile(pressedPicture));
    FinishButton(game, button, pressedPictureExists ? PressFeedback::Shown : PressFeedback::None,
                 hidden, file, prefix, PictureFileStem(picture.name));
}

// The caption and its look, as texts read theirs: "*fontsize*", "font*", "fontcolor*",
// "color*" (the face) and "bold*yes# " after the prefix. A colour that is no colour raises
// ConversionError before anything of the button is made.
ButtonCaption ReadButtonCaption(const Game& game, const std::string& file,
                                const std::string& prefix, const TextStyle& style) {
    ButtonCaption caption;
    caption.text = ReadRecordValue(file, prefix + "*caption*");
    caption.font = StyledFace(game.window.defaultFont(), style);
    if (!style.fontColor.text.empty()) caption.font.color = ColorFromRecord(style.fontColor);
    if (!style.color.text.empty()) caption.face = ColorFromRecord(style.color);
    return caption;
}

void BuildCaptionButton(Game& game, const Stage& stage, int number, const std::string& prefix) {
    const std::string& file = stage.buttonsFile;
    const TextStyle style = ReadTextStyle(file, prefix, game.window.screenSize().height);
    const ButtonCaption caption = ReadButtonCaption(game, file, prefix, style);
    const Size text = game.window.measureText(caption.font, caption.text, 0);
    const Rect bounds = ButtonBounds(game, file, prefix, text, CaptionButtonSize);

    stage.buttons.resize(number);
    ImageControl& button = CreateButton(game, stage, number);
    button.setBounds(bounds);
    button.setCaption(caption);
    FinishButton(game, button, PressFeedback::Shown, style.hidden, file, prefix, caption.text);
}

void BuildButton(Game& game, const Stage& stage, int number) {
    const std::string prefix = "*button" + std::to_string(number);
    switch (ReadButtonFace(stage.buttonsFile, prefix)) {
        case ButtonFace::Picture:
            return BuildPictureButton(game, stage, number, prefix);
        case ButtonFace::Caption:
            return BuildCaptionButton(game, stage, number, prefix);
        case ButtonFace::None:
            return;
    }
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

Size CaptionButtonSize(Size text, Size requested) {
    // Room around the words for the face's edge and the focus ring, growing with the letters.
    const int across = std::max(16, text.height * 2 / 3);
    const int down = std::max(8, text.height / 3);
    return {requested.width != 0 ? requested.width : text.width + 2 * across,
            requested.height != 0 ? requested.height : text.height + 2 * down};
}

ButtonFace ReadButtonFace(const std::string& file, const std::string& prefix) {
    if (!ReadRecordValue(file, prefix + "*name*").empty()) return ButtonFace::Picture;
    if (!ReadRecordValue(file, prefix + "*caption*").empty()) return ButtonFace::Caption;
    return ButtonFace::None;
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
    if (button.caption())
        button.setPressed(true);
    else
        ShowButtonPicture(game, button, "*pressedname*");
}

void AllButtonsMouseUp(Game& game, ImageControl& button) {
    if (button.caption())
        button.setPressed(false);
    else
        ShowButtonPicture(game, button, "*name*");
}

}  // namespace velmora
