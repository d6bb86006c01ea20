#pragma once
// Starts another program when the game closes. An executable file is started directly (no
// shell) with its folder as working folder; any other file is opened with the desktop's
// default application. Nothing the scenario writes reaches a shell command line.
#include <memory>
#include <string>

namespace velmora {

class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    // fileName has no folders; folder ends with a separator or is empty (current directory).
    virtual void launch(const std::string& fileName, const std::string& folder) = 0;
};

std::unique_ptr<ProgramLauncher> createSystemLauncher();

}  // namespace velmora
