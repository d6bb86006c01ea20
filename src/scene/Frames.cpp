// The decorative layers above the tiles: the big background, the frame strips along the edges
// and the four corner pictures.
#include <array>

#include "platform/Files.h"
#include "platform/Picture.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"
#include "scene/Backdrop.h"
#include "scene/BackdropGeometry.h"
#include "scene/BackdropSupport.h"
#include "scene/Placement.h"

namespace velmora {

namespace {

using PictureRef = std::shared_ptr<const Picture>;

constexpr char BigBackgroundKey[] = "*bigfon*name*";
constexpr char DefaultBigBackground[] = "bigfon.bmp";

// The "*bigfon*name*" record. Outcome screens find its line in any letter case but still cut
// the value at the key as written, so `*BigFon*Name*sky.bmp#` yields "*sky.bmp", a file that
// does not exist, and the default is used. Victory and loss screens of existing games rely on
// reading it this way.
RecordValue BigBackgroundRecord(const Stage& stage) {
    if (!stage.isOutcome()) return ReadRecord(stage.picturesFile, BigBackgroundKey);
    std::optional<ScenarioPlace> line =
        FindNthPlacedLineNoCase(stage.picturesFile, BigBackgroundKey, 1);
    if (!line) return {};
    std::string value = TrimSpaces(TextBefore(TextAfter(line->record, BigBackgroundKey), "#"));
    return {std::move(value), std::move(line)};
}

// A narrow or wide screen may have its own variant of a named big background. A variant that
// names a missing file falls back to the default, not to the named picture.
NamedPicture ScreenShapeVariant(const Game& game, const Stage& stage, NamedPicture named) {
    const Size screen = game.window.screenSize();
    const double ratio = static_cast<double>(screen.width) / screen.height;
    const char* key = ratio < 1.3    ? "*bigfon*squarename*"
                      : ratio > 1.47 ? "*bigfon*longname*"
                                     : nullptr;
    if (!key) return named;
    const RecordValue variant = ReadRecord(stage.picturesFile, key);
    if (variant.text.empty()) return named;
    return fileExists(game.dataFile(variant.text)) ? PictureNamedBy(variant) : NamedPicture{};
}

// The big background's picture, or none.
NamedPicture BigBackgroundPicture(const Game& game, const Stage& stage) {
    const bool scenarioExists = fileExists(stage.picturesFile);
    // Without its pictures file the main scene has no big background; an outcome screen still
    // takes the default.
    if (!scenarioExists && !stage.isOutcome()) return {};
    NamedPicture picture;
    if (scenarioExists) {
        const RecordValue record = BigBackgroundRecord(stage);
        if (!record.text.empty() && fileExists(game.dataFile(record.text)))
            picture = ScreenShapeVariant(game, stage, PictureNamedBy(record));
    }
    if (picture.empty() && fileExists(game.dataFile(DefaultBigBackground)))
        picture = DefaultPicture(game, DefaultBigBackground);
    return picture;
}

// A frame or corner picture as the builders use it: its file, decoded, and its natural size.
struct BackdropPicture {
    PictureRef picture;
    Size natural;
    explicit operator bool() const { return picture != nullptr; }
};

BackdropPicture LoadChosenPicture(const Game& game, const Stage& stage, const std::string& key,
                                  const std::string& defaultName) {
    const NamedPicture chosen = PictureOrDefault(game, stage.picturesFile, key, defaultName);
    if (chosen.empty()) return {};
    PictureRef picture = LoadNamedPicture(game, chosen);
    const Size natural = picture->size();
    return {std::move(picture), natural};
}

// Creates one frame piece at index in FramePieces.
void AddFramePiece(Game& game, const Stage& stage, const char* prefix, std::size_t index,
                   Rect bounds, const PictureRef& picture, Transparency transparency) {
    ImageControl& piece = SetUpBackdropImage(
        game.window.createImage(ControlName(stage, prefix, index)), Stretching::On, transparency);
    game.collections.FramePieces[index] = game.window.handle(piece);
    piece.setBounds(bounds);
    piece.setPicture(picture);
}

}  // namespace

void BuildBigBackground(Game& game, const Stage& stage) {
    const NamedPicture picture = BigBackgroundPicture(game, stage);
    if (picture.empty()) return;

    const Size client = game.window.clientSize();
    ImageControl& background = SetUpBackdropImage(game.window.createImage(stage.namePrefix + "FON"),
                                                  Stretching::On, Transparency::Opaque);
    game.collections.BigBackground = game.window.handle(background);
    // Shown only once its picture is in: a file that cannot be loaded leaves it hidden.
    background.setVisible(false);
    background.setBounds({1, 1, client.width - 2, client.height - 2});
    LoadNamedPicture(game, background, picture);
    background.setVisible(true);
}

void BuildFrames(Game& game, const Stage& stage) {
    const std::string& file = stage.picturesFile;
    const Size client = game.window.clientSize();
    PlacementReader placement;

    const BackdropPicture horizontalPicture =
        LoadChosenPicture(game, stage, "*framehoriz*name*", "ramkahor.bmp");
    FrameStrip horizontal;
    if (horizontalPicture) {
        const int heightRecord =
            placement.SizeValue(file, "*framehoriz", Quantity::Height, client.height);
        horizontal = HorizontalStrip(client.width, horizontalPicture.natural, heightRecord);
    }

    const BackdropPicture verticalPicture =
        LoadChosenPicture(game, stage, "*framevert*name*", "ramkavert.bmp");
    FrameStrip vertical;
    if (verticalPicture) {
        const int widthRecord =
            placement.SizeValue(file, "*framevert", Quantity::Width, client.width);
        vertical = VerticalStrip(client.height, verticalPicture.natural, widthRecord,
                                 horizontal.thickness);
    }

    // Top strip, bottom strip, left strip, right strip; the names count on across all four.
    const auto hc = static_cast<std::size_t>(horizontal.count);
    const auto vc = static_cast<std::size_t>(vertical.count);
    game.collections.FramePieces.assign(2 * hc + 2 * vc);
    const Transparency transparency = TransparencyFlag(file, "*frametransparent*yes#");

    for (std::size_t i = 0; i < 2 * hc; ++i) {
        const int k = static_cast<int>(i % hc);
        const int top = i < hc ? 0 : client.height - horizontal.thickness;
        AddFramePiece(game, stage, "RH", i,
                      {k * horizontal.piece, top, horizontal.pieceLength(k, client.width),
                       horizontal.thickness},
                      horizontalPicture.picture, transparency);
    }
    for (std::size_t j = 2 * hc; j < 2 * hc + 2 * vc; ++j) {
        const int k = static_cast<int>((j - 2 * hc) % vc);
        const int left = j < 2 * hc + vc ? 0 : client.width - vertical.thickness;
        AddFramePiece(
            game, stage, "RV", j,
            {left, k * vertical.piece, vertical.thickness, vertical.pieceLength(k, client.height)},
            verticalPicture.picture, transparency);
    }
}

void BuildCorners(Game& game, const Stage& stage) {
    struct Corner {
        const char* key;
        const char* defaultName;
        bool right;
        bool bottom;
    };
    // In the order of their places in Corners.
    static constexpr std::array<Corner, 4> CornerTable{{
        {"*upleftcorner*name*", "cornerupleft.bmp", false, false},
        {"*uprightcorner*name*", "cornerupright.bmp", true, false},
        {"*bottomleftcorner*name*", "cornerbottomleft.bmp", false, true},
        {"*bottomrightcorner*name*", "cornerbottomright.bmp", true, true},
    }};

    const std::string& file = stage.picturesFile;
    const Transparency transparency = TransparencyFlag(file, "*cornertransparent*yes#");

    // All four corners take one size, from the proportions of the last picture found.
    std::array<PictureRef, 4> pictures;
    Size natural;
    bool anyCorner = false;
    for (std::size_t k = 0; k < CornerTable.size(); ++k) {
        const BackdropPicture found =
            LoadChosenPicture(game, stage, CornerTable[k].key, CornerTable[k].defaultName);
        if (!found) continue;
        pictures[k] = found.picture;
        natural = found.natural;
        anyCorner = true;
    }
    if (!anyCorner) return;

    const Size client = game.window.clientSize();
    PlacementReader placement;
    int height = placement.SizeValue(file, "*corner", Quantity::Height, client.height);
    if (height == 0) height = natural.height;
    const int width = ProportionalLength(natural.width, natural.height, height);

    ImageSlots& corners = game.collections.Corners;
    corners.assign(CornerTable.size());
    for (std::size_t k = 0; k < CornerTable.size(); ++k) {
        if (!pictures[k]) continue;
        ImageControl& corner = SetUpBackdropImage(
            game.window.createImage(ControlName(stage, "UGOL", k)), Stretching::On, transparency);
        corners[k] = game.window.handle(corner);
        corner.setBounds({CornerTable[k].right ? client.width - width : 0,
                          CornerTable[k].bottom ? client.height - height : 0, width, height});
        corner.setPicture(pictures[k]);
    }
}

}  // namespace velmora
