#pragma once
// Starts another program when the game closes. A program that runs here is started directly
// (no shell) with its folder as working folder. A Windows program "<name>.exe" that is missing
// or cannot run here, with a scenario folder "data_<name>" beside it, is the next game of a
// chain: Velmora itself is started for it, under the name <name>, in that folder. Any other
// existing file is opened with the desktop's default application. Nothing the scenario writes
// reaches a shell command line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    // fileName has no folders; folder ends with a separator or is empty (current directory).
    // Returns why nothing could be started (UTF-8, naming the file), or the empty text when
    // something was.
    virtual std::string launch(const std::string& fileName, const std::string& folder) = 0;
};

// The program Velmora starts for the next game: its own executable, with the options that
// carry over from this run, and without the environment variables that belong to this run only.
struct SelfProgram {
    std::string executable = "/proc/self/exe";
    std::vector<std::string> arguments;
    std::vector<std::string> droppedVariables;
};

std::unique_ptr<ProgramLauncher> createSystemLauncher(SelfProgram self = {});

// The name a Windows program's game is played under: for ".../castle.exe" that cannot run here
// and has a folder "data_castle" beside it (letter case ignored), "castle". Nothing otherwise.
// programPath is engine text.
std::optional<std::string> nextGameName(const std::string& programPath);

}  // namespace velmora
