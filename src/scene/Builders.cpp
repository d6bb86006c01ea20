#include "scene/Builders.h"

#include <optional>

#include "platform/Errors.h"
#include "scenario/ScenarioFiles.h"

namespace velmora {

namespace {

// The lists and texts, read and announced before the pictures are made, so the window measures
// their lines meanwhile. None when the texts file cannot be read: that is reported where the
// texts are built, after the pictures, as it always was.
std::optional<ListsAndTexts> ReadAndExpectListsAndTexts(Game& game) {
    try {
        ListsAndTexts read = ReadListsAndTexts(game, MainStage(game));
        ExpectListsAndTexts(game, read);
        return read;
    } catch (const InOutError&) {
        return std::nullopt;
    }
}

}  // namespace

void BuildMainScene(Game& game) {
    const ScenarioSnapshot oneVersionOfEachFile;
    const MainWindow::ChangeBatch batch(game.window);
    const std::optional<ListsAndTexts> listsAndTexts = ReadAndExpectListsAndTexts(game);
    BuildBackPictures(game);
    if (listsAndTexts)
        BuildTextsAndLists(game, *listsAndTexts);
    else
        BuildTextsAndLists(game);
    BuildTextWindows(game);
    BuildButtons(game);
}

}  // namespace velmora
