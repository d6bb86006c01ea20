#pragma once
// The scene in the desktop's accessibility tree. The main window paints its images, labels and
// shapes itself, so Qt sees one widget; these interfaces show screen readers what is on it:
// each presented drawn control as a child of the window (labels as static text, image buttons
// as push buttons that can be pressed, pictures and shapes as graphics), next to the native
// fields and lists, in creation order. Names come from MainWindow::spokenName; a picture or
// shape without one is decoration and is left out.
#include <QAccessible>
#include <unordered_map>

#include "platform/Controls.h"

namespace velmora {

class QtMainWindow;

class SceneAccessibility {
  public:
    explicit SceneAccessibility(QtMainWindow& window);
    ~SceneAccessibility();
    SceneAccessibility(const SceneAccessibility&) = delete;
    SceneAccessibility& operator=(const SceneAccessibility&) = delete;

    // The window's children as readers see them: visible presented drawn controls but the
    // nameless graphics, and the interfaces of visible fields and lists, in creation order.
    std::vector<QAccessibleInterface*> children() const;
    // The interface of a presented drawn control, made once and kept until it is forgotten.
    QAccessibleInterface* interfaceOf(const Control& control) const;
    void forget(const Control& control);
    // Tells readers which control has the focus now.
    void focusMoved(const Control* focused);

  private:
    QtMainWindow& window_;
    mutable std::unordered_map<ControlId, QAccessible::Id> ids_;
};

}  // namespace velmora
