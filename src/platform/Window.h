#pragma once
// The main window as the engine sees it: it owns the controls in creation order, finds them by
// name, keeps their stacking order and destroys them. The registry is plain C++; the window's
// services (sizes, colour, painting, native widgets, message processing) come from the
// platform's implementation (QtMainWindow) or from a test's fake.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Controls.h"

namespace velmora {

// How screen readers and speech present a control. Backdrop pieces and measuring controls are
// not presented; the builders present what a player should hear about.
enum class ReaderRole { StaticText, Graphic, PushButton, Field, List };

struct Presentation {
    ReaderRole role;
    std::string name;  // engine text; empty: the reader takes the caption
};

enum class FocusMove { Next, Previous };

class MainWindow {
  public:
    MainWindow();
    virtual ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates a control above every control of its group (drawn or windowed). Two controls
    // never share a name: a taken name raises EngineError.
    ImageControl& createImage(std::string name) { return create<ImageControl>(std::move(name)); }
    LabelControl& createLabel(std::string name) { return create<LabelControl>(std::move(name)); }
    ShapeControl& createShape(std::string name) { return create<ShapeControl>(std::move(name)); }
    ListControl& createList(std::string name) { return create<ListControl>(std::move(name)); }
    EditControl& createEdit(std::string name) { return create<EditControl>(std::move(name)); }
    VideoControl& createVideo(std::string name) { return create<VideoControl>(std::move(name)); }

    Control* find(std::string_view name) const;
    Control* get(ControlId id) const { return id < slots_.size() ? slots_[id].get() : nullptr; }
    template <class T>
    Handle<T> handle(const T& control) const {
        return Handle<T>(this, control.id());
    }
    bool owns(const Control* control) const { return control && get(control->id()) == control; }

    void destroy(Control& control);
    // The control stays, but no longer answers to its name, so a new control may take it.
    void retireName(Control& control);
    // Every owned control, last created first, for which keep() is false.
    void destroyAllExcept(const std::function<bool(const Control&)>& keep);

    void bringToFront(Control& control);
    void sendToBack(Control& control);

    // Drawn controls bottom to top, then windowed controls bottom to top.
    std::vector<Control*> stackingOrder() const;
    template <class F>
    void forEachDrawnBottomToTop(F&& visit) const {
        for (ControlId id : drawnOrder_)
            if (Control* c = get(id)) visit(*c);
    }
    std::size_t controlCount() const { return liveCount_; }
    // The topmost visible drawn control under a point, or none.
    Control* drawnControlAt(int x, int y) const;

    // Presentation to readers and speech; null for a control that is not presented.
    void present(Control& control, ReaderRole role, std::string name);
    const Presentation* presentation(const Control& control) const;
    // The name a reader gives a presented control: its spoken name, else a label's caption.
    std::string spokenName(const Control& control) const;

    // Keyboard focus moves through the visible image buttons (images with a click handler) and
    // one-line fields, in creation order. No control has it until the player asks for it.
    bool focusable(const Control& control) const;
    Control* focused() const { return get(focused_); }
    // null takes the focus off every control.
    void setFocus(Control* control);
    // To the next (or previous) visible focusable control after the focused one, around the end;
    // without a focused control, the first (or last).
    void moveFocus(FocusMove move);

    // Services of the real window.
    virtual Size clientSize() const = 0;
    virtual Size screenSize() const = 0;
    Color color() const { return color_; }
    void setColor(Color color);
    // The font that labels and fields take when the scenario names no colour or font.
    Font defaultFont() const { return Font{"Arial", 8, false, colors::WindowText}; }
    virtual Size measureText(const Font& font, const std::string& text, int wrapWidth) const = 0;
    virtual void processMessages() = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual void close() = 0;

    // Runs an event handler: an EngineError ends it and is shown in the error box.
    void runHandler(const std::function<void()>& handler);
    void setErrorSink(std::function<void(const std::string&)> sink) {
        errorSink_ = std::move(sink);
    }

    // Hooks for the implementation; called after the model has changed.
    virtual void controlCreated(Control&) {}
    virtual void controlChanged(Control&, Rect /*previousBounds*/) {}
    virtual void controlDestroying(Control&) {}
    virtual void stackingChanged(Control&) {}
    virtual void colorChanged() {}
    virtual void focusChanged(Control* /*previous*/) {}

  private:
    template <class T>
    T& create(std::string name);
    void registerName(const std::string& name, ControlId id);
    void unregisterName(const std::string& name);
    std::deque<ControlId>& orderOf(const Control& control);
    void compactOrders();

    std::vector<std::unique_ptr<Control>> slots_;  // by id; empty once destroyed
    // Names index: "BP17" is kept as prefix "BP" and number 17, so millions of numbered
    // controls cost one id each.
    std::unordered_map<std::string, std::vector<ControlId>> numberedNames_;
    std::unordered_map<std::string, ControlId> otherNames_;
    std::deque<ControlId> drawnOrder_;     // bottom to top; may hold ids of destroyed controls
    std::deque<ControlId> windowedOrder_;  // likewise
    std::size_t liveCount_ = 0;
    std::size_t deadInOrders_ = 0;
    std::unordered_map<ControlId, Presentation> presentations_;
    ControlId focused_ = static_cast<ControlId>(-1);
    Color color_ = colors::BtnFace;
    std::function<void(const std::string&)> errorSink_;
};

template <class T>
T* Handle<T>::get() const {
    return window_ ? dynamic_cast<T*>(window_->get(id_)) : nullptr;
}

}  // namespace velmora
