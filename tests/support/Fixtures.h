#pragma once
// Small fixtures for tests: a temporary folder that a test fills with scenario files and
// generated pictures, removed again when the test ends.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace velmora::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path with a trailing separator, as engine text.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

    // Writes bytes as they are (scenario text is code page 1251; write "\xC0" for a capital A).
    void write(const std::string& name, const std::string& bytes) const;
    // Writes one line a record, each ended by carriage return and line feed.
    void writeLines(const std::string& name, std::initializer_list<std::string> lines) const;
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const;
    // A picture of one colour (0x00BBGGRR); the format follows the extension of name.
    void writePicture(const std::string& name, int width, int height, Color color) const;
    // A PNG picture with an alpha channel, every pixel of one colour and one alpha (255 is
    // opaque), as paint programs and ImageMagick save them.
    void writeAlphaPicture(const std::string& name, int width, int height, Color color,
                           int alpha) const;
    void makeDir(const std::string& name) const;
    // Makes name a file that exists and that this process cannot read: a file without
    // permissions, or, for a privileged process that reads any file, a link to a write-only
    // kernel setting. False when neither works.
    bool writeUnreadable(const std::string& name) const;

  private:
    std::string path_;
};

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace velmora::testing
