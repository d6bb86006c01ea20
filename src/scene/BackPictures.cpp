// The root of the main scene's backdrop, the screen colour and the tiled background; the outcome
// screens' entry points to the same builders.
#include "platform/Picture.h"
#include "scenario/Convert.h"
#include "scenario/Lookup.h"
#include "scene/Backdrop.h"
#include "scene/BackdropGeometry.h"
#include "scene/BackdropSupport.h"
#include "scene/Builders.h"
#include "scene/SceneMedia.h"

namespace velmora {

void BuildBackPictures(Game& game) {
    const Stage stage = MainStage(game);
    ApplyScreenColor(game, stage.picturesFile);
    // The order of the calls is the stacking order of the layers.
    BuildTiledBackground(game, stage);
    BuildBigBackground(game, stage);
    BuildFrames(game, stage);
    BuildPictures(game, stage);
    BuildCorners(game, stage);
    BuildShapes(game, stage);
    StartSceneSound(game, stage);
    StartSceneVideo(game);
}

void ApplyScreenColor(Game& game, const std::string& file) {
    const RecordValue color = ReadRecord(file, "*screencolor*");
    if (!color.text.empty()) game.window.setColor(ColorFromRecord(color));
}

void BuildTiledBackground(Game& game, const Stage& stage) {
    const NamedPicture chosen = PictureOrDefault(game, stage.picturesFile, "*fon*name*", "fon.bmp");
    if (chosen.empty()) return;

    // Decoded once: every tile shows the same picture, and a 1 x 1 picture on a large client
    // means millions of tiles.
    const std::shared_ptr<const Picture> picture = LoadNamedPicture(game, chosen);
    const TileGrid grid = CoverWithTiles(game.window.clientSize(), picture->size());

    ImageSlots& tiles = game.collections.BackTiles;
    tiles.assign(grid.count());
    // Row by row, each below everything already on the window, the previous tiles included.
    game.window.createTiles(
        ControlStem(stage, "BP"), grid.count(), picture,
        [&grid](std::size_t i) { return grid.tileBounds(i); },
        [&](std::size_t i, ImageControl& tile) { tiles[i] = game.window.handle(tile); });
}

void BuildOutcomeTiles(Game& game) {
    BuildTiledBackground(game, OutcomeStage(game));
}

void BuildOutcomeBigBackground(Game& game) {
    BuildBigBackground(game, OutcomeStage(game));
}

void BuildOutcomeFrames(Game& game) {
    BuildFrames(game, OutcomeStage(game));
}

void BuildOutcomePictures(Game& game) {
    BuildPictures(game, OutcomeStage(game));
}

void BuildOutcomeCorners(Game& game) {
    BuildCorners(game, OutcomeStage(game));
}

}  // namespace velmora
