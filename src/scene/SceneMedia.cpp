#include "scene/SceneMedia.h"

#include <cstdint>

#include "interaction/MediaPlayback.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Reporting.h"
#include "scenario/Lookup.h"
#include "scene/Placement.h"

namespace velmora {
namespace {

const std::string kVideoWindow = "*videoscreen";

bool videoHeldBack(const std::string& file) {
    return CountLinesNoCase(file, "*videoscreenvisible*no#") != 0;
}

// One side of the main scene's video window: the value in divisions, else in pixels, else the
// fallback, each tested for 0 in the window itself.
int sizeWithDefault(PlacementReader& placement, const std::string& file, Quantity quantity,
                    int reference, int fallback) {
    int value = placement.DivisionValue(file, DivisionKey(kVideoWindow, quantity), reference);
    if (value == 0) value = placement.PixelValue(file, PixelKey(kVideoWindow, quantity));
    return value == 0 ? fallback : value;
}

// A position: the value in divisions (or centred when it asks), else in pixels, else centred.
// A window cannot be placed at 0 on the main scene: 0 always means "centre it".
int positionWithDefault(PlacementReader& placement, const std::string& file, Quantity quantity,
                        int reference, int size) {
    // In 64 bits: a size read from the records may be as far from the reference as an int
    // allows, and its half difference always fits an int again.
    const int centre = static_cast<int>((static_cast<std::int64_t>(reference) - size) / 2);
    int value = placement.DivisionValue(file, DivisionKey(kVideoWindow, quantity), reference);
    if (placement.CenterRequested) value = centre;
    if (value == 0) value = placement.PixelValue(file, PixelKey(kVideoWindow, quantity));
    return value == 0 ? centre : value;
}

}  // namespace

void StartSceneSound(Game& game, const Stage& stage) {
    if (!fileExists(stage.picturesFile)) return;
    const std::string name = ReadRecordValue(stage.picturesFile, "*sound*");
    if (!name.empty() && fileExists(game.dataFile(name))) PlayAudio(game, game.dataFile(name));
}

void StartOutcomeSound(Game& game) {
    StartSceneSound(game, OutcomeStage(game));
}

void StartSceneVideo(Game& game) {
    const std::string file = game.dataFile("allbackpictures.txt");
    if (!fileExists(file)) return;
    const RecordValue video = ReadRecord(file, "*video*");
    const std::string& name = video.text;
    if (!name.empty() && !fileExists(game.dataFile(name)))
        game.reporter.ReportMissingFile(name, Severity::NotFatal);

    const Size client = game.window.clientSize();
    VideoControl& window = game.VideoWindow1;
    PlacementReader placement;
    // The main scene's video window takes its height in divisions of the client width.
    window.setWidth(
        sizeWithDefault(placement, file, Quantity::Width, client.width, client.width / 4));
    window.setHeight(
        sizeWithDefault(placement, file, Quantity::Height, client.width, client.height / 4));
    window.setTop(
        positionWithDefault(placement, file, Quantity::Top, client.height, window.bounds().height));
    window.setLeft(
        positionWithDefault(placement, file, Quantity::Left, client.width, window.bounds().width));
    const bool hold = videoHeldBack(file);
    if (name.empty()) return;
    game.VideoFileName = game.dataFile(name);
    // A video that cannot be played names its record.
    if (fileExists(game.VideoFileName) && !hold) AtPlace(video.line, [&] { PlayVideo(game); });
}

void StartOutcomeVideo(Game& game) {
    const std::string& file = game.OutcomePicturesFile;
    if (!fileExists(file)) return;
    const RecordValue video = ReadRecord(file, "*video*");
    const std::string& name = video.text;
    if (!fileExists(game.dataFile(name))) {
        if (!name.empty()) game.reporter.ReportMissingFile(name, Severity::NotFatal);
        return;
    }
    const Size client = game.window.clientSize();
    VideoControl& window = game.VideoWindow1;
    PlacementReader placement;
    const int width = placement.SizeValue(file, kVideoWindow, Quantity::Width, client.width);
    const int height = placement.SizeValue(file, kVideoWindow, Quantity::Height, client.height);
    const int top =
        placement.PositionValue(file, kVideoWindow, Quantity::Top, client.height, height);
    const int left =
        placement.PositionValue(file, kVideoWindow, Quantity::Left, client.width, width);
    window.setBounds({left, top, width, height});
    const bool hidden = videoHeldBack(file);
    game.VideoFileName = game.dataFile(name);
    if (!hidden) AtPlace(video.line, [&] { PlayVideo(game); });
}

}  // namespace velmora
