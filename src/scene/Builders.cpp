#include "scene/Builders.h"

namespace velmora {

void BuildMainScene(Game& game) {
    const MainWindow::ChangeBatch batch(game.window);
    // Told the lists' and texts' lines first, the window measures them while the pictures
    // are made.
    const ListsAndTexts listsAndTexts = ReadListsAndTexts(game, MainStage(game));
    ExpectListsAndTexts(game, listsAndTexts);
    BuildBackPictures(game);
    BuildTextsAndLists(game, listsAndTexts);
    BuildTextWindows(game);
    BuildButtons(game);
}

}  // namespace velmora
