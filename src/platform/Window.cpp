/*
 * Keeps the controls of one window: each is built in place in arena_ and takes its index in slots_
 * as its id, and a destroyed one leaves a null slot. Names split into a stem and a decimal tail
 * and resolve through stems_, whose alone and numbered slots hold ids, so numbered tiles need no
 * string per name. Two deques of ids give the stacking order, drawn and windowed controls apart,
 * and dead ids stay there until compactOrders. Change reports to the platform are held while
 * batchDepth_ is above zero and sent by endBatch, and drawnVersion_ counts every drawn change.
 */
#include "platform/Window.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <utility>

#include "platform/Errors.h"

namespace velmora {
namespace {

// Also fits NameKey's 32-bit number, where a negative value means the name has no number.
constexpr std::size_t kLargestNumber = 999'999'999;  // nine digits

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits "BP17" into "BP" and 17. Names without a canonical decimal tail (no digits, a
// leading zero, more than nine digits) give a number of -1.
std::pair<std::string_view, long> splitName(std::string_view name) {
    // Steps back over trailing digits: "BP17" gives start 2 and digits "17"; "BP007" is refused
    // for its leading zero and stays whole with -1; "BP0" gives 0, and "17" gives an empty stem
    // with 17.
    std::size_t start = name.size();
    while (start > 0 && isDigit(name[start - 1])) --start;
    const std::string_view digits = name.substr(start);
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0'))
        return {name, -1};
    long number = 0;
    // At most nine digits always fit a long, so the conversion cannot overflow.
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return {name.substr(0, start), number};
}

// True when the name stem + number splits back into these parts: a stem that ends in a digit
// or a number of more than nine digits make a name that splitName reads otherwise.
bool splitsBack(std::string_view stem, std::size_t number) {
    // For example stem "A1" with 5 prints "A15", which reads back as "A" and 15.
    return number <= kLargestNumber && (stem.empty() || !isDigit(stem.back()));
}

// The arena takes a control's memory back by size, so each kind maps to the sizeof it was built
// with.
std::size_t sizeOfKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::Image:
            return sizeof(ImageControl);
        case ControlKind::Label:
            return sizeof(LabelControl);
        case ControlKind::Shape:
            return sizeof(ShapeControl);
        case ControlKind::List:
            return sizeof(ListControl);
        case ControlKind::Edit:
            return sizeof(EditControl);
        case ControlKind::Video:
            return sizeof(VideoControl);
    }
    return 0;
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    // The arena gives back the memory of every control at once.
    for (Control* control : slots_)
        if (control) control->~Control();
}

template <class T>
T& MainWindow::create(std::string_view name) {
    const auto [stem, number] = splitName(name);
    return create<T>(stem, number, Place::Top);
}

template <class T, class... Arguments>
T& MainWindow::create(std::string_view stem, long number, Place place, Arguments&&... arguments) {
    // number is -1 or at most kLargestNumber when it comes from splitName or createTile, so the
    // 32-bit cast keeps it.
    const NameKey key{stemIndex(stem), static_cast<std::int32_t>(number)};
    T& created = add<T>(key, *nameSlotOf(key), place, std::forward<Arguments>(arguments)...);
    if (created.isWindowed()) {
        controlCreated(created);
        // Within a build its widget takes the control's state once, at the end.
        noteChanged(created, created.bounds());
    }
    return created;
}

template <class T, class... Arguments>
T& MainWindow::add(NameKey name, ControlId& nameSlot, Place place, Arguments&&... arguments) {
    // A name already held by a live control is refused before any memory is taken, so nothing
    // needs undoing.
    if (get(nameSlot)) throw EngineError("A component named " + nameText(name) + " already exists");
    const auto id = static_cast<ControlId>(slots_.size());
    void* memory = arena_.allocate(sizeof(T));
    // Constructors throw nothing but bad_alloc.
    T* created = new (memory) T(*this, name, id, std::forward<Arguments>(arguments)...);
    slots_.push_back(created);
    nameSlot = id;
    auto& order = orderOf(*created);
    // The back of a deque is the top, since drawnControlAt searches from it; Place::Bottom puts
    // the control under every earlier one.
    if (place == Place::Top) {
        order.push_back(id);
    } else {
        order.push_front(id);
    }
    // Tells anything keyed on drawnVersion_ that the drawn controls changed.
    if (!created->isWindowed()) ++drawnVersion_;
    ++liveCount_;
    return *created;
}

ImageControl& MainWindow::createTile(std::string_view stem, std::size_t number, Rect bounds,
                                     std::shared_ptr<const Picture> picture) {
    std::pair<std::string_view, long> name{stem, static_cast<long>(number)};
    std::string text;
    // A stem and number that would print as another name are stored as the printed name splits:
    // stem "row2" with 5 becomes "row" and 25, and a ten-digit number leaves a whole-name stem
    // with -1. text outlives the branch because name.first may point into it.
    if (!splitsBack(stem, number)) {
        text = std::string(stem) + std::to_string(number);
        name = splitName(text);
    }
    ImageControl& tile =
        create<ImageControl>(name.first, name.second, Place::Bottom, bounds, std::move(picture));
    // What it covers is painted (once for a whole build).
    noteChanged(tile, bounds);
    return tile;
}

std::uint32_t MainWindow::tileStem(std::string_view stem, std::size_t count) {
    // Otherwise each name goes the long way, through its text.
    if (count == 0 || !splitsBack(stem, count - 1)) return NoStem;
    const std::uint32_t index = stemIndex(stem);
    nameSlotOf(NameKey{index, static_cast<std::int32_t>(count - 1)});  // makes room for all
    slots_.reserve(slots_.size() + count);
    return index;
}

ImageControl& MainWindow::addTile(std::uint32_t stem, std::size_t number, Rect bounds,
                                  const std::shared_ptr<const Picture>& picture) {
    // Indexes numbered directly without growing it, so number must be below the count given to
    // tileStem for this stem. The slot reference stays valid through add, which does not touch
    // stems_.
    const NameKey key{stem, static_cast<std::int32_t>(number)};
    ImageControl& tile =
        add<ImageControl>(key, stems_[stem].numbered[number], Place::Bottom, bounds, picture);
    noteChanged(tile, bounds);
    return tile;
}

// create is defined in this file, so each kind is instantiated here for the files that call it.
template ImageControl& MainWindow::create<ImageControl>(std::string_view);
template LabelControl& MainWindow::create<LabelControl>(std::string_view);
template ShapeControl& MainWindow::create<ShapeControl>(std::string_view);
template ListControl& MainWindow::create<ListControl>(std::string_view);
template EditControl& MainWindow::create<EditControl>(std::string_view);
template VideoControl& MainWindow::create<VideoControl>(std::string_view);

void MainWindow::dispose(Control* control) {
    const std::size_t size = sizeOfKind(control->kind());
    control->~Control();
    arena_.deallocate(control, size);
}

std::uint32_t MainWindow::stemIndex(std::string_view stem) {
    // lastStem_ skips the hash lookup while consecutive names keep one stem, as when tiles are
    // numbered one after the other.
    if (lastStem_ < stems_.size() && stems_[lastStem_].text == stem) return lastStem_;
    auto found = stemIndex_.find(stem);
    if (found == stemIndex_.end()) {
        stems_.push_back(Stem{std::string(stem), {}, NoControl});
        found = stemIndex_.emplace(std::string(stem), stems_.size() - 1).first;
    }
    return lastStem_ = found->second;
}

ControlId* MainWindow::nameSlotOf(NameKey name) {
    Stem& stem = stems_[name.stem];
    if (name.number < 0) return &stem.alone;
    const auto number = static_cast<std::size_t>(name.number);
    // Grown by doubling: a builder numbers millions of tiles one after the other.
    if (stem.numbered.size() <= number)
        stem.numbered.resize(std::max(number + 1, 2 * stem.numbered.size()), NoControl);
    return &stem.numbered[number];
}

// Only reads the stems: an unknown stem or a number past numbered gives NoControl without creating
// anything, though lastStem_ may change.
ControlId MainWindow::idOf(std::string_view name) const {
    const auto [stemText, number] = splitName(name);
    std::uint32_t index = lastStem_;
    if (index >= stems_.size() || stems_[index].text != stemText) {
        const auto found = stemIndex_.find(stemText);
        if (found == stemIndex_.end()) return NoControl;
        index = lastStem_ = found->second;
    }
    const Stem& stem = stems_[index];
    if (number < 0) return stem.alone;
    const auto position = static_cast<std::size_t>(number);
    return position < stem.numbered.size() ? stem.numbered[position] : NoControl;
}

std::string MainWindow::nameText(NameKey name) const {
    const std::string& stem = stems_[name.stem].text;
    return name.number < 0 ? stem : stem + std::to_string(name.number);
}

Control* MainWindow::find(std::string_view name) const {
    return get(idOf(name));
}

std::deque<ControlId>& MainWindow::orderOf(const Control& control) {
    return control.isWindowed() ? windowedOrder_ : drawnOrder_;
}

void MainWindow::destroy(Control& control) {
    if (!owns(&control)) return;
    // The platform hears of the destruction first, while the control and its id are still whole.
    controlDestroying(control);
    if (!control.isWindowed()) {
        ++drawnVersion_;
        // What it covered is painted again (once for a whole build).
        if (control.visible()) noteChanged(control, control.bounds());
    }
    presentations_.erase(control.id());
    imageHandlers_.erase(control.id());
    buttonCaptions_.erase(control.id());
    retireName(control);
    slots_[control.id()] = nullptr;
    dispose(&control);
    --liveCount_;
    // The id stays in the stacking order until the next compaction; get() skips it.
    if (++deadInOrders_ > 1024 && deadInOrders_ > liveCount_) compactOrders();
}

void MainWindow::retireName(Control& control) {
    const NameKey key = control.nameKey();
    ControlId* slot = nameSlotOf(key);
    // A slot that already holds another control's id is left as it is.
    if (*slot == control.id()) *slot = NoControl;
}

void MainWindow::destroyAllExcept(const std::function<bool(const Control&)>& keep) {
    // Walks ids from the highest down, then compacts the orders once, whatever the count of dead
    // ids.
    for (std::size_t i = slots_.size(); i-- > 0;) {
        if (Control* control = slots_[i]; control && !keep(*control)) destroy(*control);
    }
    compactOrders();
}

void MainWindow::compactOrders() {
    const auto dead = [this](ControlId id) { return get(id) == nullptr; };
    drawnOrder_.erase(std::remove_if(drawnOrder_.begin(), drawnOrder_.end(), dead),
                      drawnOrder_.end());
    windowedOrder_.erase(std::remove_if(windowedOrder_.begin(), windowedOrder_.end(), dead),
                         windowedOrder_.end());
    deadInOrders_ = 0;
}

void MainWindow::bringToFront(Control& control) {
    if (!owns(&control)) return;
    auto& order = orderOf(control);
    // Each id is in its order once, so removing it and pushing it on the back makes it the
    // topmost.
    order.erase(std::remove(order.begin(), order.end(), control.id()), order.end());
    order.push_back(control.id());
    noteStacking(control);
}

void MainWindow::sendToBack(Control& control) {
    if (!owns(&control)) return;
    auto& order = orderOf(control);
    // A new control sits at the top: look there first, so building tiles stays linear.
    if (!order.empty() && order.back() == control.id()) {
        order.pop_back();
    } else {
        order.erase(std::remove(order.begin(), order.end(), control.id()), order.end());
    }
    order.push_front(control.id());
    noteStacking(control);
}

std::vector<Control*> MainWindow::stackingOrder() const {
    std::vector<Control*> order;
    order.reserve(liveCount_);
    // Drawn controls come first, so every windowed control stacks above every drawn one; dead ids
    // are skipped.
    for (const auto* ids : {&drawnOrder_, &windowedOrder_})
        for (ControlId id : *ids)
            if (Control* c = get(id)) order.push_back(c);
    return order;
}

Control* MainWindow::drawnControlAt(int x, int y) const {
    for (auto it = drawnOrder_.rbegin(); it != drawnOrder_.rend(); ++it) {
        Control* control = get(*it);
        if (control && control->visible() && control->bounds().contains(x, y)) return control;
    }
    return nullptr;
}

void MainWindow::present(Control& control, ReaderRole role, std::string name) {
    presentations_[control.id()] = Presentation{role, std::move(name)};
    // A field's or list's own widget carries the name to readers.
    if (control.isWindowed()) noteChanged(control, control.bounds());
}

const Presentation* MainWindow::presentation(const Control& control) const {
    const auto found = presentations_.find(control.id());
    return found == presentations_.end() ? nullptr : &found->second;
}

std::string MainWindow::spokenName(const Control& control) const {
    const Presentation* presented = presentation(control);
    // A reader name set through present wins over a label's caption; other kinds without one have
    // no spoken name.
    if (presented && !presented->name.empty()) return presented->name;
    if (control.kind() == ControlKind::Label)
        return static_cast<const LabelControl&>(control).caption();
    return {};
}

bool MainWindow::isDecoration(const Control& control) const {
    const Presentation* presented = presentation(control);
    return presented && presented->role == ReaderRole::Graphic && spokenName(control).empty();
}

bool MainWindow::focusable(const Control& control) const {
    if (control.kind() == ControlKind::Edit) return true;
    // Edit controls always, images only with a click handler; visibility is left to the caller, as
    // moveFocus checks it.
    return control.kind() == ControlKind::Image &&
           static_cast<const ImageControl&>(control).onClick() != nullptr;
}

void MainWindow::setFocus(Control* control) {
    Control* previous = focused();
    // No change means no notification. A control the window does not own clears the focus instead.
    if (control == previous) return;
    focused_ = control && owns(control) ? control->id() : NoControl;
    focusChanged(previous);
}

void MainWindow::moveFocus(FocusMove move) {
    const auto count = static_cast<long>(slots_.size());
    if (count == 0) return;
    // A focused control that was hidden since keeps its place in the order.
    const long start = focused_ < slots_.size()  ? static_cast<long>(focused_)
                       : move == FocusMove::Next ? -1
                                                 : count;
    const long step = move == FocusMove::Next ? 1 : -1;
    // Focus moves in id order, not stacking order; each slot is tried once, the focused one last,
    // and with no candidate the focus stays where it was.
    for (long i = 1; i <= count; ++i) {
        // The double modulo keeps negative values in range: with 5 slots, starting at 0 and moving
        // back, (-1 % 5 + 5) % 5 gives 4.
        const long at = ((start + step * i) % count + count) % count;
        Control* candidate = slots_[at];
        if (candidate && candidate->visible() && focusable(*candidate)) {
            setFocus(candidate);
            return;
        }
    }
}

void MainWindow::noteChanged(Control& control, Rect previousBounds) {
    if (!control.isWindowed()) ++drawnVersion_;
    // Inside a batch the previous bounds are dropped: drawn changes become one sceneChanged, and
    // windowed controls are reported with their current bounds at endBatch.
    if (batchDepth_ == 0) return controlChanged(control, previousBounds);
    if (control.isWindowed()) {
        batchChangedWindowed_.push_back(control.id());
    } else {
        batchChangedDrawn_ = true;
    }
}

void MainWindow::noteStacking(Control& control) {
    if (!control.isWindowed()) ++drawnVersion_;
    // A native widget is raised at once: its place among the others depends on the order of
    // the calls.
    if (batchDepth_ == 0 || control.isWindowed()) return stackingChanged(control);
    batchChangedDrawn_ = true;
}

void MainWindow::endBatch() {
    // Only the outermost endBatch reports: the drawn scene once, then each windowed id once in
    // ascending order, skipping controls destroyed since. The flag and the list are cleared before
    // the callbacks run.
    if (--batchDepth_ > 0) return;
    if (std::exchange(batchChangedDrawn_, false)) sceneChanged();
    std::vector<ControlId> windowed = std::exchange(batchChangedWindowed_, {});
    std::sort(windowed.begin(), windowed.end());
    windowed.erase(std::unique(windowed.begin(), windowed.end()), windowed.end());
    for (ControlId id : windowed)
        if (Control* control = get(id)) controlChanged(*control, control->bounds());
}

void MainWindow::setColor(Color color) {
    color_ = color;
    colorChanged();
}

void MainWindow::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EngineError& error) {
        // EngineError and bad_alloc end the handler and go to errorSink_, or are dropped when none
        // is set; any other exception passes on to the caller.
        if (errorSink_) errorSink_(error);
    } catch (const std::bad_alloc&) {
        // A scene or a script too large for the memory ends its handler like any other error;
        // the program goes on with what was done.
        if (errorSink_) errorSink_(EngineError("Out of memory"));
    }
}

}  // namespace velmora
