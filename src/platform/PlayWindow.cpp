/*
 * Turns the player's keys and mouse buttons into focus moves and into the press, click and release
 * handlers of image controls. A mouse event goes first to forwardToWindowed, and only when no
 * native widget takes it do pressDrawn and releaseDrawn use the topmost drawn control at the
 * point. A left press on a drawn image is held in captured_ until the left release;
 * controlDestroying cancels that hold. Handlers run through invokeImageHandler and the window's
 * runHandler, so an engine error ends just that handler.
 */
#include "platform/PlayWindow.h"

#include <utility>

namespace velmora {

void PlayWindow::setOnFieldEnter(std::function<void(EditControl&)> onEnter) {
    onFieldEnter_ = std::move(onEnter);
}

void PlayWindow::setOnFocusChanged(std::function<void(Control*)> onFocus) {
    onFocusChanged_ = std::move(onFocus);
}

void PlayWindow::setOnKey(std::function<void(Key)> onKey) {
    onKey_ = std::move(onKey);
}

void PlayWindow::tellFocusHandler(Control* focused) const {
    if (onFocusChanged_) onFocusChanged_(focused);
}

// Clearing the capture leaves the pending left release without a target, so no click or release
// handler runs for the destroyed control.
void PlayWindow::controlDestroying(Control& control) {
    if (captured_.get() == &control) captured_ = {};
}

void PlayWindow::keyPress(Key key) {
    Control* current = focused();
    // Left and Right stay in a field, and Enter there goes to the field-enter handler instead of
    // pressing anything.
    const bool inField = current && current->kind() == ControlKind::Edit;
    switch (key) {
        case Key::Left:
        case Key::Right:
            if (inField) return;
            moveFocus(key == Key::Right ? FocusMove::Next : FocusMove::Previous);
            return;
        case Key::Tab:
        case Key::Down:
            moveFocus(FocusMove::Next);
            return;
        case Key::BackTab:
        case Key::Up:
            moveFocus(FocusMove::Previous);
            return;
        case Key::Escape:
            setFocus(nullptr);
            return;
        case Key::Enter:
        case Key::Space:
            // A hidden focused control is not pressed, and Space in a field does nothing.
            if (!current || !current->visible()) return;
            if (current->kind() == ControlKind::Image)
                pressButton(static_cast<ImageControl&>(*current));
            else if (inField && key == Key::Enter && onFieldEnter_)
                onFieldEnter_(static_cast<EditControl&>(*current));
            return;
        case Key::F2:
        case Key::F5:
        case Key::F6:
        case Key::F7:
        case Key::F8:
            if (onKey_) onKey_(key);
            return;
    }
}

void PlayWindow::pressButton(ImageControl& button) {
    const Handle<ImageControl> pressed = handle(button);
    invokeImageHandler(pressed, &ImageControl::onPress);
    // Always a click, as no pointer can leave the button; as with the mouse, a failing click
    // script skips the release handler.
    clickAndRelease(pressed, true);
}

void PlayWindow::invokeImageHandler(const Handle<ImageControl>& image,
                                    const ImageControl::Handler* (ImageControl::*which)() const,
                                    bool* succeeded) {
    ImageControl* control = image.get();
    // A handle whose control is gone, or a control without that handler, does nothing and leaves
    // *succeeded as the caller set it.
    const ImageControl::Handler* handler = control ? (control->*which)() : nullptr;
    if (!handler) return;
    // A copy: the handler may replace the control's handlers while it runs.
    const ImageControl::Handler run = *handler;
    bool ok = false;
    runHandler([&] {
        run(*control);
        ok = true;
    });
    if (succeeded) *succeeded = ok;
}

void PlayWindow::mousePress(int x, int y, MouseButton button, bool doubleClick) {
    // A list, a field or the video window over the point takes the press, as from the player.
    const MouseEvent event = doubleClick ? MouseEvent::DoubleClick : MouseEvent::Press;
    if (const Forwarded forwarded = forwardToWindowed(event, x, y, button); forwarded.taken) {
        if (button == MouseButton::Left) {
            // A press that a native widget takes ends any capture by a drawn control.
            captured_ = {};
            // A press on a field puts the focus there, whether or not the platform's window is
            // active.
            if (forwarded.control && forwarded.control->kind() == ControlKind::Edit)
                setFocus(forwarded.control);
        }
        return;
    }
    pressDrawn(x, y, button, doubleClick);
}

void PlayWindow::mouseRelease(int x, int y, MouseButton button) {
    // A captured drawn image gets its left release even over a field or list, which then never see
    // it.
    const bool capturedByDrawn = button == MouseButton::Left && captured_;
    if (!capturedByDrawn && forwardToWindowed(MouseEvent::Release, x, y, button).taken) {
        if (button == MouseButton::Left) captured_ = {};
        clickSuppressed_ = false;
        return;
    }
    releaseDrawn(x, y, button);
}

void PlayWindow::pressDrawn(int x, int y, MouseButton button, bool doubleClick) {
    Control* target = drawnControlAt(x, y);
    auto* image = target && target->kind() == ControlKind::Image
                      ? static_cast<ImageControl*>(target)
                      : nullptr;
    const Handle<ImageControl> pressed = image ? handle(*image) : Handle<ImageControl>();
    if (button == MouseButton::Left) {
        // The left button keeps the mouse: its release reaches this control wherever it is.
        captured_ = pressed;
        // The second press of a double click makes no click on release.
        clickSuppressed_ = doubleClick;
        if (image && focusable(*image)) setFocus(image);
    }
    invokeImageHandler(pressed, &ImageControl::onPress);
}

void PlayWindow::releaseDrawn(int x, int y, MouseButton button) {
    Handle<ImageControl> target;
    bool click = false;
    if (button == MouseButton::Left) {
        target = captured_;
        captured_ = {};
        // A click needs the release inside the captured image: for bounds at (10,10) sized 50 by
        // 20, a release at (70,15) runs only the release handler. Other buttons reach the image
        // under the release point, never as a click.
        click = target && !clickSuppressed_ && target->bounds().contains(x, y);
    } else if (Control* under = drawnControlAt(x, y);
               under && under->kind() == ControlKind::Image) {
        target = handle(static_cast<ImageControl&>(*under));
    }
    clickSuppressed_ = false;
    clickAndRelease(target, click);
}

void PlayWindow::clickAndRelease(const Handle<ImageControl>& target, bool click) {
    if (click) {
        // Starts true so that a missing target or a missing click handler still lets the release
        // run.
        bool clickSucceeded = true;
        invokeImageHandler(target, &ImageControl::onClick, &clickSucceeded);
        // An error in the click script also abandons the release handling of that click.
        if (!clickSucceeded) return;
    }
    invokeImageHandler(target, &ImageControl::onRelease);
}

}  // namespace velmora
