#pragma once
// What the program needs to know from the display server (X11, Wayland) beyond what Qt says:
// whether there is one to talk to, whether a window manager decides where the main window goes,
// and when what was painted has reached the screen. On Qt's other platforms (offscreen) there is
// no window manager and painting needs no flush.
#include <string>

class QWidget;

namespace velmora {

// Before the GUI toolkit starts: true when the platform Qt will choose can show a window, that
// is, unless it would be X11 or Wayland and no server of that kind answers. A platform chosen
// by QT_QPA_PLATFORM other than those two is trusted as it is.
bool displayAvailable();

// True when a window manager or a compositor decides the top-level windows' final geometry
// (an X server with a window manager running, any Wayland compositor).
bool windowManagerDecides();

// True once the window manager has maximised the window and Qt knows the size it gave it: the
// client area the player sees. Without a window manager, true once the window is on the screen.
bool maximisedByWindowManager(const QWidget& window);

// True once the window is on the screen and may be painted.
bool shownOnScreen(const QWidget& window);

// Sends what Qt has drawn to the display server and waits until the server has taken it, so
// the screen shows it even while the program does not handle events (a pause).
void syncWithDisplay();

}  // namespace velmora
