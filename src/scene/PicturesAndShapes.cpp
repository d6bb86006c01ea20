// The scene's numbered pictures (1 to 50) and geometric shapes (1 to 30), the elements that
// click scripts show, hide and raise.
#include <algorithm>

#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Reporting.h"
#include "scenario/Convert.h"
#include "scenario/Keys.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"
#include "scene/Backdrop.h"
#include "scene/BackdropGeometry.h"
#include "scene/BackdropSupport.h"
#include "scene/Placement.h"
#include "scene/SpokenNames.h"

namespace velmora {

namespace {

constexpr int PictureCount = PictureLimit;
constexpr int ShapeCount = ShapeLimit;

// Where an element goes and how large it is, in client pixels.
Rect PlaceElement(PlacementReader& placement, const std::string& file, const std::string& prefix,
                  Size client, Size size) {
    const int left =
        placement.PositionValue(file, prefix, Quantity::Left, client.width, size.width);
    const int top =
        placement.PositionValue(file, prefix, Quantity::Top, client.height, size.height);
    return {left, top, size.width, size.height};
}

// The flag keys end with a blank after their "#": `*picture1visible*no#` at the very end of a
// line does not hide the picture. Scenarios are written with that blank, and rely on it.
bool FlagWithBlankPresent(const std::string& file, const std::string& prefix, const char* word) {
    return CountLinesNoCase(file, prefix + word + "# ") > 0;
}

// The picture file that picture N's record names, or none. A named file that is missing is
// reported, by the name as written, and the picture is skipped.
NamedPicture PictureFile(Game& game, const Stage& stage, const std::string& prefix) {
    const RecordValue name = ReadRecord(stage.picturesFile, prefix + "*name*");
    if (name.text.empty()) return {};
    if (fileExists(game.dataFile(name.text))) return PictureNamedBy(name);
    game.reporter.ReportMissingFile(name.text, Severity::NotFatal);
    return {};
}

void BuildPicture(Game& game, const Stage& stage, int number) {
    const std::string prefix = "*picture" + std::to_string(number);
    const NamedPicture named = PictureFile(game, stage, prefix);
    if (named.empty()) return;

    const std::string& file = stage.picturesFile;
    const std::shared_ptr<const Picture> picture = LoadNamedPicture(game, named);
    const Size client = game.window.clientSize();
    PlacementReader placement;
    const Size asked{placement.SizeValue(file, prefix, Quantity::Width, client.width),
                     placement.SizeValue(file, prefix, Quantity::Height, client.height)};
    const Rect bounds =
        PlaceElement(placement, file, prefix, client, CompletePictureSize(asked, picture->size()));

    ImageSlots& pictures = game.collections.Pictures;
    pictures.resize(static_cast<std::size_t>(number));
    const Transparency transparency = FlagWithBlankPresent(file, prefix, "transparent*yes")
                                          ? Transparency::Transparent
                                          : Transparency::Opaque;
    const bool hidden = FlagWithBlankPresent(file, prefix, "visible*no");

    ImageControl& image = SetUpBackdropImage(
        game.window.createImage(ControlName(stage, "RIS", static_cast<std::size_t>(number - 1))),
        Stretching::On, transparency);
    pictures[number - 1] = game.window.handle(image);
    image.setBounds(bounds);
    image.setPicture(picture);
    if (hidden) image.setVisible(false);
    PresentElement(game.window, image, ReaderRole::Graphic, file, prefix,
                   PictureFileStem(named.name));
}

// Forms drawn in the shorter side of the bounds; their bounds become square, on the longer side.
bool IsEvenSidedForm(const std::string& word) {
    return word == "circle" || word == "square" || word == "roundsquare";
}

ShapeForm FormFromWord(const std::string& word) {
    if (word == "ellipse") return ShapeForm::Ellipse;
    if (word == "square") return ShapeForm::Square;
    if (word == "rectangle") return ShapeForm::Rectangle;
    if (word == "roundrect" || word == "roundrectangle") return ShapeForm::RoundRect;
    if (word == "roundsquare") return ShapeForm::RoundSquare;
    // Every other word, "circle" included, draws a circle.
    return ShapeForm::Circle;
}

// The form word of shape N, lower-cased and trimmed; empty when the shape does not exist.
std::string ShapeFormWord(const std::string& file, const std::string& prefix) {
    const std::string key = prefix + "*form*";
    const std::string line = FindLine(file, key);
    if (line.empty()) return {};
    return TrimSpaces(LowerAscii(TextBefore(TextAfter(line, key), "#")));
}

void BuildShape(Game& game, const Stage& stage, int number) {
    const std::string& file = stage.picturesFile;
    const std::string prefix = "*shape" + std::to_string(number);
    const std::string form = ShapeFormWord(file, prefix);
    if (form.empty()) return;

    const Size client = game.window.clientSize();
    PlacementReader placement;
    int height = placement.SizeValue(file, prefix, Quantity::Height, client.height);
    int width = placement.SizeValue(file, prefix, Quantity::Width, client.width);
    if (IsEvenSidedForm(form)) width = height = std::max(width, height);
    const Rect bounds = PlaceElement(placement, file, prefix, client, {width, height});
    // No "*" between the number and the word: "*shape3color*" is not found in
    // "*shape3pencolor*", nor shape 1's key in shape 11's.
    const RecordValue fill = ReadRecord(file, prefix + "color*");
    const RecordValue outline = ReadRecord(file, prefix + "pencolor*");

    auto& shapes = game.collections.Shapes;
    shapes.resize(static_cast<std::size_t>(number));
    const bool hidden = FlagWithBlankPresent(file, prefix, "visible*no");

    ShapeControl& shape =
        game.window.createShape(ControlName(stage, "SHAP", static_cast<std::size_t>(number - 1)));
    shapes[number - 1] = game.window.handle(shape);
    shape.setForm(FormFromWord(form));
    shape.setBounds(bounds);
    // A colour that is no colour ends the build here; the shape stays, placed, in the colours
    // it has so far.
    if (!fill.text.empty()) shape.setBrush(ColorFromRecord(fill));
    if (!outline.text.empty()) shape.setPen(ColorFromRecord(outline));
    shape.setPenWidth(game.window.screenSize().height / 400);
    if (hidden) shape.setVisible(false);
    PresentElement(game.window, shape, ReaderRole::Graphic, file, prefix);
}

}  // namespace

void BuildPictures(Game& game, const Stage& stage) {
    for (int number = 1; number <= PictureCount; ++number) BuildPicture(game, stage, number);
}

void BuildShapes(Game& game, const Stage& stage) {
    for (int number = 1; number <= ShapeCount; ++number) BuildShape(game, stage, number);
}

}  // namespace velmora
