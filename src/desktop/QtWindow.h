#pragma once
// The main window over Qt: a top-level widget that paints the drawn controls itself, in
// stacking order, and hosts a native child widget for every windowed control.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "desktop/CaptionLayouts.h"
#include "platform/PlayWindow.h"

class QMouseEvent;

namespace velmora {

class VideoSurface;
class SceneAccessibility;

struct WindowGeometry {
    std::optional<Size> client;  // exact client size instead of maximised
    std::optional<Size> screen;  // the screen size the engine reads
};

class QtMainWindow : public PlayWindow {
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

    SceneAccessibility& accessibility() const { return *accessibility_; }

    Size clientSize() const override;
    Size screenSize() const override;
    Size measureText(const Font& font, const std::string& text, int wrapWidth) const override;
    void expectTexts(const Font& font, int wrapWidth,
                     const std::vector<std::string>& texts) const override;
    // Handles pending events, then paints what they and earlier changes left to repaint and
    // waits until the screen shows it: a sleep that follows keeps the screen as it is now.
    void processMessages() override;
    // Waits at most two seconds for the window to be on the screen.
    void waitUntilShown() override;
    std::string title() const override;
    void processMessagesFor(int milliseconds) override;
    void typeText(EditControl& field, const std::string& utf8) override;
    bool saveScreenshot(const std::string& file) const override;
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
    Forwarded forwardToWindowed(MouseEvent event, int x, int y, MouseButton button) override;
    // Collects what needs repainting into one rectangle, painted once per pass of the event loop.
    void markDirty(Rect area);

    std::unique_ptr<Form> form_;
    std::unique_ptr<SceneAccessibility> accessibility_;
    WindowGeometry geometry_;
    std::unordered_map<ControlId, QWidget*> natives_;
    std::function<void()> onClose_;
    std::function<void()> onFirstActivation_;
    bool activated_ = false;
    QRect dirty_;
    bool repaintPosted_ = false;
    // The metrics of the font measured last: a text's lines share one font, and looking a font
    // up costs more than measuring a line.
    mutable CaptionLayouts captions_;
};

}  // namespace velmora
