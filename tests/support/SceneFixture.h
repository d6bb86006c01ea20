#pragma once
// A game on a real (offscreen) main window with a fixed client and screen size, a scenario
// folder in a temporary directory, and recording services.
#include <string>
#include <vector>

#include "desktop/QtWindow.h"
#include "scene/Game.h"
#include "support/Fakes.h"
#include "support/Fixtures.h"

namespace velmora::testing {

class SceneFixture {
  public:
    explicit SceneFixture(Size client = {1024, 740}, Size screen = {1280, 1024});

    // Runs a build or a handler as the window would: an error ends it and is recorded.
    template <class F>
    void run(F&& handler) {
        window.runHandler(std::forward<F>(handler));
    }

    // The control of that name, or null.
    Control* control(const std::string& name) const { return window.find(name); }
    template <class T>
    T* as(const std::string& name) const {
        return dynamic_cast<T*>(window.find(name));
    }
    // Names of a collection's entries; "" for an empty position.
    template <class T>
    static std::vector<std::string> names(const HandleSlots<T>& entries) {
        std::vector<std::string> result;
        for (const auto& entry : entries) result.push_back(entry ? entry->name() : "");
        return result;
    }

    TempDir dir;
    QtMainWindow window;
    FakeReporter reporter;
    FakeLauncher launcher;
    FakeMedia media;
    Game game;
    std::vector<std::string> errors;
};

}  // namespace velmora::testing
