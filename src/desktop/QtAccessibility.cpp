/*
 * Installs, once per process, a Qt accessibility factory that gives every registered main window
 * widget a SceneWindowAccessible, whose children come from SceneAccessibility::children. Drawn
 * controls get a DrawnControlAccessible, registered with Qt and kept in ids_ by control id.
 * Fields, lists and video widgets are represented by their native widget's own interface. A drawn
 * interface looks its control up through the window on every query, so a removed control turns it
 * invalid. forget and the destructor delete the registered interfaces, and focus moves onto drawn
 * controls are sent to readers as Focus events.
 */
#include "desktop/QtAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "desktop/QtSupport.h"
#include "desktop/QtWindow.h"

namespace velmora {
namespace {

// Graphic, and any value outside the listed cases, falls through to the final return as
// QAccessible::Graphic.
QAccessible::Role roleOf(ReaderRole role) {
    switch (role) {
        case ReaderRole::StaticText:
            return QAccessible::StaticText;
        case ReaderRole::PushButton:
            return QAccessible::PushButton;
        case ReaderRole::Field:
            return QAccessible::EditableText;
        case ReaderRole::List:
            return QAccessible::List;
        case ReaderRole::Graphic:
            break;
    }
    return QAccessible::Graphic;
}

// One drawn control. It holds the control's id, not the control: a destroyed control makes it
// invalid rather than dangling.
class DrawnControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    DrawnControlAccessible(QtMainWindow& window, ControlId id) : window_(window), id_(id) {}

    bool isValid() const override { return control() != nullptr; }
    // The interface has no QObject of its own: the form's window handle serves as its window, and
    // the form's interface as its parent.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.widget()->windowHandle(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_.widget());
    }
    // A leaf: it has no children, so child lookups give null and indexOfChild gives -1.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Only the Name text is given, from the window's spoken name. Every other kind comes back
    // empty, and setText ignores changes.
    QString text(QAccessible::Text kind) const override {
        const Control* shown = control();
        if (!shown || kind != QAccessible::Name) return {};
        return toQString(window_.spokenName(*shown));
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Control bounds are in form coordinates and Qt wants screen ones, so only the corner is
    // mapped. For example, bounds (10,20,50,30) on a form whose origin is at (100,200) on screen
    // give (110,220,50,30).
    QRect rect() const override {
        const Control* shown = control();
        if (!shown) return {};
        const QRect local = toQRect(shown->bounds());
        return QRect(window_.widget()->mapToGlobal(local.topLeft()), local.size());
    }

    // A control that no longer exists, or has no presentation, reports NoRole.
    QAccessible::Role role() const override {
        const Control* shown = control();
        const Presentation* presented = shown ? window_.presentation(*shown) : nullptr;
        return presented ? roleOf(presented->role) : QAccessible::NoRole;
    }

    // A vanished control is marked only invalid. Otherwise visibility, focusability and focus are
    // read fresh from the control and the window.
    QAccessible::State state() const override {
        QAccessible::State state;
        const Control* shown = control();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.invisible = !shown->visible();
        state.focusable = window_.focusable(*shown);
        state.focused = window_.focused() == shown;
        return state;
    }

    // Only push buttons expose the action interface, so readers offer a press on image buttons
    // alone.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && role() == QAccessible::PushButton)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // The press happens only when the name matches, the control still exists, is an ImageControl
    // and is visible. Anything else is ignored.
    void doAction(const QString& action) override {
        auto* button = dynamic_cast<ImageControl*>(control());
        if (action == pressAction() && button && button->visible()) window_.pressButton(*button);
    }
    QStringList keyBindingsForAction(const QString&) const override {
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    }

  private:
    Control* control() const { return window_.get(id_); }

    QtMainWindow& window_;
    ControlId id_;
};

// The main window: its children are the scene's presented controls, not its child widgets.
class SceneWindowAccessible : public QAccessibleWidget {
  public:
    SceneWindowAccessible(QWidget* form, QtMainWindow& window)
        : QAccessibleWidget(form, QAccessible::Client), window_(window) {}

