#include "scene/Builders.h"

namespace velmora {

void BuildMainScene(Game& game) {
    const MainWindow::ChangeBatch batch(game.window);
    BuildBackPictures(game);
    BuildTextsAndLists(game);
    BuildTextWindows(game);
    BuildButtons(game);
}

}  // namespace velmora
