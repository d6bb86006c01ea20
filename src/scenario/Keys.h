#pragma once
// The one table of scenario keys: every record that the builders, the click scripts and the
// answer check read, with the files that hold it, the kind of value, its unit and default, how
// many elements of its kind exist and the part of the engine that reads it. The scenario check
// and the generated reference page are derived from this table, and the builders take their
// element limits from it, so none of them can drift apart.
//
// A key is written as a pattern: "{N}" stands for an element number (1 to the kind's limit)
// and "{K}" for a line number of a text or list (1 to LinesPerText).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The scenario files of a game; a key may belong to several (an outcome screen reads the same
// backdrop keys as the main scene).
enum class ScenarioFile : unsigned {
    BackPictures = 1u << 0,     // allbackpictures.txt
    BackTexts = 1u << 1,        // allbacktexts.txt
    TextWindows = 1u << 2,      // alltextwindows.txt
    Buttons = 1u << 3,          // allbuttons.txt
    OutcomePictures = 1u << 4,  // victorypictures.txt, lostpictures.txt
    OutcomeTexts = 1u << 5,     // victorytexts.txt, losttexts.txt
};

// Every scenario file with its kind, in the order the scene is built.
struct ScenarioFileName {
    std::string_view name;
    ScenarioFile file;
};
const std::vector<ScenarioFileName>& ScenarioFileNames();

enum class ValueKind {
    Picture,    // a picture file in the scenario folder
    Sound,      // a sound file in the scenario folder
    Video,      // a video file in the scenario folder
    Color,      // a colour name or a number in the form $00BBGGRR
    Division,   // "count of divisions#taken#", or "1#center#"
    Pixels,     // a whole number of pixels
    ShapeWord,  // the form of a shape
    FontName,   // the name of a font
    Text,       // text shown as written, blanks included
    Answer,     // a right answer of a text window
    Script,     // a click line: element#command^element&command+element=command~
    Switch,     // present or absent; the whole record is the key
};

// How a reader finds a key's line.
enum class KeyCase {
    Exact,  // byte for byte: "*Picture1*name*" is not "*picture1*name*"
    Any,    // in any letter case
};

// Element kinds with a number in their keys, with the largest number that is built.
struct NumberedKind {
    std::string_view word;    // "picture"
    std::string_view plural;  // "pictures"
    int mainLimit;            // on the main scene
    int outcomeLimit;         // on an outcome screen (0: the kind does not exist there)
};

inline constexpr int PictureLimit = 50;
inline constexpr int ShapeLimit = 30;
inline constexpr int TextLimit = 50;
inline constexpr int OutcomeTextLimit = 25;
inline constexpr int ListLimit = 10;
inline constexpr int TextWindowLimit = 100;
inline constexpr int ButtonLimit = 30;
inline constexpr int LinesPerText = 25;

// The areas of the keys that only one kind of button reads: a button with a "*name*" record
// shows its picture, one without shows its "*caption*".
inline constexpr std::string_view ImageButtonsArea = "image buttons";
inline constexpr std::string_view TextButtonsArea = "text buttons";

struct KeySpec {
    std::string_view pattern;  // "*picture{N}*name*"
    unsigned files;            // ScenarioFile bits
    ValueKind kind;
    KeyCase keyCase;
    std::string_view element;   // the numbered kind's word, empty for single keys
    std::string_view unit;      // "divisions of the client width", "pixels", ...
    std::string_view fallback;  // what applies when the record is absent
    std::string_view example;   // a whole record as an author writes it
    std::string_view area;      // the part of the engine that reads it
    std::string_view meaning;   // one line for the reference page
    bool repeats = false;       // several records with this key are all read
};

// The command words of click scripts.
struct ScriptCommand {
    std::string_view word;      // "visible"
    bool needsElement;          // acts on the element before its "#"
    std::string_view argument;  // what follows the word, empty for none
    std::string_view example;   // a click line
    std::string_view meaning;
};

const std::vector<KeySpec>& ScenarioKeys();
const std::vector<ScriptCommand>& ScriptCommands();
const std::vector<NumberedKind>& NumberedKinds();
const NumberedKind* FindNumberedKind(std::string_view word);

// The file kind of a scenario file's name ("victorypictures.txt"), if it is one.
std::optional<ScenarioFile> ScenarioFileOf(std::string_view fileName);

// The pattern with {N} and {K} replaced: "*picture{N}*name*", 3 gives "*picture3*name*".
std::string KeyFor(std::string_view pattern, int number, int line = 1);

}  // namespace velmora
