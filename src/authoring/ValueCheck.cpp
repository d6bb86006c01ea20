// The values of records: numbers, division forms, colours and shape words, and the files that
// records name, which must exist and decode as the picture, sound or video they must be.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "authoring/CheckContext.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MediaProbe.h"
#include "platform/Picture.h"
#include "scenario/Convert.h"
#include "scenario/Strings.h"
#include "scene/Buttons.h"

namespace velmora {

namespace {

// The place of a record's value: the caret goes under what is wrong, not under the key.
RecordPlace ValuePlace(const FoundRecord& record) {
    // The column moves past the key. For example, key "*picture1*name*" (15 characters) at column
    // 1 puts the caret at column 16, the first character of the value.
    RecordPlace place = record.place;
    place.column += static_cast<int>(record.key.size());
    return place;
}

void Report(CheckContext& context, const FoundRecord& record, Finding finding,
            std::string message) {
    // Every finding from this file's record checks points at the value, not at the key.
    context.diagnostics.Report(ValuePlace(record), finding, std::move(message));
}

// Placement values are read with every blank removed, up to the end of the line.
std::string PlacementText(const FoundRecord& record) {
    const std::string_view line = record.place.record;
    // Columns start at 1, hence the minus 1. std::min keeps the cut inside the line. Only spaces
    // are removed: a line "*x*12 # 1 #" gives "12#1#".
    const std::size_t keyEnd =
        static_cast<std::size_t>(record.place.column - 1) + record.key.size();
    return ReplaceAll(" ", "", line.substr(std::min(keyEnd, line.size())));
}

void CheckWholeNumber(CheckContext& context, const FoundRecord& record, const std::string& text,
                      const std::string& what) {
    // Text that parses is accepted; anything else gets a BadNumber finding.
    if (ParseScenarioInt(text)) return;
    Report(
        context, record, Finding::BadNumber,
        what + " \"" + text + "\" of \"" + record.key + "\" is not a whole number; it reads as 0");
}

void CheckPixels(CheckContext& context, const FoundRecord& record) {
    // Only the text before the first "#" is the pixel value.
    CheckWholeNumber(context, record, TextBefore(PlacementText(record), "#"), "value");
}

// Worked cases: "12" has no "#" and returns; "3#center#" returns; "a#1#" reports divisions "a" as
// no number; "0#1#" reports 0 divisions; "4##" has an empty count and suggests "4#1#"; "4#x#"
// reports count "x".
void CheckDivision(CheckContext& context, const FoundRecord& record) {
    const std::string text = PlacementText(record);
    // Without any "#" the number is read again as the count ("12" is twelve twelfths); the
    // missing "#" is reported on its own.
    if (text.find('#') == std::string::npos) return;
    const std::string divisions = TextBefore(text, "#");
    const std::string afterDivisions = TextAfter(text, "#");
    // Centring is asked for whatever the numbers are, "0#center#" included.
    if (afterDivisions.starts_with("center#")) return;
    const auto parsed = ParseScenarioInt(divisions);
    if (!parsed) {
        CheckWholeNumber(context, record, divisions, "divisions");
        return;
    }
    if (*parsed == 0) {
        Report(context, record, Finding::BadDivision,
               "\"" + record.key + "\" has 0 divisions; the value in pixels is used instead");
        return;
    }
    const std::string count = TextBefore(afterDivisions, "#");
    if (count.empty()) {
        Report(context, record, Finding::BadDivision,
               "\"" + record.key +
                   "\" needs the number of divisions taken after the first \"#\", "
                   "such as " +
                   divisions + "#1#");
        return;
    }
    CheckWholeNumber(context, record, count, "count");
}

void CheckColor(CheckContext& context, const FoundRecord& record) {
    // An empty value is not checked.
    const std::string text = TrimSpaces(record.value);
    if (text.empty()) return;
    try {
        ColorFromText(text);
    } catch (const ConversionError& error) {
        std::string message = "colour of \"" + record.key + "\": " + error.what();
        std::vector<std::string> names;
        for (const std::string_view name : ColorNameList()) names.emplace_back(name);
        // Before a spelling guess, "cl" plus the written text is compared with every colour name
        // in any case. For example, "navy" finds "clNavy" if ColorNameList holds it. Otherwise the
        // closest name is tried, and otherwise a generic hint is given.
        const std::string lower = LowerAscii("cl" + text);
        const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
            return LowerAscii(name) == lower;
        });
        const auto closest =
            named != names.end() ? std::optional(*named) : ClosestMatch(text, names);
        if (closest)
            message += "; did you mean \"" + *closest + "\"?";
        else
            message += "; write a name such as clNavy or a number such as $00FF00";
        Report(context, record, Finding::BadColor, message);
    }
}

