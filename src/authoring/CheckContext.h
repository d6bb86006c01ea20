#pragma once
// What the parts of the scenario check share: the game folder, each scenario file's bytes and
// lines, the records found in them and the list the findings go to. For the check's own
// sources only.
#include <optional>
#include <string>
#include <vector>

#include "authoring/Diagnostics.h"
#include "scenario/Keys.h"

namespace velmora {

// One record found in a scenario line: a key of the table, its numbers and its value.
struct FoundRecord {
    const KeySpec* spec = nullptr;
    int number = 0;       // {N}, 0 for single keys
    int lineNumber = 0;   // {K} of texts and lists
    std::string key;      // the key as written in the line
    std::string value;    // the text after the key up to "#" (or the line's end), untrimmed
    bool closed = false;  // a "#" follows the key
    RecordPlace place;
};

struct CheckedFile {
    std::string name;  // "allbuttons.txt"
    std::string path;  // the engine path
    ScenarioFile kind;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<FoundRecord> records;

    bool isOutcome() const {
        return kind == ScenarioFile::OutcomePictures || kind == ScenarioFile::OutcomeTexts;
    }
};

struct CheckContext {
    std::string dataDir;   // the scenario folder, with a trailing separator
    std::string startDir;  // its parent, where the program runs, with a trailing separator
    std::vector<CheckedFile> files;  // those that exist, in the order of ScenarioFileNames
    DiagnosticList& diagnostics;

    const CheckedFile* File(std::string_view name) const;
    std::string DataFile(const std::string& name) const { return dataDir + name; }
};

// The place of a record in a line, as a diagnostic names it.
RecordPlace PlaceIn(const CheckedFile& file, std::size_t lineIndex, std::size_t column);
// Where the engine finds a switch ("*picture3transparent*yes# "): the first line that holds it,
// in any letter case; nothing when no line does.
std::optional<RecordPlace> FindSwitchPlace(const CheckedFile& file, const std::string& switchKey);

// The parts of the check, in the order they run.
// Reports the encoding problems of the file's bytes as written.
void CheckEncoding(CheckContext& context, const CheckedFile& file);
// Reports each character of a UTF-8 file that reads as "?"; the file's lines must be those the
// engine reads.
void CheckUnmappableCharacters(CheckContext& context, const CheckedFile& file);
void FindRecords(CheckContext& context, CheckedFile& file);
void CheckValues(CheckContext& context, const CheckedFile& file);
void CheckNamedFiles(CheckContext& context, const CheckedFile& file);
void CheckScripts(CheckContext& context, const CheckedFile& file);
// Records that the kind of their button does not read: a caption's on a button with a picture,
// a pressed picture's or transparency's on a text button.
void CheckButtonFaces(CheckContext& context, const CheckedFile& file);
void CheckAnswers(CheckContext& context);

// Reports a file named by a record or a command that is not in the game folder, with a
// "did you mean" from the folder's names.
void CheckFileExists(CheckContext& context, const RecordPlace& place, const std::string& name,
                     const std::string& what, Finding finding);
// Checks that a named picture, sound or video exists and decodes.
void CheckNamedFile(CheckContext& context, const RecordPlace& place, const std::string& name,
                    ValueKind kind, Finding whenMissing);

// The closest of candidates to word, when one is clearly closest; else nothing.
std::optional<std::string> ClosestMatch(const std::string& word,
                                        const std::vector<std::string>& candidates);

}  // namespace velmora
