#include "platform/Window.h"

#include <algorithm>
#include <charconv>

#include "platform/Errors.h"

namespace velmora {
namespace {

// Splits "BP17" into "BP" and 17. Names without a canonical decimal tail (no digits, a
// leading zero, too many digits) give a number of -1.
std::pair<std::string_view, long> splitName(std::string_view name) {
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    const std::string_view digits = name.substr(start);
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0'))
        return {name, -1};
    long number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return {name.substr(0, start), number};
}

constexpr ControlId kNoId = static_cast<ControlId>(-1);

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() = default;

template <class T>
T& MainWindow::create(std::string name) {
    if (find(name)) throw EngineError("A component named " + name + " already exists");
    const auto id = static_cast<ControlId>(slots_.size());
    auto control = std::make_unique<T>(*this, name, id);
    T& created = *control;
    slots_.push_back(std::move(control));
    registerName(created.name(), id);
    orderOf(created).push_back(id);
    ++liveCount_;
    controlCreated(created);
    return created;
}

template ImageControl& MainWindow::create<ImageControl>(std::string);
template LabelControl& MainWindow::create<LabelControl>(std::string);
template ShapeControl& MainWindow::create<ShapeControl>(std::string);
template ListControl& MainWindow::create<ListControl>(std::string);
template EditControl& MainWindow::create<EditControl>(std::string);
template VideoControl& MainWindow::create<VideoControl>(std::string);

void MainWindow::registerName(const std::string& name, ControlId id) {
    const auto [prefix, number] = splitName(name);
    if (number < 0) {
        otherNames_[name] = id;
        return;
    }
    auto& ids = numberedNames_[std::string(prefix)];
    if (ids.size() <= static_cast<std::size_t>(number)) ids.resize(number + 1, kNoId);
    ids[number] = id;
}

void MainWindow::unregisterName(const std::string& name) {
    const auto [prefix, number] = splitName(name);
    if (number < 0) {
        otherNames_.erase(name);
        return;
    }
    const auto found = numberedNames_.find(std::string(prefix));
    if (found != numberedNames_.end() && static_cast<std::size_t>(number) < found->second.size())
        found->second[number] = kNoId;
}

Control* MainWindow::find(std::string_view name) const {
    const auto [prefix, number] = splitName(name);
    if (number < 0) {
        const auto found = otherNames_.find(std::string(name));
        return found == otherNames_.end() ? nullptr : get(found->second);
    }
    const auto found = numberedNames_.find(std::string(prefix));
    if (found == numberedNames_.end() || static_cast<std::size_t>(number) >= found->second.size())
        return nullptr;
    return get(found->second[number]);
}

std::deque<ControlId>& MainWindow::orderOf(const Control& control) {
    return control.isWindowed() ? windowedOrder_ : drawnOrder_;
}

void MainWindow::destroy(Control& control) {
    if (!owns(&control)) return;
    controlDestroying(control);
    presentations_.erase(control.id());
    retireName(control);
    std::unique_ptr<Control> doomed = std::move(slots_[control.id()]);
    --liveCount_;
    // The id stays in the stacking order until the next compaction; get() skips it.
    if (++deadInOrders_ > 1024 && deadInOrders_ > liveCount_) compactOrders();
}

void MainWindow::retireName(Control& control) {
    if (find(control.name()) == &control) unregisterName(control.name());
}

void MainWindow::destroyAllExcept(const std::function<bool(const Control&)>& keep) {
    for (std::size_t i = slots_.size(); i-- > 0;) {
        if (Control* control = slots_[i].get(); control && !keep(*control)) destroy(*control);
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
    order.erase(std::remove(order.begin(), order.end(), control.id()), order.end());
    order.push_back(control.id());
    stackingChanged(control);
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
    stackingChanged(control);
}

std::vector<Control*> MainWindow::stackingOrder() const {
    std::vector<Control*> order;
    order.reserve(liveCount_);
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
    if (control.isWindowed()) controlChanged(control, control.bounds());
}

const Presentation* MainWindow::presentation(const Control& control) const {
    const auto found = presentations_.find(control.id());
    return found == presentations_.end() ? nullptr : &found->second;
}

std::string MainWindow::spokenName(const Control& control) const {
    const Presentation* presented = presentation(control);
    if (presented && !presented->name.empty()) return presented->name;
    if (control.kind() == ControlKind::Label)
        return static_cast<const LabelControl&>(control).caption();
    return {};
}

bool MainWindow::focusable(const Control& control) const {
    if (control.kind() == ControlKind::Edit) return true;
    return control.kind() == ControlKind::Image &&
           static_cast<const ImageControl&>(control).onClick() != nullptr;
}

void MainWindow::setFocus(Control* control) {
    Control* previous = focused();
    if (control == previous) return;
    focused_ = control && owns(control) ? control->id() : kNoId;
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
    for (long i = 1; i <= count; ++i) {
        const long at = ((start + step * i) % count + count) % count;
        Control* candidate = slots_[at].get();
        if (candidate && candidate->visible() && focusable(*candidate)) {
            setFocus(candidate);
            return;
        }
    }
}

void MainWindow::setColor(Color color) {
    color_ = color;
    colorChanged();
}

void MainWindow::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EngineError& error) {
        if (errorSink_) errorSink_(error.what());
    }
}

}  // namespace velmora