void CheckShapeWord(CheckContext& context, const FoundRecord& record) {
    static const std::vector<std::string> words = {
        "circle", "ellipse", "square", "rectangle", "roundrect", "roundrectangle", "roundsquare"};
    // The word is lowered and trimmed, so "Circle " passes. An empty value is not reported.
    const std::string word = TrimSpaces(LowerAscii(record.value));
    if (word.empty() || std::find(words.begin(), words.end(), word) != words.end()) return;
    std::string message = "unknown form \"" + word + "\"; a circle is drawn";
    if (const auto closest = ClosestMatch(word, words))
        message += "; did you mean \"" + *closest + "\"?";
    Report(context, record, Finding::UnknownShape, message);
}

// The names of the files in the scenario folder, as engine text.
std::vector<std::string> FolderNames(const CheckContext& context) {
    // If the folder cannot be read, the error code is set, the loop yields nothing, and the list
    // is empty. Names are converted from UTF-8 to cp1251 so they compare with scenario text.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(nativePath(context.dataDir), error)) {
        names.push_back(utf8ToCp1251(entry.path().filename().string()));
    }
    return names;
}

// Cuts at the last dot, so "a.b.png" gives "a.b". A name without a dot is kept whole.
std::string Stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

// A folder name that differs in letter case, or in the extension, or by a slip of the keys.
std::optional<std::string> SimilarName(const CheckContext& context, const std::string& name) {
    // Three tiers, in order: the same name ignoring ASCII and Cyrillic case; the same stem
    // ignoring ASCII case, which means another extension; and the closest name. The folder is read
    // anew on each call. The result may equal `name`, which CheckFileExists filters out.
    const std::vector<std::string> names = FolderNames(context);
    const std::string lower = LowerCyrillic(LowerAscii(name));
    for (const std::string& candidate : names) {
        if (LowerCyrillic(LowerAscii(candidate)) == lower) return candidate;
    }
    for (const std::string& candidate : names) {
        if (LowerAscii(Stem(candidate)) == LowerAscii(Stem(name))) return candidate;
    }
    return ClosestMatch(name, names);
}

// What a picture file holds, by its first bytes, when that is not what its extension says.
std::string ActualPictureKind(const std::string& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) return {};
    // Only the first 12 bytes are looked at. An unreadable file gives an empty kind.
    const std::string head = bytes->substr(0, 12);
    if (head.starts_with("\x89PNG")) return "png";
    if (head.starts_with("\xFF\xD8\xFF")) return "jpg";
    if (head.starts_with("GIF8")) return "gif";
    if (head.starts_with("BM")) return "bmp";
    if (head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") return "webp";
    return {};
}

// For these three patterns a missing file gets MissingFile. For every other picture, sound or
// video record, CheckNamedFiles uses IgnoredMissingFile.
bool EngineReportsMissing(const FoundRecord& record) {
    const std::string_view pattern = record.spec->pattern;
    return pattern == "*picture{N}*name*" || pattern == "*button{N}*name*" || pattern == "*video*";
}

// A failed load gives an UndecodableFile finding. When the first bytes show another format than
// the extension, a new name is suggested. For example, "door.png" holding JPEG bytes gets
// "door.jpg".
void CheckPictureDecodes(CheckContext& context, const RecordPlace& place, const std::string& name) {
    const std::string path = context.DataFile(name);
    try {
        pictureLoader().load(path);
    } catch (const EngineError& error) {
        std::string message = "picture \"" + name + "\" cannot be shown: " + error.what();
        const std::string actual = ActualPictureKind(path);
        if (!actual.empty() && LowerAscii(name.substr(name.rfind('.') + 1)) != actual)
            message += "; the file holds a " + LowerAscii(actual) + " picture, so name it \"" +
                       Stem(name) + "." + actual + "\"";
        context.diagnostics.Report(place, Finding::UndecodableFile, message);
    }
}

void CheckMediaDecodes(CheckContext& context, const RecordPlace& place, const std::string& name,
                       MediaUse use) {
    // An empty problem text means the file plays for this use.
    const std::string problem = MediaProblem(context.DataFile(name), use);
    if (problem.empty()) return;
    const bool sound = use == MediaUse::Sound;
    context.diagnostics.Report(
        place, sound ? Finding::UnplayableSound : Finding::UndecodableFile,
        std::string(sound ? "sound" : "video") + " \"" + name + "\" cannot be played: " + problem);
}

// The switch that has a picture record's bottom-left colour left out, or empty when the
// picture has none. A text button shows none of its pictures (VC109 says so).
std::string TransparencySwitchOf(const CheckedFile& file, const FoundRecord& record) {
    // The {N} of each key is filled with the record's number. Picture and button switch keys end
    // with a blank, which is trimmed in the message. All frames share one switch, and all corners
    // share another.
    const std::string_view pattern = record.spec->pattern;
    if (pattern == "*picture{N}*name*")
        return KeyFor("*picture{N}transparent*yes# ", record.number);
    if (pattern == "*button{N}*name*" || pattern == "*button{N}*pressedname*") {
        const std::string prefix = KeyFor("*button{N}", record.number);
        if (ReadButtonFace(file.path, prefix) != ButtonFace::Picture) return {};
        return KeyFor("*button{N}transparent*yes# ", record.number);
    }
    if (pattern == "*framehoriz*name*" || pattern == "*framevert*name*")
        return "*frametransparent*yes#";
    if (pattern.ends_with("corner*name*")) return "*cornertransparent*yes#";
    return {};
}

