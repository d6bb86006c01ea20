#pragma once
// What the command line asks of a built game, done as both programs do it: the walkthrough
// script with its expectations, then the dump.
#include "session/Options.h"
#include "session/Walkthrough.h"

namespace velmora {

// Runs options' script against target (failed expectations to standard error or the results
// file), closes the window unless the script did, and writes the dump. Returns the exit code:
// 0, 1 when a file cannot be written, 3 for a script error, 4 for a failed expectation.
int FinishInspection(const Options& options, const ScriptTarget& target);

}  // namespace velmora
