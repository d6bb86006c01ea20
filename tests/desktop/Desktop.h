#pragma once
// The program in a real window on a real X server with a window manager, as a player has it:
// the test starts the program on the display that scripts/with-desktop names in
// VELMORA_TEST_DISPLAY, finds its windows, looks at the screen and gives real mouse clicks and
// key presses (through xdotool, which the X server cannot tell from a person's).
//
// Every wait is for a condition, with a bound; nothing here sleeps for timing.
#include <xcb/xcb.h>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

// Waits until condition holds, trying every few milliseconds, for at most limit.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The display the tests may use, or none (the tests then skip).
inline std::optional<std::string> testDisplay() {
    const char* display = std::getenv("VELMORA_TEST_DISPLAY");
    if (!display || !*display) return std::nullopt;
    return std::string(display);
}

class Desktop {
  public:
    explicit Desktop(const std::string& display)
        : display_(display), connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~Desktop() { xcb_disconnect(connection_); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }
    const std::string& display() const { return display_; }

    QSize screenSize() const {
        const xcb_screen_t* screen = this->screen();
        return {screen->width_in_pixels, screen->height_in_pixels};
    }

    // A top-level window of the process with that title (the window manager has put it into a
    // frame of its own), or none.
    std::optional<xcb_window_t> findWindow(qint64 pid, const std::string& title) const {
        for (const xcb_window_t frame : children(screen()->root)) {
            for (const xcb_window_t window : withChildren(frame)) {
                if (propertyText(window, "WM_NAME") != title) continue;
                const std::vector<uint32_t> owner = property32(window, "_NET_WM_PID");
                if (!owner.empty() && owner.front() == pid) return window;
            }
        }
        return std::nullopt;
    }

    std::optional<xcb_window_t> waitForWindow(qint64 pid, const std::string& title) const {
        std::optional<xcb_window_t> found;
        waitUntil([&] { return (found = findWindow(pid, title)).has_value(); });
        return found;
    }

    // The window's area on the screen: its client area, without the window manager's frame.
    QRect clientArea(xcb_window_t window) const {
        const auto geometry = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        const auto onRoot = reply(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, screen()->root, 0, 0),
            nullptr));
        if (!geometry || !onRoot) return {};
        return {onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height};
    }

    // The window with the frame the window manager put around it (title bar and borders).
    QRect frameArea(xcb_window_t window) const {
        xcb_window_t frame = window;
        for (;;) {
            const auto tree = reply(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr));
            if (!tree || tree->parent == tree->root) break;
            frame = tree->parent;
        }
        return clientArea(frame);
    }

    // What the screen shows now: the root window's picture, as a screenshot tool takes it.
    QImage grabScreen() const {
        const QSize size = screenSize();
        const auto image = reply(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen()->root, 0, 0,
                          static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height()),
                          ~0u),
            nullptr));
        if (!image) return {};
        // A 24-bit screen holds 32 bits a pixel, blue first: Qt's RGB32 on this machine.
        const QImage view(xcb_get_image_data(image.get()), size.width(), size.height(),
                          QImage::Format_RGB32);
        return view.copy();
    }

    // Real input, from outside the program.
    bool clickAt(QPoint at) const {
        // No --sync: it waits for the pointer to move, forever when it is there already. The
        // server takes the move and the click in the order they are sent.
        return xdotool(
            {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    bool typeText(const QString& text) const { return xdotool({"type", "--delay", "20", text}); }
    bool pressKey(const QString& key) const { return xdotool({"key", key}); }

  private:
    template <class T>
    using Reply = std::unique_ptr<T, decltype(&std::free)>;
    template <class T>
    static Reply<T> reply(T* value) {
        return Reply<T>(value, &std::free);
    }

    const xcb_screen_t* screen() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }

    std::vector<xcb_window_t> children(xcb_window_t window) const {
        const auto tree =
            reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree) return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }

    // The window and every window below it, a few levels down (frames nest the client).
    std::vector<xcb_window_t> withChildren(xcb_window_t window, int depth = 3) const {
        std::vector<xcb_window_t> all{window};
        if (depth == 0) return all;
        for (const xcb_window_t child : children(window)) {
            const auto below = withChildren(child, depth - 1);
            all.insert(all.end(), below.begin(), below.end());
        }
        return all;
    }

    xcb_atom_t atom(const char* name) const {
        const auto answer = reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
        return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    Reply<xcb_get_property_reply_t> property(xcb_window_t window, const char* name) const {
        return reply(xcb_get_property_reply(connection_,
                                            xcb_get_property(connection_, 0, window, atom(name),
                                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                            nullptr));
    }

    std::string propertyText(xcb_window_t window, const char* name) const {
        const auto value = property(window, name);
        if (!value || value->format != 8) return {};
        const char* text = static_cast<const char*>(xcb_get_property_value(value.get()));
        return std::string(text,
                           static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
    }

    std::vector<uint32_t> property32(xcb_window_t window, const char* name) const {
        const auto value = property(window, name);
        if (!value || value->format != 32) return {};
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
        return {first, first + xcb_get_property_value_length(value.get()) / 4};
    }

    bool xdotool(QStringList arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display_));
        process.setProcessEnvironment(environment);
        process.start("xdotool", arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }

    std::string display_;
    xcb_connection_t* connection_;
};

}  // namespace velmora::testing
