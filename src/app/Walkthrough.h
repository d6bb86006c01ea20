#pragma once
// The walkthrough script of the command-line interface: steps that drive the built scene as a
// player would (press, release, click, type, wait) and read it back (dump, screenshot).
#include <string>

namespace velmora {

class Game;
class QtMainWindow;
struct InspectionLog;

struct ScriptResult {
    bool ok = true;
    bool closed = false;  // the script closed the window itself
    std::string error;    // "script line N: reason"
};

// Runs the steps of the script file against the built scene. A step naming no control, a
// hidden control for a mouse step or a control that is no text field for "type" ends the
// script with an error.
ScriptResult RunScript(const std::string& path, Game& game, QtMainWindow& window,
                       const InspectionLog& log);

}  // namespace velmora
