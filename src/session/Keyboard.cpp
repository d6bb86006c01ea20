/*
 * Connects the play window's keyboard events to the game and switches reading aloud; the handlers
 * keep references to game and window, so both must outlive the window's calls to them.
 */
#include "session/Keyboard.h"

#include <iostream>

#include "interaction/ClickScript.h"
#include "interaction/ReadAloud.h"
#include "platform/PlayWindow.h"
#include "platform/Speech.h"
#include "scene/Game.h"

namespace velmora {

void ConnectKeyboard(Game& game, PlayWindow& window) {
    window.setOnFieldEnter([&game, &window](EditControl& field) {
        if (ImageControl* button = ButtonCheckingField(game, field)) window.pressButton(*button);
    });
    window.setOnFocusChanged([&game](Control* focused) { ReadFocusedControl(game, focused); });
}

void SwitchReadingAloud(Game& game, std::unique_ptr<SpeechOutput>& speech, bool on) {
    // The speech output is made only once and kept when reading is turned off, so a later switch
    // reuses it.
    if (on && !speech) {
        speech = createSystemSpeech();
        game.attachSpeech(*speech);
        if (!speech->available())
            std::cerr << "No speech engine is available: the game goes on without reading aloud."
                      << std::endl;
    }
    SetReadingAloud(game, on);
}

}  // namespace velmora