// A picture with an alpha channel of its own is drawn by it: the transparency switch leaves
// out no bottom-left colour there. Most paint programs and ImageMagick write PNGs with an
// alpha channel, often one that keeps every pixel opaque, so the author sees a box around it.
void CheckTransparencySwitch(CheckContext& context, const CheckedFile& file,
                             const FoundRecord& record) {
    // The check stops when there is no switch for this record, the name is empty, the switch is
    // not written in the file, the picture does not load, or the picture has no alpha channel.
    // Only then does it report, at the switch's own place rather than at the picture record.
    const std::string switchKey = TransparencySwitchOf(file, record);
    const std::string name = TrimSpaces(record.value);
    if (switchKey.empty() || name.empty()) return;
    const std::optional<RecordPlace> place = FindSwitchPlace(file, switchKey);
    if (!place) return;
    std::shared_ptr<const Picture> picture;
    try {
        picture = pictureLoader().load(context.DataFile(name));
    } catch (const EngineError&) {
        return;  // reported as a missing or undecodable file
    }
    if (!picture->hasAlpha()) return;
    const std::string switchText = "\"" + TrimRightSpaces(switchKey) + "\"";
    const std::string message =
        picture->hasTransparentPixels()
            ? switchText + " changes nothing: picture \"" + name +
                  "\" has its own alpha channel, which alone decides what shows through; "
                  "delete the switch"
            : "picture \"" + name + "\" has its own alpha channel and it keeps every pixel " +
                  "opaque, so " + switchText +
                  " leaves out nothing and its background shows; make the background "
                  "transparent in the paint program, or take the alpha channel out (convert " +
                  name + " -alpha off " + name + ") so that its bottom-left colour is left out";
    context.diagnostics.Report(*place, Finding::TransparentWithAlpha, message);
}

}  // namespace

void CheckFileExists(CheckContext& context, const RecordPlace& place, const std::string& name,
                     const std::string& what, Finding finding) {
    // An existing file gives no finding. A path that names something else, as notAFileKind tells,
    // is reported as such. Otherwise the finding says the file does not exist, with a suggestion
    // only when a different similar name was found.
    if (fileExists(context.DataFile(name))) return;
    const std::string notAFile = notAFileKind(context.DataFile(name));
    if (!notAFile.empty()) {
        context.diagnostics.Report(place, finding,
                                   what + " \"" + name + "\" is " + notAFile +
                                       " in the game folder, not a file the game can read");
        return;
    }
    std::string message = what + " \"" + name + "\" does not exist in the game folder";
    const auto similar = SimilarName(context, name);
    if (similar && *similar != name) message += "; did you mean \"" + *similar + "\"?";
    context.diagnostics.Report(place, finding, message);
}

void CheckNamedFile(CheckContext& context, const RecordPlace& place, const std::string& name,
                    ValueKind kind, Finding whenMissing) {
    // An empty name is not checked. Any kind other than picture or sound is named "video" in
    // messages.
    if (name.empty()) return;
    const char* what = kind == ValueKind::Picture ? "picture"
                       : kind == ValueKind::Sound ? "sound"
                                                  : "video";
    // Decoding is checked only for files that exist, so one record gets either a missing-file
    // finding or a decode finding, never both.
    if (!fileExists(context.DataFile(name))) {
        CheckFileExists(context, place, name, what, whenMissing);
        return;
    }
    if (kind == ValueKind::Picture) CheckPictureDecodes(context, place, name);
    if (kind == ValueKind::Sound) CheckMediaDecodes(context, place, name, MediaUse::Sound);
    if (kind == ValueKind::Video) CheckMediaDecodes(context, place, name, MediaUse::Video);
}

void CheckValues(CheckContext& context, const CheckedFile& file) {
    for (const FoundRecord& record : file.records) {
        // Only these four kinds are checked here; file names are left to CheckNamedFiles.
        switch (record.spec->kind) {
            case ValueKind::Color:
                CheckColor(context, record);
                break;
            case ValueKind::Division:
                CheckDivision(context, record);
                break;
            case ValueKind::Pixels:
                CheckPixels(context, record);
                break;
            case ValueKind::ShapeWord:
                CheckShapeWord(context, record);
                break;
            default:
                break;
        }
    }
}

void CheckNamedFiles(CheckContext& context, const CheckedFile& file) {
    for (const FoundRecord& record : file.records) {
        const ValueKind kind = record.spec->kind;
        if (kind == ValueKind::Picture || kind == ValueKind::Sound || kind == ValueKind::Video)
            CheckNamedFile(
                context, ValuePlace(record), TrimSpaces(record.value), kind,
                EngineReportsMissing(record) ? Finding::MissingFile : Finding::IgnoredMissingFile);
        // This runs for every picture record, even one whose file is missing;
        // CheckTransparencySwitch returns when the picture cannot be loaded.
        if (kind == ValueKind::Picture) CheckTransparencySwitch(context, file, record);
    }
}

}  // namespace velmora
