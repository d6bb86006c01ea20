#pragma once
// The main window over Qt: a top-level widget that paints the drawn controls itself, in
// stacking order, and hosts a native child widget for every windowed control.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/CaptionLayouts.h"
#include "platform/Window.h"

class QMouseEvent;

namespace velmora {

class VideoSurface;
class SceneAccessibility;

// The keys the window reads for keyboard play, and the function keys the program gives a
// meaning (reading aloud, and the author's keys while watching a game).
enum class Key { Tab, BackTab, Enter, Space, Escape, Left, Right, Up, Down, F2, F5, F6, F7, F8 };

struct WindowGeometry {
    std::optional<Size> client;  // exact client size instead of maximised
    std::optional<Size> screen;  // the screen size the engine reads
};

class QtMainWindow : public MainWindow {
  public:
    explicit QtMainWindow(WindowGeometry geometry = {});
    ~QtMainWindow() override;

    // Shows the window maximised over the screen's available area, or at the client size asked.
    void show();
    QWidget* widget() const;
    QWidget* nativeWidget(const Control& control) const;
    VideoSurface* videoSurface() const;

    // Called when the window is about to close (the player or close()).
    void setOnClose(std::function<void()> onClose);
    // Called once, when the window is first shown and has its final client area (see
    // activateWhenPlaced).
    void setOnFirstActivation(std::function<void()> onActivate);

    // Mouse input as the player gives it, in client coordinates: a list, a field or the video
    // window over the point takes it; otherwise the topmost drawn control does.
    void mousePress(int x, int y, MouseButton button, bool doubleClick = false);
    void mouseRelease(int x, int y, MouseButton button);

    // Keyboard input as the player gives it. Tab, Right and Down move the focus on, Shift+Tab,
    // Left and Up back (in a field Left and Right move its cursor instead); Enter or Space on a
    // focused button presses it; Enter in a field asks the field-enter handler; Escape takes
    // the focus off. The function keys go to the key handler.
    void keyPress(Key key);
    // A left click given from the keyboard: the press, the click script to its end, then the
    // release, as for the mouse.
    void pressButton(ImageControl& button);
    void setOnFieldEnter(std::function<void(EditControl&)> onEnter);
    void setOnFocusChanged(std::function<void(Control*)> onFocus);
    void setOnKey(std::function<void(Key)> onKey);
    SceneAccessibility& accessibility() const { return *accessibility_; }

    Size clientSize() const override;
    Size screenSize() const override;
    Size measureText(const Font& font, const std::string& text, int wrapWidth) const override;
    void expectTexts(const Font& font, int wrapWidth,
                     const std::vector<std::string>& texts) const override;
    // Handles pending events, then paints what they and earlier changes left to repaint and
    // waits until the screen shows it: a sleep that follows keeps the screen as it is now.
    void processMessages() override;
    // Waits until the window is on the screen (at most two seconds), then paints what is left
    // to repaint and waits until the screen shows it.
    void waitUntilShown();
    void sleep(int milliseconds) override;
    void close() override;

    void controlCreated(Control& control) override;
    void controlChanged(Control& control, Rect previousBounds) override;
    void controlDestroying(Control& control) override;
    void stackingChanged(Control& control) override;
    void sceneChanged() override;
    void colorChanged() override;
    void focusChanged(Control* previous) override;

  private:
    class Form;
    friend class Form;
    // Runs the first activation once the window manager has placed the window.
    void activateWhenPlaced();
    void paintPending();
    void syncNative(Control& control);
    // Sends a mouse event (a QEvent::Type) to the native child widget at the point, if any.
    bool forwardToNative(int type, int x, int y, MouseButton button);
    // The mouse model of the drawn controls, for events that reached the window itself.
    void pressDrawn(int x, int y, MouseButton button, bool doubleClick);
    void releaseDrawn(int x, int y, MouseButton button);
    // The click (when it is one) and then the release of a pressed image button.
    void clickAndRelease(const Handle<ImageControl>& target, bool click);
    // Collects what needs repainting into one rectangle, painted once per pass of the event loop.
    void markDirty(Rect area);
    void invokeImageHandler(const Handle<ImageControl>& image,
                            const ImageControl::Handler* (ImageControl::*which)() const,
                            bool* succeeded = nullptr);

    std::unique_ptr<Form> form_;
    std::unique_ptr<SceneAccessibility> accessibility_;
    WindowGeometry geometry_;
    std::unordered_map<ControlId, QWidget*> natives_;
    Handle<ImageControl> captured_;
    bool clickSuppressed_ = false;
    std::function<void()> onClose_;
    std::function<void()> onFirstActivation_;
    std::function<void(EditControl&)> onFieldEnter_;
    std::function<void(Control*)> onFocusChanged_;
    std::function<void(Key)> onKey_;
    bool activated_ = false;
    QRect dirty_;
    bool repaintPosted_ = false;
    // The metrics of the font measured last: a text's lines share one font, and looking a font
    // up costs more than measuring a line.
    mutable CaptionLayouts captions_;
};

}  // namespace velmora
