#include "desktop/DisplayServer.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace velmora {
namespace {

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool xServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The compositor's socket: WAYLAND_DISPLAY is a name in XDG_RUNTIME_DIR or an absolute path.
bool waylandSocketExists() {
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    const std::filesystem::path socket =
        name.front() == '/' ? std::filesystem::path(name)
                            : std::filesystem::path(environment("XDG_RUNTIME_DIR")) / name;
    std::error_code error;
    return std::filesystem::exists(socket, error);
}

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Qt's own connection to the X server; null on other platforms.
xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of the given type; empty when it has none.
std::vector<uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, xcb_atom_t type) {
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 64), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager that follows the desktop conventions names a window of its own on the root,
// and that window names itself; a stale name left by a window manager that has gone does not.
bool x11WindowManagerRunning(xcb_connection_t* connection) {
    const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    const auto named = property32(connection, rootWindow(connection), check, XCB_ATOM_WINDOW);
    if (named.empty()) return false;
    const auto self = property32(connection, named.front(), check, XCB_ATOM_WINDOW);
    return !self.empty() && self.front() == named.front();
}

bool x11Maximised(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t vertical = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    bool maximisedVertically = false;
    bool maximisedHorizontally = false;
    for (const uint32_t atom : property32(connection, window, state, XCB_ATOM_ATOM)) {
        maximisedVertically |= atom == vertical;
        maximisedHorizontally |= atom == horizontal;
    }
    return maximisedVertically && maximisedHorizontally;
}

// True when the size the X server gives the window is the size Qt has applied to the widget:
// the window manager's configure has been handled.
bool x11SizeApplied(xcb_connection_t* connection, const QWidget& widget) {
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, widget.winId()), nullptr),
        &std::free);
    if (!geometry) return false;
    const double ratio = widget.devicePixelRatioF();
    return geometry->width == std::lround(widget.width() * ratio) &&
           geometry->height == std::lround(widget.height() * ratio);
}

}  // namespace

bool displayAvailable() {
    // Qt takes "name:options" and lists of names separated by ";".
    const std::string chosen = environment("QT_QPA_PLATFORM");
    const bool wantsX = chosen.empty() || chosen.find("xcb") != std::string::npos;
    const bool wantsWayland = chosen.empty() || chosen.find("wayland") != std::string::npos;
    if (!wantsX && !wantsWayland) return true;
    return (wantsWayland && waylandSocketExists()) || (wantsX && xServerAnswers());
}

bool windowManagerDecides() {
    if (onWayland()) return true;
    xcb_connection_t* connection = x11Connection();
    return connection && x11WindowManagerRunning(connection);
}

bool shownOnScreen(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

bool maximisedByWindowManager(const QWidget& window) {
    if (!shownOnScreen(window)) return false;
    // A Wayland window is exposed after the compositor's first configure, which carries the
    // maximised size.
    if (!onX11()) return true;
    xcb_connection_t* connection = x11Connection();
    if (!connection || !x11WindowManagerRunning(connection)) return true;
    return x11Maximised(connection, window.winId()) && x11SizeApplied(connection, window);
}

void syncWithDisplay() {
    if (xcb_connection_t* connection = x11Connection()) {
        // A round trip: every request sent before it, the painted picture included, has been
        // carried out when the answer comes.
        const XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
            &std::free);
        return;
    }
    if (onWayland()) QGuiApplication::sync();
}

}  // namespace velmora