    // Each of these calls rebuilds the child list, so counts and indices match the scene at the
    // moment of the query.
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto all = children();
        return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }
    // x and y are screen coordinates, like the global rects the children report.
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto all = children();
        // The topmost first: windowed controls and later drawn ones lie above.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->rect().contains(x, y)) return *it;
        return nullptr;
    }
    // A focused field answers with its native widget's interface. A drawn control answers with its
    // registered interface, made on demand.
    QAccessibleInterface* focusChild() const override {
        const Control* focused = window_.focused();
        if (!focused) return nullptr;
        if (QWidget* native = window_.nativeWidget(*focused))
            return QAccessible::queryAccessibleInterface(native);
        return window_.accessibility().interfaceOf(*focused);
    }

  private:
    std::vector<QAccessibleInterface*> children() const {
        return window_.accessibility().children();
    }
    QtMainWindow& window_;
};

QtMainWindow* sceneWindowOf(QObject* object);

// Qt asks this for each object that needs an interface. Only widgets registered in sceneWindows
// get the scene interface; for any other object this returns null, leaving it to Qt's defaults.
QAccessibleInterface* sceneFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    QtMainWindow* window = widget ? sceneWindowOf(widget) : nullptr;
    return window ? new SceneWindowAccessible(widget, *window) : nullptr;
}

// The main windows alive now, by their widget, for the factory (a plain function).
std::unordered_map<QObject*, QtMainWindow*>& sceneWindows() {
    static std::unordered_map<QObject*, QtMainWindow*> windows;
    return windows;
}

QtMainWindow* sceneWindowOf(QObject* object) {
    const auto found = sceneWindows().find(object);
    return found == sceneWindows().end() ? nullptr : found->second;
}

}  // namespace

// The static's initialiser installs the factory once, however many windows are built. Each window
// then registers its widget so the factory can find it.
SceneAccessibility::SceneAccessibility(QtMainWindow& window) : window_(window) {
    static const bool installed = (QAccessible::installFactory(&sceneFactory), true);
    (void)installed;
    sceneWindows()[window_.widget()] = &window_;
}

SceneAccessibility::~SceneAccessibility() {
    // Deletes every interface this object registered, then unregisters the widget so the factory
    // stops building scene interfaces for it.
    for (const auto& [control, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    sceneWindows().erase(window_.widget());
}

std::vector<QAccessibleInterface*> SceneAccessibility::children() const {
    std::vector<Control*> controls = window_.stackingOrder();
    std::sort(controls.begin(), controls.end(),
              [](const Control* a, const Control* b) { return a->id() < b->id(); });
    std::vector<QAccessibleInterface*> result;
    for (const Control* control : controls) {
        if (!control->visible() || !window_.presentation(*control)) continue;
        if (window_.isDecoration(*control)) continue;
        // A native widget supplies Qt's interface. A drawn control gets interfaceOf's, which is
        // null when unpresented; nulls are skipped.
        QAccessibleInterface* child = nullptr;
        if (QWidget* native = window_.nativeWidget(*control))
            child = QAccessible::queryAccessibleInterface(native);
        else
            child = interfaceOf(*control);
        if (child) result.push_back(child);
    }
    return result;
}

// The first call registers a new interface and stores its Qt id. Later calls fetch it by that id,
// so each control has a single interface. ids_ is mutable so this can stay const.
QAccessibleInterface* SceneAccessibility::interfaceOf(const Control& control) const {
    if (control.isWindowed() || !window_.presentation(control)) return nullptr;
    const auto found = ids_.find(control.id());
    if (found != ids_.end()) return QAccessible::accessibleInterface(found->second);
    auto* made = new DrawnControlAccessible(window_, control.id());
    ids_[control.id()] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Controls whose interface was never asked for have nothing to delete.
void SceneAccessibility::forget(const Control& control) {
    const auto found = ids_.find(control.id());
    if (found == ids_.end()) return;
    QAccessible::deleteAccessibleInterface(found->second);
    ids_.erase(found);
}

void SceneAccessibility::focusMoved(const Control* focused) {
    if (!focused || focused->isWindowed()) return;  // a field's widget reports its own focus
    // interfaceOf may create the interface here. An unpresented drawn control sends no event.
    if (QAccessibleInterface* focusedInterface = interfaceOf(*focused)) {
        QAccessibleEvent event(focusedInterface, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace velmora
