#include "session/SceneRelayout.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "interaction/MediaPlayback.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Media.h"
#include "platform/Reporting.h"
#include "scene/BackdropSupport.h"
#include "scene/Builders.h"

namespace velmora {
namespace {

// The window a screen is built on to learn its layout: the shown window's sizes and text
// measures; it shows nothing.
class LayoutWindow : public MainWindow {
  public:
    explicit LayoutWindow(const MainWindow& shown) : shown_(shown) {}

    Size clientSize() const override { return shown_.clientSize(); }
    Size screenSize() const override { return shown_.screenSize(); }
    Size measureText(const Font& font, const std::string& text, int wrapWidth) const override {
        return shown_.measureText(font, text, wrapWidth);
    }
    void expectTexts(const Font& font, int wrapWidth,
                     const std::vector<std::string>& texts) const override {
        shown_.expectTexts(font, wrapWidth, texts);
    }
    void processMessages() override {}
    void sleep(int /*milliseconds*/) override {}
    void close() override {}

  private:
    const MainWindow& shown_;
};

// The player heard of the missing files when the screen was first built.
class SilentReporter : public Reporter {
  public:
    void ReportMissingFile(const std::string& /*path*/, Severity /*severity*/) override {}
};

class SilentAudio : public AudioOutput {
  public:
    void play(const std::string& /*enginePath*/) override {}
    bool playing() const override { return false; }
};

// Opens every video at the size of the one the shown game opened last, so a video the build
// starts completes its window as it did there.
class SilentVideo : public VideoPlayer {
  public:
    explicit SilentVideo(Size natural) : natural_(natural) {}
    Size open(const std::string& /*enginePath*/) override { return natural_; }
    void run() override {}
    void stop() override {}
    bool playing() const override { return false; }
    std::string fileName() const override { return {}; }

  private:
    Size natural_;
};

class SilentMedia : public MediaSystem {
  public:
    explicit SilentMedia(Size videoSize) : video_(videoSize) {}
    AudioOutput& audio() override { return audio_; }
    VideoPlayer& video() override { return video_; }

