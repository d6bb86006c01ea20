#pragma once
// --test: runs walkthrough scripts, each in a fresh game of its own, and says which passed.
#include <string>
#include <vector>

#include "session/Options.h"

namespace velmora {

// Every *.walk file of the game folder's sub-folder "tests", in name order, as native paths
// relative to the current directory.
std::vector<std::string> DefaultWalkthroughs(const std::string& dataDir);

// Runs each script as a headless run of this program in a private temporary folder (so the
// player's mark file is never touched) with the game folder linked into it; its dump and
// screenshot steps may write only inside that folder. Prints one line
// per failed expectation or failed script, then "N passed, N failed". Returns 0 only when
// every script passed.
// Scripts named on the command line are found from launchDir, the folder the program was
// started in (the game's folder may have been entered since).
int RunWalkthroughTests(const Options& options, const std::string& programPath,
                        const std::string& launchDir);

}  // namespace velmora
