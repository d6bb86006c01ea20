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

#include "platform/ControlArena.h"
#include "platform/Controls.h"
#include "platform/Errors.h"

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
    // A tile of a tiled background: the image named stem + number ("BP" and 17: "BP17")
    // showing picture opaque and unstretched in bounds, below every drawn control. Made in one
    // step and without building the name's text: a tiled background makes millions of them.
    ImageControl& createTile(std::string_view stem, std::size_t number, Rect bounds,
                             std::shared_ptr<const Picture> picture);
    // The count tiles of a tiled background in one go, named stem + 0, stem + 1, ... in turn,
    // each in boundsOf(i) and below the ones before; made(i, tile) is told of each. The window is
    // repainted once, the stem looked up once.
    template <class BoundsOf, class Made>
    void createTiles(std::string_view stem, std::size_t count,
                     const std::shared_ptr<const Picture>& picture, BoundsOf&& boundsOf,
                     Made&& made);

    Control* find(std::string_view name) const;
    Control* get(ControlId id) const { return id < slots_.size() ? slots_[id] : nullptr; }
    // The text of a name the window keeps for a control.
    std::string nameText(NameKey name) const;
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
    // Drawn controls bottom to top by position; null where a control has been destroyed.
    std::size_t drawnCount() const { return drawnOrder_.size(); }
    Control* drawnAt(std::size_t position) const { return get(drawnOrder_[position]); }
    std::size_t controlCount() const { return liveCount_; }
    // Moves on whenever a drawn control is created, changed, restacked or destroyed, so what a
    // painter works out from the drawn controls can be kept until then.
    std::uint64_t drawnVersion() const { return drawnVersion_; }
    // The topmost visible drawn control under a point, or none.
    Control* drawnControlAt(int x, int y) const;

    // The mouse handlers of an image, made on first use. Kept here rather than in the image:
    // most images (tiles) have none. They stay where they are until the image is destroyed.
    ImageControl::Handlers& imageHandlers(const ImageControl& image) {
        return imageHandlers_[image.id()];
    }
    const ImageControl::Handlers* findImageHandlers(const ImageControl& image) const {
        const auto found = imageHandlers_.find(image.id());
        return found == imageHandlers_.end() ? nullptr : &found->second;
    }

    // The caption of a button that shows words instead of a picture, made on first use and
    // kept, like the handlers, until the image is destroyed.
    ButtonCaption& buttonCaption(const ImageControl& image) { return buttonCaptions_[image.id()]; }
    const ButtonCaption* findButtonCaption(const ImageControl& image) const {
        const auto found = buttonCaptions_.find(image.id());
        return found == buttonCaptions_.end() ? nullptr : &found->second;
    }

    // Presentation to readers and speech; null for a control that is not presented.
    void present(Control& control, ReaderRole role, std::string name);
    const Presentation* presentation(const Control& control) const;
    // The name a reader gives a presented control: its spoken name, else a label's caption.
    std::string spokenName(const Control& control) const;
    // A presented picture or shape without a name: readers skip it, as a web page's image with
    // an empty alt text, rather than announcing "image" for each cloud of a backdrop.
    bool isDecoration(const Control& control) const;
    // Every presented control with its presentation, in no particular order.
    template <class F>
    void forEachPresented(F&& visit) const {
        for (const auto& [id, presented] : presentations_)
            if (Control* control = get(id)) visit(*control, presented);
    }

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
    // Texts about to be measured in font at wrapWidth, in that order: the window may prepare
    // them meanwhile.
    virtual void expectTexts(const Font& /*font*/, int /*wrapWidth*/,
                             const std::vector<std::string>& /*texts*/) const {}
    virtual void processMessages() = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual void close() = 0;

    // Runs an event handler: an EngineError, or memory running out, ends it and goes to the
    // error sink, which shows it in the error box.
    void runHandler(const std::function<void()>& handler);
    using ErrorSink = std::function<void(const EngineError&)>;
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    // A sink that needs only the message, as the error box shows it.
    void setErrorSink(std::function<void(const std::string&)> sink) {
        errorSink_ = [sink = std::move(sink)](const EngineError& error) { sink(error.what()); };
    }

    // Changes made while a batch lives reach the implementation when the outermost batch ends:
    // drawn controls as one sceneChanged(), each changed windowed control once. A scene build
    // of millions of tiles then costs one repaint of the whole window, and a list of many items
    // lays them out once.
    class ChangeBatch {
      public:
        explicit ChangeBatch(MainWindow& window) : window_(window) { ++window_.batchDepth_; }
        ~ChangeBatch() { window_.endBatch(); }
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

      private:
        MainWindow& window_;
    };

    // What controls call when they change: passed on now, or at the end of a batch.
    void noteChanged(Control& control, Rect previousBounds);

    // Hooks for the implementation; called after the model has changed.
    // A windowed control has been created (drawn controls need nothing until they are painted);
    // its state follows as a change.
    virtual void controlCreated(Control&) {}
    virtual void controlChanged(Control&, Rect /*previousBounds*/) {}
    virtual void controlDestroying(Control&) {}
    virtual void stackingChanged(Control&) {}
    // Drawn controls anywhere may have changed.
    virtual void sceneChanged() {}
    virtual void colorChanged() {}
    virtual void focusChanged(Control* /*previous*/) {}

  private:
    // The controls that answer to the names of one stem: "BP0", "BP1"... by number, and "BP".
    struct Stem {
        std::string text;
        std::vector<ControlId> numbered;
        ControlId alone = NoControl;
    };
    struct StemHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    enum class Place { Top, Bottom };  // of the control's group
    template <class T>
    T& create(std::string_view name);
    // number -1: the name is the stem alone. The parts are those splitName gives; the
    // arguments follow the window, name and id to T's constructor.
    template <class T, class... Arguments>
    T& create(std::string_view stem, long number, Place place, Arguments&&... arguments);
    // Puts a new control under the name whose slot is given; raises EngineError when the name
    // is taken. Tells the implementation nothing.
    template <class T, class... Arguments>
    T& add(NameKey name, ControlId& nameSlot, Place place, Arguments&&... arguments);
    // The stem's index with room for count numbered names, or NoStem when the names of numbers
    // below count do not split back into the stem and their number.
    static constexpr std::uint32_t NoStem = static_cast<std::uint32_t>(-1);
    std::uint32_t tileStem(std::string_view stem, std::size_t count);
    ImageControl& addTile(std::uint32_t stem, std::size_t number, Rect bounds,
                          const std::shared_ptr<const Picture>& picture);
    // The index of a stem, taken into the table when it is new.
    std::uint32_t stemIndex(std::string_view stem);
    // The id answering to a name, or NoControl.
    ControlId idOf(std::string_view name) const;
    ControlId* nameSlotOf(NameKey name);
    std::deque<ControlId>& orderOf(const Control& control);
    void compactOrders();
    void noteStacking(Control& control);
    void endBatch();
    void dispose(Control* control);

    // A scene of millions of tiles makes no allocation of its own for each of them, and
    // frees them all at once.
    ControlArena arena_;
    std::vector<Control*> slots_;  // by id; null once destroyed
    std::vector<Stem> stems_;
    std::unordered_map<std::string, std::uint32_t, StemHash, std::equal_to<>> stemIndex_;
    mutable std::uint32_t lastStem_ = 0;   // builders create many controls of one stem in a row
    std::deque<ControlId> drawnOrder_;     // bottom to top; may hold ids of destroyed controls
    std::deque<ControlId> windowedOrder_;  // likewise
    std::size_t liveCount_ = 0;
    std::size_t deadInOrders_ = 0;
    std::unordered_map<ControlId, Presentation> presentations_;
    std::unordered_map<ControlId, ImageControl::Handlers> imageHandlers_;
    std::unordered_map<ControlId, ButtonCaption> buttonCaptions_;
    ControlId focused_ = NoControl;
    Color color_ = colors::BtnFace;
    ErrorSink errorSink_;
    std::uint64_t drawnVersion_ = 0;
    int batchDepth_ = 0;
    bool batchChangedDrawn_ = false;
    std::vector<ControlId> batchChangedWindowed_;
};

