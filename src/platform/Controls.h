#pragma once
// The controls a main window owns. Drawn controls (images, labels, shapes) are plain objects
// that the window paints; windowed controls (lists, one-line fields, the video window) are
// backed by native child widgets. Neither kind knows about Qt: every change is passed to the
// window, which repaints or updates the widget.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

class MainWindow;
class Picture;

enum class ControlKind : std::uint8_t { Image, Label, Shape, List, Edit, Video };
enum class MouseButton { Left, Right, Middle };
enum class ShapeForm { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

using ControlId = std::uint32_t;
// The id no control has: an empty slot of a collection.
inline constexpr ControlId NoControl = static_cast<ControlId>(-1);

// A control's name as the window keeps it: "BP17" is stem "BP" and number 17, "FON" is stem
// "FON" without a number. The window holds each stem's text once, so the millions of tiles of a
// scene do not each carry a string.
struct NameKey {
    std::uint32_t stem = 0;
    std::int32_t number = -1;  // -1: the name is the stem alone
};

struct Font {
    std::string name = "Arial";
    int size = 8;  // points at 96 pixels per inch
    bool bold = false;
    Color color = colors::WindowText;
    bool operator==(const Font&) const = default;
};

// The face of a button that shows words instead of a picture: a push button of the desktop's
// style in the face colour, with the caption in its font.
struct ButtonCaption {
    std::string text;  // engine text, one line
    Font font;
    Color face = colors::BtnFace;
    bool operator==(const ButtonCaption&) const = default;
};

class Control {
  public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string name() const;
    NameKey nameKey() const { return name_; }
    ControlKind kind() const { return kind_; }
    ControlId id() const { return id_; }
    // Lists, fields and the video window are native widgets; the rest the window draws.
    bool isWindowed() const {
        return kind_ == ControlKind::List || kind_ == ControlKind::Edit ||
               kind_ == ControlKind::Video;
    }

    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    void setLeft(int left) { setBounds({left, bounds_.top, bounds_.width, bounds_.height}); }
    void setTop(int top) { setBounds({bounds_.left, top, bounds_.width, bounds_.height}); }
    void setWidth(int width) { setBounds({bounds_.left, bounds_.top, width, bounds_.height}); }
    void setHeight(int height) { setBounds({bounds_.left, bounds_.top, bounds_.width, height}); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);

  protected:
    Control(MainWindow& window, ControlKind kind, NameKey name, ControlId id, Rect bounds = {});
    // Tells the window that something it draws or mirrors has changed.
    void changed();
    MainWindow& window() const { return window_; }

  private:
    MainWindow& window_;
    Rect bounds_;
    ControlId id_;
    NameKey name_;
    ControlKind kind_;
    bool visible_ = true;
};

class ImageControl : public Control {
  public:
    using Handler = std::function<void(ImageControl&)>;

    ImageControl(MainWindow& window, NameKey name, ControlId id);
    // Shows picture in bounds from the start, as a tile does.
    ImageControl(MainWindow& window, NameKey name, ControlId id, Rect bounds,
                 std::shared_ptr<const Picture> picture);

    // Loads the picture through the shared loader; throws PictureError. With automatic sizing
    // on, the control takes the picture's natural size.
    void loadPicture(const std::string& path);
    // Shows a picture already loaded, so many controls share one decoded file.
    void setPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    const std::string& picturePath() const;

    bool stretch() const { return flags_.stretch; }
    void setStretch(bool on);
    bool transparent() const { return flags_.transparent; }
    void setTransparent(bool on);
    bool autoSize() const { return flags_.autoSize; }
    void setAutoSize(bool on) { flags_.autoSize = on; }
    bool handCursor() const { return flags_.handCursor; }
    void setHandCursor(bool on) { flags_.handCursor = on; }

    // A button's caption, drawn as a push button where a picture would be; null for an image
    // without one. The window keeps it, as it keeps the handlers: most images have none.
    void setCaption(ButtonCaption caption);
    const ButtonCaption* caption() const;
    // A captioned button held down by the mouse or a key is drawn pushed in.
    bool pressed() const { return flags_.pressed; }
    void setPressed(bool on);

    // Mouse handlers: press and release for any mouse button, click for a left release
    // inside the control (before the release handler).
    void setOnPress(Handler handler);
    void setOnRelease(Handler handler);
    void setOnClick(Handler handler);
    const Handler* onPress() const;
    const Handler* onRelease() const;
    const Handler* onClick() const;

    struct Handlers {
        Handler press, release, click;
    };

  private:
    // One byte, in the room the control's own fields leave: a scene may hold millions of tiles.
    struct Flags {
        bool stretch : 1 = false;
        bool transparent : 1 = false;
        bool autoSize : 1 = false;
        bool handCursor : 1 = false;
        bool hasHandlers : 1 = false;  // the window keeps them; most images (tiles) have none
        bool hasCaption : 1 = false;   // likewise
        bool pressed : 1 = false;
    };
    Handlers& handlers();
    const Handlers* handlersIfAny() const;

    Flags flags_;
    std::shared_ptr<const Picture> picture_;
};

class LabelControl : public Control {
  public:
    LabelControl(MainWindow& window, NameKey name, ControlId id);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color color() const { return color_; }
    void setColor(Color color);
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool autoSize() const { return autoSize_; }
    // Turning it on measures the caption at once: with word wrap, rows wrapped at the current
    // width; the height becomes that of all rows, the width that of the widest row.
    void setAutoSize(bool on);

  private:
    void fitToCaption();

    std::string caption_;
    Font font_;
    Color color_;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool autoSize_ = false;
};

class ShapeControl : public Control {
  public:
    ShapeControl(MainWindow& window, NameKey name, ControlId id);

    ShapeForm form() const { return form_; }
    void setForm(ShapeForm form);
    Color brush() const { return brush_; }
    void setBrush(Color color);
    Color pen() const { return pen_; }
    void setPen(Color color);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);

  private:
    ShapeForm form_ = ShapeForm::Rectangle;
    Color brush_ = colors::White;
    Color pen_ = colors::Black;
    int penWidth_ = 1;
};

class ListControl : public Control {
  public:
    ListControl(MainWindow& window, NameKey name, ControlId id);

    const std::vector<std::string>& items() const { return items_; }
    void addItem(std::string item);
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color color() const { return color_; }
    void setColor(Color color);
    bool border() const { return border_; }
    void setBorder(bool on);
    int scrollWidth() const { return scrollWidth_; }
    void setScrollWidth(int width);

  private:
    std::vector<std::string> items_;
    Font font_;
    Color color_ = colors::Window;
    int scrollWidth_ = 0;
    bool border_ = true;
};

class EditControl : public Control {
  public:
    EditControl(MainWindow& window, NameKey name, ControlId id);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The player typed: the native field already shows the text.
    void takeTypedText(std::string text) { text_ = std::move(text); }
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color color() const { return color_; }
    void setColor(Color color);
    bool border() const { return border_; }
    void setBorder(bool on);

  private:
    std::string text_;
    Font font_;
    Color color_ = colors::Window;
    bool border_ = true;
};

class VideoControl : public Control {
  public:
    VideoControl(MainWindow& window, NameKey name, ControlId id);
};

// A reference to a control that turns empty when the control is destroyed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(const MainWindow* window, ControlId id) : window_(window), id_(id) {}
    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    const MainWindow* window() const { return window_; }
    ControlId id() const { return id_; }

  private:
    const MainWindow* window_ = nullptr;
    ControlId id_ = 0;
};

}  // namespace velmora
