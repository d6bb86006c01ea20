#include "session/Keyboard.h"

#include "interaction/ClickScript.h"
#include "interaction/ReadAloud.h"
#include "platform/PlayWindow.h"

namespace velmora {

void ConnectKeyboard(Game& game, PlayWindow& window) {
    window.setOnFieldEnter([&game, &window](EditControl& field) {
        if (ImageControl* button = ButtonCheckingField(game, field)) window.pressButton(*button);
    });
    window.setOnFocusChanged([&game](Control* focused) { ReadFocusedControl(game, focused); });
}

}  // namespace velmora
