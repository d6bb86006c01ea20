#pragma once
// The walkthrough script of the command-line interface: steps that drive the built scene as a
// player would (press, release, click, type, key, wait), read it back (dump, screenshot) and
// say what it must show (expect).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlayWindow.h"

namespace velmora {

class Game;
struct InspectionLog;

struct ScriptResult {
    bool ok = true;
    bool closed = false;  // the script closed the window itself
    std::string error;    // "script line N: reason"
    // One line per failed expectation: "FILE:LINE: expected ..., found ...". A failed
    // expectation does not stop the script.
    std::vector<std::string> failures;
};

// What a script drives. The game may be rebuilt from scratch during a "wait" step (reload on
// save), so the runner asks for it anew after each wait.
struct ScriptTarget {
    std::function<Game&()> game;
    PlayWindow& window;
    const InspectionLog& log;
    // Called with true when a wait step begins and false when it ends: a pending reload may
    // happen only in between.
    std::function<void(bool)> waiting = [](bool) {};
    // When set, dump and screenshot steps may write only inside this folder: a script that came
    // with a game must not reach the files of whoever runs it.
    std::optional<std::string> writableFolder = std::nullopt;
};

// Why a script may not write file when it may write only inside folder: an absolute path, a
// "..", a link on the way out of the folder or a link at the file itself. Empty when the file
// lies inside; "-" (standard output) is always allowed. Relative names are taken from the
// current directory.
std::string WriteOutsideFolder(const std::string& file, const std::string& folder);

// The key a `key` step names, in any letter case: Tab, Shift+Tab, Enter, Space, Escape, Left,
// Right, Up, Down, F2.
std::optional<Key> KeyNamed(const std::string& name);

// Runs the steps of the script file against the built scene. A step naming no control, a
// hidden control for a mouse step or a control that is no text field for "type" ends the
// script with an error.
ScriptResult RunScript(const std::string& path, const ScriptTarget& target);

}  // namespace velmora
