#pragma once
// The main window a player plays in: the window the engine sees, with the player's mouse and
// keyboard and what the play session (walkthroughs, the inspection dump) asks of it. The input
// model is plain C++ and the same on every platform: which control a press reaches, when a
// release is a click, how the keyboard moves the focus and presses buttons. Each platform's
// window adds what it alone can do: hand a press to the native widget under it, show a typed
// text, take a screenshot, wait for the screen.
#include <functional>
#include <string>

#include "platform/Window.h"

namespace velmora {

// The keys the window reads for keyboard play, and the function keys the program gives a
// meaning (reading aloud, and the author's keys while watching a game).
enum class Key { Tab, BackTab, Enter, Space, Escape, Left, Right, Up, Down, F2, F5, F6, F7, F8 };

class PlayWindow : public MainWindow {
  public:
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

    // The window's title as the player sees it, in UTF-8.
    virtual std::string title() const = 0;
    // Waits until the window is on the screen, then paints what is left to repaint and waits
    // until the screen shows it.
    virtual void waitUntilShown() = 0;
    // Handles the player's and the game's events for that long, as a player who waits.
    virtual void processMessagesFor(int milliseconds) = 0;
    // The player types text (UTF-8) into the field, replacing what it showed.
    virtual void typeText(EditControl& field, const std::string& utf8) = 0;
    // Writes what the client area shows as a PNG file; false when it cannot be written.
    virtual bool saveScreenshot(const std::string& file) const = 0;

  protected:
    enum class MouseEvent { Press, DoubleClick, Release };
    struct Forwarded {
        bool taken = false;          // a native widget at the point took the event
        Control* control = nullptr;  // the windowed control it belongs to, when it does
    };
    // Hands a mouse event at the point to the native widget there (a list, a field, the video
    // window), as the player's event would reach it.
    virtual Forwarded forwardToWindowed(MouseEvent event, int x, int y, MouseButton button) = 0;
    // The platform's part of a focus change is done: tells the focus handler.
    void tellFocusHandler(Control* focused) const;
    // The mouse model of the drawn controls, for events no windowed control took.
    void pressDrawn(int x, int y, MouseButton button, bool doubleClick);
    void releaseDrawn(int x, int y, MouseButton button);
    // A control held by the mouse lets go of it when destroyed; implementations call this first.
    void controlDestroying(Control& control) override;

  private:
    // The click (when it is one) and then the release of a pressed image button.
    void clickAndRelease(const Handle<ImageControl>& target, bool click);
    void invokeImageHandler(const Handle<ImageControl>& image,
                            const ImageControl::Handler* (ImageControl::*which)() const,
                            bool* succeeded = nullptr);

    Handle<ImageControl> captured_;
    bool clickSuppressed_ = false;
    std::function<void(EditControl&)> onFieldEnter_;
    std::function<void(Control*)> onFocusChanged_;
    std::function<void(Key)> onKey_;
};

}  // namespace velmora
