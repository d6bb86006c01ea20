// The faces of buttons: a button with a "*name*" record shows its picture and reads none of
// the caption's records; a text button reads no pressed picture and no transparency.
#include <map>

#include "authoring/CheckContext.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"
#include "scene/Buttons.h"

namespace velmora {

namespace {

// Whether a record is one that only the other kind of button reads.
bool ReadOnlyByOtherFace(const KeySpec& spec, ButtonFace face) {
    if (face == ButtonFace::Picture) return spec.area == TextButtonsArea;
    if (face == ButtonFace::Caption) return spec.area == ImageButtonsArea;
    return false;
}

std::string IgnoredBecause(ButtonFace face, int number, const std::string& file) {
    const std::string prefix = "*button" + std::to_string(number);
    const std::string button = "button " + std::to_string(number);
    if (face == ButtonFace::Picture)
        return button + " shows its picture \"" + ReadRecordValue(file, prefix + "*name*") +
               "\"; a caption and its look are read only for a button without a \"" + prefix +
               "*name*\" record";
    return button + " shows its caption \"" + ReadRecordValue(file, prefix + "*caption*") +
           "\" and is drawn pushed in while it is held; pictures and transparency are read only "
           "for a button with a \"" +
           prefix + "*name*\" record";
}

}  // namespace

void CheckButtonFaces(CheckContext& context, const CheckedFile& file) {
    std::map<int, ButtonFace> faces;
    const auto faceOf = [&](int number) {
        const auto found = faces.find(number);
        if (found != faces.end()) return found->second;
        return faces[number] = ReadButtonFace(file.path, "*button" + std::to_string(number));
    };
    for (const FoundRecord& record : file.records) {
        if (record.spec->element != "button") continue;
        const ButtonFace face = faceOf(record.number);
        if (!ReadOnlyByOtherFace(*record.spec, face)) continue;
        context.diagnostics.Report(record.place, Finding::RecordOfOtherButtonKind,
                                   "\"" + record.key + "\" is not read: " +
                                       IgnoredBecause(face, record.number, file.path));
    }
    // Switches are not kept as records: the transparency of a text button is looked up.
    for (const auto& [number, face] : faces) {
        if (face != ButtonFace::Caption) continue;
        const std::string switchKey = KeyFor("*button{N}transparent*yes# ", number);
        if (const auto place = FindSwitchPlace(file, switchKey))
            context.diagnostics.Report(*place, Finding::RecordOfOtherButtonKind,
                                       "\"" + TrimRightSpaces(switchKey) + "\" is not read: " +
                                           IgnoredBecause(face, number, file.path));
    }
}

}  // namespace velmora
