#include "scene/Builders.h"

namespace velmora {

void BuildMainScene(Game& game) {
    const MainWindow::ChangeBatch batch(game.window);
    // Told the texts' lines first, the window measures them while the pictures are made.
    const std::vector<TextRecords> texts = ReadTexts(game, MainStage(game));
    ExpectTexts(game, texts);
    BuildBackPictures(game);
    BuildTextsAndLists(game, texts);
    BuildTextWindows(game);
    BuildButtons(game);
}

}  // namespace velmora
