// Click scripts on the click tests' scene (support/StandardScene.h): the input's first line is
// typed into both text windows, its further lines are added to "allbuttons.txt". The scene is
// built on an offscreen window; then Enter is pressed in each field and every button is
// clicked, in order, as a player would. Commands, element references and answer checks run as
// in the game, with recording fakes for sound, video and program launches.
#include "FuzzSupport.h"
#include "interaction/ClickScript.h"
#include "platform/Files.h"
#include "scene/Builders.h"
#include "support/StandardScene.h"

namespace velmora::fuzz {
namespace {

// The scene's own button records, written with its pictures and other files once.
const std::string& SceneButtons() {
    static const std::string buttons = [] {
        testing::WriteStandardScene(Scratch(), {});
        return readWholeFile(Scratch().file("allbuttons.txt")).value_or("");
    }();
    return buttons;
}

template <class T>
std::vector<Handle<T>> Handles(const HandleSlots<T>& entries) {
    return std::vector<Handle<T>>(entries.begin(), entries.end());
}

void PlayEveryButton(FuzzGame& fx, const std::string& typed) {
    Game& game = fx.game;
    // Taken before any click: a click may end the scene, and these handles then find nothing.
    const std::vector<Handle<EditControl>> fields = Handles(game.collections.TextWindows);
    const std::vector<Handle<ImageControl>> buttons = Handles(game.collections.Buttons);
    for (const Handle<EditControl>& field : fields)
        if (EditControl* edit = field.get()) edit->setText(typed);
    for (const Handle<EditControl>& field : fields) {
        EditControl* edit = field.get();
        ImageControl* checking = edit ? ButtonCheckingField(game, *edit) : nullptr;
        if (checking) fx.window.pressButton(*checking);
    }
    for (const Handle<ImageControl>& button : buttons) {
        ImageControl* image = button.get();
        if (image && image->visible()) fx.window.pressButton(*image);
    }
    fx.window.processMessages();
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::string& sceneButtons = SceneButtons();
    const std::vector<std::string_view> parts = SplitInput(AsText(data, size), '\n', 2);
    const std::string typed(parts.front());
    Scratch().write("allbuttons.txt",
                    sceneButtons + (parts.size() > 1 ? std::string(parts[1]) : std::string()));

    FuzzGame fx(Scratch().path());
    fx.window.runHandler([&] { BuildMainScene(fx.game); });
    PlayEveryButton(fx, typed);
    return 0;
}
