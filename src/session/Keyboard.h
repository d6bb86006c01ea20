#pragma once
// Keyboard play on the main window: Enter in a field presses the button that checks it, and a
// control that takes the focus is read aloud when reading aloud is on.
namespace velmora {

class Game;
class PlayWindow;

void ConnectKeyboard(Game& game, PlayWindow& window);

}  // namespace velmora
