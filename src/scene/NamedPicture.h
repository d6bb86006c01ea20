#pragma once
// A picture file that a scene shows, with the line that names it, so that a file that is no
// loadable picture (PictureError) is reported at the record that names it: the builders read
// the name long before, and among many other records, when they load the picture.
#include <memory>
#include <string>

#include "platform/Errors.h"
#include "scenario/Lookup.h"
#include "scene/Game.h"

namespace velmora {

class Picture;

struct NamedPicture {
    std::string name;     // the file in the game folder; empty: no picture
    ScenarioPlace place;  // its record, or the picture file itself (line 0) for a default

    bool empty() const { return name.empty(); }
};

// The picture a record names (the record's value as the name).
NamedPicture PictureNamedBy(const RecordValue& record);
// A default picture, which no record names.
NamedPicture DefaultPicture(const Game& game, const std::string& name);

// The picture decoded, or into the image; an error names the picture's place.
std::shared_ptr<const Picture> LoadNamedPicture(const Game& game, const NamedPicture& picture);
void LoadNamedPicture(const Game& game, ImageControl& image, const NamedPicture& picture);

}  // namespace velmora
