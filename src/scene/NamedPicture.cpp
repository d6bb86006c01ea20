/*
 * Ties each picture name to the record that names it and loads it inside AtPlace, so a failed load
 * is reported at that place.
 */
#include "scene/NamedPicture.h"

#include "platform/Picture.h"

namespace velmora {

NamedPicture PictureNamedBy(const RecordValue& record) {
    // No text or no line gives the empty picture, which builders skip.
    if (record.text.empty() || !record.line) return {};
    return {record.text, *record.line};
}

NamedPicture DefaultPicture(const Game& game, const std::string& name) {
    return {name, {game.dataFile(name), 0, ""}};
}

std::shared_ptr<const Picture> LoadNamedPicture(const Game& game, const NamedPicture& picture) {
    return AtPlace(picture.place,
                   [&] { return pictureLoader().load(game.dataFile(picture.name)); });
}

void LoadNamedPicture(const Game& game, ImageControl& image, const NamedPicture& picture) {
    AtPlace(picture.place, [&] { image.loadPicture(game.dataFile(picture.name)); });
}

}  // namespace velmora
