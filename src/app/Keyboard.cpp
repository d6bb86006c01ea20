#include "app/Keyboard.h"

#include "interaction/ClickScript.h"
#include "interaction/ReadAloud.h"
#include "platform/QtWindow.h"

namespace velmora {

void ConnectKeyboard(Game& game, QtMainWindow& window) {
    window.setOnFieldEnter([&game, &window](EditControl& field) {
        if (ImageControl* button = ButtonCheckingField(game, field)) window.pressButton(*button);
    });
    window.setOnFocusChanged([&game](Control* focused) { ReadFocusedControl(game, focused); });
}

}  // namespace velmora