template <class BoundsOf, class Made>
void MainWindow::createTiles(std::string_view stem, std::size_t count,
                             const std::shared_ptr<const Picture>& picture, BoundsOf&& boundsOf,
                             Made&& made) {
    const ChangeBatch batch(*this);
    const std::uint32_t stemIndex = tileStem(stem, count);
    for (std::size_t i = 0; i < count; ++i) {
        ImageControl& tile = stemIndex == NoStem ? createTile(stem, i, boundsOf(i), picture)
                                                 : addTile(stemIndex, i, boundsOf(i), picture);
        made(i, tile);
    }
}

template <class T>
T* Handle<T>::get() const {
    return window_ ? dynamic_cast<T*>(window_->get(id_)) : nullptr;
}

// Handles to controls of one window, kept as bare ids (a scene may hold millions of tiles, and a
// Handle is four times the size of an id). Positions read as Handles; an empty position reads
// as an empty Handle.
template <class T>
class HandleSlots {
  public:
    // A writable position: slots[i] = handle stores it.
    class Position {
      public:
        Position& operator=(const Handle<T>& handle) {
            slots_.set(index_, handle);
            return *this;
        }
        operator Handle<T>() const { return slots_.at(index_); }
        T* get() const { return slots_.at(index_).get(); }
        T* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }

      private:
        friend class HandleSlots;
        Position(HandleSlots& owner, std::size_t index) : slots_(owner), index_(index) {}
        HandleSlots& slots_;
        std::size_t index_;
    };

    class const_iterator {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Handle<T>;
        using difference_type = std::ptrdiff_t;
        using reference = Handle<T>;
        using pointer = void;

        const_iterator() = default;
        Handle<T> operator*() const { return {window_, *at_}; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) { return {window_, at_++}; }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) { return {window_, at_--}; }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

      private:
        friend class HandleSlots;
        using Base = typename std::vector<ControlId>::const_iterator;
        const_iterator(const MainWindow* window, Base at) : window_(window), at_(at) {}
        const MainWindow* window_ = nullptr;
        Base at_;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    void clear() { ids_.clear(); }
    void resize(std::size_t count) { ids_.resize(count, NoControl); }
    // count empty positions.
    void assign(std::size_t count) { ids_.assign(count, NoControl); }
    void push_back(const Handle<T>& handle) { ids_.push_back(take(handle)); }
    void set(std::size_t index, const Handle<T>& handle) { ids_[index] = take(handle); }

    Handle<T> operator[](std::size_t index) const { return {window_, ids_[index]}; }
    Position operator[](std::size_t index) { return Position(*this, index); }
    Handle<T> at(std::size_t index) const { return {window_, ids_.at(index)}; }
    Handle<T> front() const { return {window_, ids_.front()}; }
    Handle<T> back() const { return {window_, ids_.back()}; }

    const_iterator begin() const { return {window_, ids_.begin()}; }
    const_iterator end() const { return {window_, ids_.end()}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  private:
    ControlId take(const Handle<T>& handle) {
        if (!handle.window()) return NoControl;
        window_ = handle.window();
        return handle.id();
    }

    const MainWindow* window_ = nullptr;
    std::vector<ControlId> ids_;
};

}  // namespace velmora
