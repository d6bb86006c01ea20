#pragma once
// Keyboard play on the main window: Enter in a field presses the button that checks it, and a
// control that takes the focus is read aloud when reading aloud is on.
#include <memory>

namespace velmora {

class Game;
class PlayWindow;
class SpeechOutput;

void ConnectKeyboard(Game& game, PlayWindow& window);

// Reading aloud on or off (F2, --speak). The system's speech service starts the first time it is
// needed; without a working one the game goes on silently, which standard error hears once, and
// F2 still switches the reading on and off.
void SwitchReadingAloud(Game& game, std::unique_ptr<SpeechOutput>& speech, bool on);

}  // namespace velmora
