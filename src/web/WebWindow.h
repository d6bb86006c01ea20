#pragma once
// The main window in a web page: the drawn controls painted on a canvas in stacking order, an
// HTML element over the canvas for every windowed control, an element for screen readers for
// every presented drawn control, and the player's input from the page's queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/PlayWindow.h"
#include "platform/TileRuns.h"
#include "web/Page.h"
#include "web/TextLayout.h"

namespace velmora {

class WebWindow : public PlayWindow {
  public:
    // client: the client size asked for, kept whatever the page's size; otherwise the page's,
    // followed when the page changes size. screen likewise, read when asked.
    WebWindow(std::optional<Size> client, std::optional<Size> screen);
    ~WebWindow() override;

    // Called when the window is about to close (close()), once.
    void setOnClose(std::function<void()> onClose);
    // Called when the client area has taken the page's new size, to lay the scene out for it.
    void setOnResize(std::function<void()> onResize);
    // Handles the input the page has queued, then paints what changed. The page's new size is
    // taken only by the outermost call, once the handlers it ran have ended: a click script
    // that waits handles input too, and its scene must not change size under it.
    void handleInput();

    Size clientSize() const override;
    Size screenSize() const override;
    Size measureText(const Font& font, const std::string& text, int wrapWidth) const override;
    void processMessages() override;
    void sleep(int milliseconds) override;
    void close() override;

    std::string title() const override;
    void waitUntilShown() override;
    void processMessagesFor(int milliseconds) override;
    void typeText(EditControl& field, const std::string& utf8) override;
    bool saveScreenshot(const std::string& file) const override;

    void controlCreated(Control& control) override;
    void controlChanged(Control& control, Rect previousBounds) override;
    void controlDestroying(Control& control) override;
    void stackingChanged(Control& control) override;
    void sceneChanged() override { markAllDirty(); }
    void colorChanged() override { markAllDirty(); }
    void focusChanged(Control* previous) override;

  private:
    struct Caption {
        LaidOutText laidOut;
        int wrapWidth = 0;
        bool showsIn(int boxWidth) const;
    };
    Forwarded forwardToWindowed(MouseEvent event, int x, int y, MouseButton button) override;
    void dispatch(const page::Input& input);
    void followPageSize();
    void markDirty(Rect area);
    void markAllDirty();
    void paintIfChanged();
    void paint(Rect area);
    void paintImage(const ImageControl& image);
    void paintLabel(const LabelControl& label);
    void paintCaptionButton(const ImageControl& image, const ButtonCaption& caption);
    void drawLines(const LaidOutText& text, const Font& font, Rect bounds) const;
    const Caption& captionOf(const Font& font, const std::string& text, int wrapWidth) const;
    void syncElement(Control& control);
    void syncReaders();
    void focusReader();

    // What readers were last shown of a presented drawn control.
    struct Reader {
        ReaderRole role = ReaderRole::Graphic;
        std::string name;  // engine text
        Rect bounds;
        bool visible = false;
        std::uint64_t sync = 0;  // the last sync that found the control presented
        bool shows(ReaderRole otherRole, const std::string& otherName, Rect otherBounds,
                   bool otherVisible) const;
    };

    std::optional<Size> client_;
    std::optional<Size> screen_;
    // The page's size the scene is laid out for; a build and a script see one size throughout.
    Size pageSize_;
    std::function<void()> onClose_;
    std::function<void()> onResize_;
    int inputDepth_ = 0;
    bool resizeQueued_ = false;
    bool closed_ = false;
    // Something the player sees or a reader reads changed since the last paint.
    bool changed_ = true;
    // What the next paint draws again: the areas of the drawn controls that changed; the whole
    // client area after a change of the scene, its colour or its size.
    Rect dirty_;
    bool allDirty_ = true;
    Size paintedSize_;
    bool handCursor_ = false;
    // The focus left the fields: the reader's element of the focused button, or the canvas,
    // takes it once the readers are in step.
    bool focusToReader_ = false;
    std::unordered_map<ControlId, Reader> readers_;
    std::uint64_t readerSync_ = 0;
    TileRunCache tileRuns_;
    // Captions as measured, kept for the paint that follows.
    mutable std::unordered_map<std::string, Caption> captions_;
};

}  // namespace velmora
