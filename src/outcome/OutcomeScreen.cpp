#include "outcome/OutcomeScreen.h"

#include <algorithm>

#include "interaction/MediaPlayback.h"
#include "interaction/ReadAloud.h"
#include "platform/Files.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/Strings.h"
#include "scene/Backdrop.h"
#include "scene/Buttons.h"
#include "scene/SceneMedia.h"
#include "scene/Texts.h"

namespace velmora {
namespace {

bool isBusy(const Game& game, const Control& control) {
    return std::find(game.busyButtons.begin(), game.busyButtons.end(), control.id()) !=
           game.busyButtons.end();
}

// Everything of the scene goes but the measuring controls, the video window and the buttons
// whose click or release handling is still running. Those stay, hidden, and give up their
// names: a button of the new screen may need the same one.
void ClearScene(Game& game, const Handle<ImageControl>& clicked) {
    const auto keep = [&](const Control& control) {
        return &control == &game.ImageServant || &control == &game.LabelServant ||
               &control == &game.VideoWindow1 || &control == clicked.get() || isBusy(game, control);
    };
    game.window.destroyAllExcept(keep);
    for (Control* control : game.window.stackingOrder()) {
        if (control->kind() != ControlKind::Image || control == &game.ImageServant) continue;
        control->setVisible(false);
        game.window.retireName(*control);
    }
    // Entries of destroyed controls are empty handles already; the outcome builders refill
    // the collections from the start. Buttons keeps the position of a kept main-scene button.
    Collections& c = game.collections;
    c.BackTiles.clear();
    c.BigBackground = {};
    c.FramePieces.clear();
    c.Corners.clear();
    c.Pictures.clear();
    c.Shapes.clear();
    c.Lists.clear();
    c.TextLines.clear();
    c.TextIndex.clear();
    c.TextWindows.clear();
    c.OutcomeButtons.clear();
}

void BuildOutcomeScreen(Game& game) {
    const ScenarioSnapshot oneVersionOfEachFile;
    ApplyScreenColor(game, game.OutcomePicturesFile);
    BuildOutcomeTiles(game);
    BuildOutcomeBigBackground(game);
    BuildOutcomeFrames(game);
    BuildOutcomePictures(game);
    BuildOutcomeCorners(game);
    BuildOutcomeTexts(game);
    BuildOutcomeButtons(game);
    StartOutcomeSound(game);
    StartOutcomeVideo(game);
}

}  // namespace

std::string ResultFileName(const std::string& exeBaseName) {
    return ReplaceAll(".exe", "", "mark for " + exeBaseName + ".txt");
}

void ShowOutcomeScreen(Game& game, const Handle<ImageControl>& clicked) {
    StopVideo(game);
    const bool victory = game.shell.OutcomeIsVictory;
    // Written through a temporary file and renamed over the old one: a failure leaves the
    // previous mark whole, raises the input/output error and leaves the scene as it is.
    writeFileReplacing(game.shell.StartDir + ResultFileName(game.shell.ExeBaseName),
                       std::string(victory ? "5" : "2") + "\r\n");
    ReplaceSceneWithOutcome(game, clicked);
}

void ReplaceSceneWithOutcome(Game& game, const Handle<ImageControl>& clicked) {
    const bool victory = game.shell.OutcomeIsVictory;
    game.OutcomePicturesFile = game.dataFile(victory ? "victorypictures.txt" : "lostpictures.txt");
    game.OutcomeTextsFile = game.dataFile(victory ? "victorytexts.txt" : "losttexts.txt");

    // The new screen starts without a focused control, as the scene did.
    game.window.setFocus(nullptr);
    {
        const MainWindow::ChangeBatch batch(game.window);
        ClearScene(game, clicked);
        game.outcomeShown = true;
        game.VideoWindow1.setVisible(false);
        BuildOutcomeScreen(game);
    }
    ReadScene(game);
}

}  // namespace velmora
