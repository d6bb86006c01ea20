/*
 * Supplies the pieces the backdrop builders share: control names formed from the stage's name
 * prefix, the image setup every backdrop picture gets, and the choice of a layer's picture file
 * with a fallback to a default.
 */
#include "scene/BackdropSupport.h"

#include "platform/Files.h"
#include "scenario/Lookup.h"

namespace velmora {

std::string ControlStem(const Stage& stage, const char* prefix) {
    return stage.namePrefix + prefix;
}

std::string ControlName(const Stage& stage, const char* prefix, std::size_t number) {
    return ControlStem(stage, prefix) + std::to_string(number);
}

ImageControl& SetUpBackdropImage(ImageControl& image, Stretching stretching,
                                 Transparency transparency) {
    image.setStretch(stretching == Stretching::On);
    image.setAutoSize(false);
    // An opaque request leaves the image's transparency as it was; only a transparent one changes
    // it.
    if (transparency == Transparency::Transparent) image.setTransparent(true);
    return image;
}

NamedPicture PictureOrDefault(const Game& game, const std::string& scenarioFile,
                              const std::string& key, const std::string& defaultName) {
    const RecordValue named = ReadRecord(scenarioFile, key);
    // A record naming a missing file falls through to the default, as an absent record does.
    if (!named.text.empty() && fileExists(game.dataFile(named.text))) return PictureNamedBy(named);
    return fileExists(game.dataFile(defaultName)) ? DefaultPicture(game, defaultName)
                                                  : NamedPicture{};
}

Transparency TransparencyFlag(const std::string& scenarioFile, const std::string& key) {
    // One matching line, in any letter case, is enough.
    return CountLinesNoCase(scenarioFile, key) > 0 ? Transparency::Transparent
                                                   : Transparency::Opaque;
}

}  // namespace velmora
