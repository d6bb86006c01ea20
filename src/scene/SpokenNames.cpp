/*
 * Looks up an element's spoken name and presents a control to screen readers under it or under a
 * fallback. It also cuts a picture file name down to its stem so that the stem can serve as such a
 * fallback.
 */
#include "scene/SpokenNames.h"

#include "scenario/Lookup.h"

namespace velmora {

std::string ReadSpokenName(const std::string& file, const std::string& prefix) {
    return ReadRecordValue(file, prefix + "*say*");
}

std::string PictureFileStem(const std::string& fileName) {
    const auto slash = fileName.find_last_of("\\/");
    std::string stem = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = stem.find_last_of('.');
    // The dot > 0 test keeps a name that starts with a dot, such as ".star", whole rather than
    // emptying it, and "a.b.png" loses only ".png".
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return stem;
}

void PresentElement(MainWindow& window, Control& control, ReaderRole role, const std::string& file,
                    const std::string& prefix, const std::string& fallback) {
    std::string name = ReadSpokenName(file, prefix);
    // An absent or empty say record falls back, so a say record cannot set an empty name over a
    // fallback.
    window.present(control, role, name.empty() ? fallback : std::move(name));
}

}  // namespace velmora
