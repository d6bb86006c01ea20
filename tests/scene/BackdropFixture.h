#pragma once
// Helpers for the backdrop tests: scenario files from a list of lines, and short looks at the
// controls a build made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Controls.h"
#include "support/SceneFixture.h"

namespace velmora::testing {

// Writes one line a record, each ended by carriage return and line feed.
inline void WriteScenario(const TempDir& dir, const std::string& name,
                          const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    dir.write(name, bytes);
}

// The bounds of the named control; fails the test when there is none.
inline Rect BoundsOf(const SceneFixture& fx, const std::string& name) {
    const Control* control = fx.control(name);
    EXPECT_NE(control, nullptr) << "no control " << name;
    return control ? control->bounds() : Rect{-1, -1, -1, -1};
}

// The file the named image shows, relative to the scenario folder.
inline std::string PictureOf(const SceneFixture& fx, const std::string& name) {
    const auto* image = fx.as<ImageControl>(name);
    EXPECT_NE(image, nullptr) << "no image " << name;
    if (!image) return {};
    const std::string& path = image->picturePath();
    const std::string& folder = fx.dir.path();
    return path.starts_with(folder) ? path.substr(folder.size()) : path;
}

// Names of the controls that the scene's builders made, bottom to top: the window's measuring
// controls and its video window are left out.
inline std::vector<std::string> StackedNames(const SceneFixture& fx) {
    std::vector<std::string> names;
    for (const Control* control : fx.window.stackingOrder()) {
        const std::string& name = control->name();
        if (name != "ImageServant" && name != "LabelServant" && name != "VideoWindow1")
            names.push_back(name);
    }
    return names;
}

}  // namespace velmora::testing

// Rect's fields in a failure message.
namespace velmora {
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Size& s, std::ostream* out) {
    *out << s.width << " x " << s.height;
}
}  // namespace velmora
