// Writes the fuzzers' dictionary to standard output, one libFuzzer entry a line, from the key
// table and the script words: every key with a few element and line numbers filled in, each
// segment of a key ("*name*"), the command words of click scripts, the words that name their
// elements, the colour names and the scenario files' names. The build writes it anew whenever
// the table changes, so it can never name keys the engine no longer reads.
#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "scenario/Convert.h"
#include "scenario/Keys.h"

namespace {

using velmora::KeyFor;

constexpr std::size_t MaxEntryBytes = 64;  // libFuzzer refuses a dictionary with longer entries

// A dictionary entry: printable ASCII as it is, every other byte, '"' and '\' escaped.
std::string Entry(const std::string& text) {
    std::string quoted = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            quoted += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            quoted += escaped;
        }
    }
    return quoted + "\"";
}

// "*picture1*name*" gives "*picture1*" and "*name*".
void AddSegments(std::set<std::string>& words, const std::string& key) {
    for (std::size_t start = key.find('*'); start != std::string::npos;) {
        const std::size_t end = key.find('*', start + 1);
        if (end == std::string::npos) break;
        if (end > start + 1) words.insert(key.substr(start, end + 1 - start));
        start = end;
    }
}

}  // namespace

int main() {
    std::set<std::string> words;
    for (const velmora::KeySpec& key : velmora::ScenarioKeys()) {
        for (const auto& [number, line] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{11, 25}}) {
            const std::string filled = KeyFor(key.pattern, number, line);
            words.insert(filled);
            AddSegments(words, filled);
        }
        words.insert(std::string(key.example));
    }
    for (const velmora::ScriptCommand& command : velmora::ScriptCommands()) {
        words.insert(std::string(command.word));
        words.insert(std::string(command.example));
    }
    for (const velmora::NumberedKind& kind : velmora::NumberedKinds()) {
        words.insert(std::string(kind.word));
        words.insert(std::string(kind.word) + "1");
    }
    // The one element word without a number, in any letter case and with any tail.
    words.insert("video");
    for (const std::string_view colour : velmora::ColorNameList()) words.insert(std::string(colour));
    for (const velmora::ScenarioFileName& file : velmora::ScenarioFileNames())
        words.insert(std::string(file.name));
    for (const std::string& word : words)
        if (word.size() <= MaxEntryBytes) std::cout << Entry(word) << "\n";
    return 0;
}
