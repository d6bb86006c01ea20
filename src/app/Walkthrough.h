#pragma once
// The walkthrough script of the command-line interface: steps that drive the built scene as a
// player would (press, release, click, type, wait) and read it back (dump, screenshot).
#include <optional>
#include <string>

#include "platform/QtWindow.h"

namespace velmora {

class Game;
struct InspectionLog;

struct ScriptResult {
    bool ok = true;
    bool closed = false;  // the script closed the window itself
    std::string error;    // "script line N: reason"
};

// The key a `key` step names, in any letter case: Tab, Shift+Tab, Enter, Space, Escape, Left,
// Right, Up, Down, F2.
std::optional<Key> KeyNamed(const std::string& name);

// Runs the steps of the script file against the built scene. A step naming no control, a
// hidden control for a mouse step or a control that is no text field for "type" ends the
// script with an error.
ScriptResult RunScript(const std::string& path, Game& game, QtMainWindow& window,
                       const InspectionLog& log);

}  // namespace velmora