  private:
    SilentAudio audio_;
    SilentVideo video_;
};

// The layout's font with the colour shown: a click script may have changed the colour.
Font WithColorOf(Font laidOut, const Font& shown) {
    laidOut.color = shown.color;
    return laidOut;
}

template <class WithFont>
void TakeFont(WithFont& shown, const Font& laidOut) {
    const Font font = WithColorOf(laidOut, shown.font());
    if (!(font == shown.font())) shown.setFont(font);
}

// What of a control follows the client and screen size: its bounds, and the sizes of its
// font, caption and pen (they follow the screen's height).
void TakeLayout(Control& shown, const Control& laidOut) {
    switch (shown.kind()) {
        case ControlKind::Label:
            // Before the bounds: a label sized to its caption measures it again with the font.
            TakeFont(static_cast<LabelControl&>(shown),
                     static_cast<const LabelControl&>(laidOut).font());
            break;
        case ControlKind::List: {
            auto& list = static_cast<ListControl&>(shown);
            const auto& model = static_cast<const ListControl&>(laidOut);
            TakeFont(list, model.font());
            list.setScrollWidth(model.scrollWidth());
            break;
        }
        case ControlKind::Edit:
            TakeFont(static_cast<EditControl&>(shown),
                     static_cast<const EditControl&>(laidOut).font());
            break;
        case ControlKind::Shape:
            static_cast<ShapeControl&>(shown).setPenWidth(
                static_cast<const ShapeControl&>(laidOut).penWidth());
            break;
        case ControlKind::Image: {
            auto& image = static_cast<ImageControl&>(shown);
            const ButtonCaption* model = static_cast<const ImageControl&>(laidOut).caption();
            if (!model || !image.caption()) break;
            ButtonCaption caption = *image.caption();
            caption.font = WithColorOf(model->font, caption.font);
            if (!(caption == *image.caption())) image.setCaption(caption);
            break;
        }
        case ControlKind::Video:
            break;
    }
    shown.setBounds(laidOut.bounds());
}

bool IsOwnControl(const Game& game, const Control& control) {
    return &control == &game.ImageServant || &control == &game.LabelServant ||
           &control == &game.VideoWindow1;
}

void TakeLayouts(Game& game, const Game& layout) {
    for (const Control* laidOut : layout.window.stackingOrder()) {
        if (IsOwnControl(layout, *laidOut)) continue;
        Control* shown = game.window.find(laidOut->name());
        if (shown && shown->kind() == laidOut->kind()) TakeLayout(*shown, *laidOut);
    }
}

void DestroyAll(Game& game, const ImageSlots& images) {
    for (const Handle<ImageControl>& image : images)
        if (ImageControl* control = image.get()) game.window.destroy(*control);
}

// The controls a build stacks between the tiles and the frame pieces, bottom to top: the
// measuring controls and what an outcome screen keeps of the scene before it (neither has a
// namesake in the layout), and the big background.
std::vector<Control*> ControlsUnderFrames(const Game& game, const Game& layout) {
    std::unordered_set<ControlId> frames;
    for (const Handle<ImageControl>& piece : game.collections.FramePieces)
        if (piece) frames.insert(piece.id());
    const Control* background = game.collections.BigBackground.get();
    std::vector<Control*> under;
    // The tiles lie under everything.
    std::size_t tiles = game.collections.BackTiles.size();
    for (std::size_t at = 0; at < game.window.drawnCount(); ++at) {
        Control* control = game.window.drawnAt(at);
        if (!control || frames.contains(control->id())) continue;
        if (tiles > 0) {
            --tiles;
            continue;
        }
        const bool namesake = !IsOwnControl(game, *control) && layout.window.find(control->name());
        if (control != background && namesake) break;
        under.push_back(control);
    }
    return under;
}

// The frame pieces of the layout, made anew in their layer; the tiles must then be made anew
// too, to go under them.
void RemakeFramePieces(Game& game, const Game& layout) {
    const std::vector<Control*> under = ControlsUnderFrames(game, layout);
    ImageSlots& pieces = game.collections.FramePieces;
    DestroyAll(game, pieces);
    const ImageSlots& models = layout.collections.FramePieces;
    pieces.assign(models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        const ImageControl* model = models[i].get();
        if (!model) continue;
        ImageControl& piece = game.window.createImage(model->name());
        piece.setAutoSize(false);
        piece.setStretch(model->stretch());
        piece.setTransparent(model->transparent());
        piece.setBounds(model->bounds());
        piece.setPicture(model->picture());
        pieces[i] = game.window.handle(piece);
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        if (ImageControl* control = (*piece).get()) game.window.sendToBack(*control);
    for (auto control = under.rbegin(); control != under.rend(); ++control)
        game.window.sendToBack(**control);
}

// The tiles of the layout, made anew under everything.
void RemakeTiles(Game& game, const Game& layout) {
    ImageSlots& tiles = game.collections.BackTiles;
    DestroyAll(game, tiles);
    const ImageSlots& models = layout.collections.BackTiles;
    tiles.assign(models.size());
    if (models.empty()) return;
    const Stage stage = game.outcomeShown ? OutcomeStage(game) : MainStage(game);
    game.window.createTiles(
        ControlStem(stage, "BP"), models.size(), models[0]->picture(),
        [&models](std::size_t i) { return models[i]->bounds(); },
        [&](std::size_t i, ImageControl& tile) { tiles[i] = game.window.handle(tile); });
}

// Tiles and frame pieces are as many as the size asks for; when their number is the same, they
// take their new places by name as every other control does.
void RemakeBackdropPieces(Game& game, const Game& layout) {
    const Collections& have = game.collections;
    const Collections& want = layout.collections;
    const bool frames = have.FramePieces.size() != want.FramePieces.size();
    if (frames) RemakeFramePieces(game, layout);
    if (frames || have.BackTiles.size() != want.BackTiles.size()) RemakeTiles(game, layout);
}

// The video window where the layout placed it; a video shown now completes it from its own
// size, as opening it did.
void PlaceVideoWindow(Game& game, const Game& layout) {
    Rect bounds = layout.VideoWindow1.bounds();
    if (game.VideoWindow1.visible())
        bounds = OpenedVideoBounds(bounds, game.window.clientSize(), game.openedVideoSize);
    game.VideoWindow1.setBounds(bounds);
}

}  // namespace

void RelayOutScene(Game& game) {
    LayoutWindow window(game.window);
    SilentReporter reporter;
    SilentMedia media(game.openedVideoSize);
    Game layout(window, reporter, game.launcher);
    layout.attachMedia(media);
    layout.shell = game.shell;
    // An error stops this build where it stopped the shown one: the same controls are there.
    window.runHandler([&] {
        if (game.outcomeShown)
            ReplaceSceneWithOutcome(layout, {});
        else
            BuildMainScene(layout);
    });
    const MainWindow::ChangeBatch batch(game.window);
    RemakeBackdropPieces(game, layout);
    TakeLayouts(game, layout);
    PlaceVideoWindow(game, layout);
}

}  // namespace velmora
