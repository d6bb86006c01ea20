#include "scene/Builders.h"

namespace velmora {

void BuildMainScene(Game& game) {
    BuildBackPictures(game);
    BuildTextsAndLists(game);
    BuildTextWindows(game);
    BuildButtons(game);
}

}  // namespace velmora
