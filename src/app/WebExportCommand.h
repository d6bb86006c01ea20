#pragma once
// --export-web: the game written as a web site, with a progress bar on the terminal.
#include <string>

namespace velmora {

// Exports the game played under programPath into the folder output; the web player is looked
// for beside programDir. Returns the exit code: 0 when every file went into the site as a
// browser needs it, 1 when some could not be converted or the site could not be written, 2 when
// there is no web player.
int RunWebExport(const std::string& output, const std::string& programPath,
                 const std::string& programDir);

// The folder of the web player's own files beside the program: web-player in a build folder or
// in the source tree's build-web beside it, share/velmora/web-player where the program is
// installed; empty when none holds one.
std::string FindWebPlayer(const std::string& programDir);

}  // namespace velmora
