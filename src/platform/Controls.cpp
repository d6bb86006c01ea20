/*
 * Every setter stores the new state, then reports to the owning MainWindow through noteChanged
 * with the rectangle the control covered before, so the window sees both the old and the new area.
 * Bounds, visibility and the image flags skip a no-op; the other setters always report. Images
 * keep their rare handlers and captions in the window and hold only a bit saying that one exists.
 * Auto-sized labels remeasure their caption before reporting.
 */
#include "platform/Controls.h"

#include "platform/Picture.h"
#include "platform/Window.h"

namespace velmora {

Control::Control(MainWindow& window, ControlKind kind, NameKey name, ControlId id, Rect bounds)
    : window_(window), bounds_(bounds), id_(id), name_(name), kind_(kind) {}

std::string Control::name() const {
    return window_.nameText(name_);
}

void Control::setBounds(Rect bounds) {
    if (bounds == bounds_) return;
    // bounds_ is overwritten first, so the old rectangle is kept to tell the window where the
    // control was.
    const Rect previous = bounds_;
    bounds_ = bounds;
    window_.noteChanged(*this, previous);
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    // Visibility moves nothing, so changed() reports the current rectangle as the old one.
    visible_ = visible;
    changed();
}

void Control::changed() {
    window_.noteChanged(*this, bounds_);
}

// --- images ---

ImageControl::ImageControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::Image, name, id) {}

ImageControl::ImageControl(MainWindow& window, NameKey name, ControlId id, Rect bounds,
                           std::shared_ptr<const Picture> picture)
    : Control(window, ControlKind::Image, name, id, bounds), picture_(std::move(picture)) {}

void ImageControl::loadPicture(const std::string& path) {
    // If loading throws, setPicture is not reached and the old picture stays.
    setPicture(pictureLoader().load(path));
}

void ImageControl::setPicture(std::shared_ptr<const Picture> picture) {
    picture_ = std::move(picture);
    if (flags_.autoSize) {
        // The picture is stored first so the notice from setBounds already sees it. changed()
        // still reports when the size was unchanged and setBounds stayed silent.
        const Size natural = picture_->size();
        setBounds({bounds().left, bounds().top, natural.width, natural.height});
    }
    changed();
}

const std::string& ImageControl::picturePath() const {
    static const std::string none;
    return picture_ ? picture_->path() : none;
}

void ImageControl::setStretch(bool on) {
    if (flags_.stretch == on) return;
    flags_.stretch = on;
    changed();
}

void ImageControl::setTransparent(bool on) {
    if (flags_.transparent == on) return;
    flags_.transparent = on;
    changed();
}

// Tiles are the most numerous controls there are.
static_assert(sizeof(ImageControl) <= 64, "an image keeps to a cache line");

ImageControl::Handlers& ImageControl::handlers() {
    // The bit is set before the window makes or finds the entry and is never cleared here. Lookups
    // therefore keep going to the window even after every handler is emptied.
    flags_.hasHandlers = true;
    return window().imageHandlers(*this);
}

const ImageControl::Handlers* ImageControl::handlersIfAny() const {
    return flags_.hasHandlers ? window().findImageHandlers(*this) : nullptr;
}

void ImageControl::setOnPress(Handler handler) {
    handlers().press = std::move(handler);
}
void ImageControl::setOnRelease(Handler handler) {
    handlers().release = std::move(handler);
}
void ImageControl::setOnClick(Handler handler) {
    handlers().click = std::move(handler);
}

const ImageControl::Handler* ImageControl::onPress() const {
    const Handlers* all = handlersIfAny();
    // Null both without handlers and for an empty function; otherwise it points into the window's
    // storage.
    return all && all->press ? &all->press : nullptr;
}
const ImageControl::Handler* ImageControl::onRelease() const {
    const Handlers* all = handlersIfAny();
    return all && all->release ? &all->release : nullptr;
}
const ImageControl::Handler* ImageControl::onClick() const {
    const Handlers* all = handlersIfAny();
    return all && all->click ? &all->click : nullptr;
}

void ImageControl::setCaption(ButtonCaption caption) {
    flags_.hasCaption = true;
    // The window's caption slot is overwritten whole, and the window is told even when the caption
    // is equal.
    window().buttonCaption(*this) = std::move(caption);
    changed();
}

const ButtonCaption* ImageControl::caption() const {
    return flags_.hasCaption ? window().findButtonCaption(*this) : nullptr;
}

void ImageControl::setPressed(bool on) {
    if (flags_.pressed == on) return;
    flags_.pressed = on;
    changed();
}

// --- labels ---

LabelControl::LabelControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::Label, name, id),
      font_(window.defaultFont()),
      color_(window.color()) {}

void LabelControl::setCaption(std::string caption) {
    caption_ = std::move(caption);
    // fitToCaption reports through setBounds only when the size changes; changed() reports the new
    // text.
    if (autoSize_) fitToCaption();
    changed();
}

void LabelControl::setFont(Font font) {
    font_ = std::move(font);
    if (autoSize_) fitToCaption();
    changed();
}

void LabelControl::setColor(Color color) {
    color_ = color;
    changed();
}

void LabelControl::setTransparent(bool on) {
    transparent_ = on;
    changed();
}

void LabelControl::setWordWrap(bool on) {
    wordWrap_ = on;
    if (autoSize_) fitToCaption();
    changed();
}

void LabelControl::setAutoSize(bool on) {
    // No changed() here: only a resize through setBounds reaches the window, and turning it off
    // keeps the last measured size.
    autoSize_ = on;
    if (autoSize_) fitToCaption();
}

void LabelControl::fitToCaption() {
    // With wrap on, rows break at the current width; with it off, 0 is passed instead. Left and
    // top stay: bounds (10, 20, 50, 15) and an unwrapped caption measuring 120 by 30 become (10,
    // 20, 120, 30).
    const Size size = window().measureText(font_, caption_, wordWrap_ ? bounds().width : 0);
    setBounds({bounds().left, bounds().top, size.width, size.height});
}

// --- shapes ---

ShapeControl::ShapeControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::Shape, name, id) {}

void ShapeControl::setForm(ShapeForm form) {
    form_ = form;
    changed();
}
void ShapeControl::setBrush(Color color) {
    brush_ = color;
    changed();
}
void ShapeControl::setPen(Color color) {
    pen_ = color;
    changed();
}
void ShapeControl::setPenWidth(int width) {
    penWidth_ = width;
    changed();
}

// --- lists ---

ListControl::ListControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::List, name, id), font_(window.defaultFont()) {}

void ListControl::addItem(std::string item) {
    items_.push_back(std::move(item));
    changed();
}
void ListControl::setFont(Font font) {
    font_ = std::move(font);
    changed();
}
void ListControl::setColor(Color color) {
    color_ = color;
    changed();
}
void ListControl::setBorder(bool on) {
    border_ = on;
    changed();
}
void ListControl::setScrollWidth(int width) {
    scrollWidth_ = width;
    changed();
}

// --- one-line fields ---

EditControl::EditControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::Edit, name, id), font_(window.defaultFont()) {}

void EditControl::setText(std::string text) {
    // Text set by the engine notifies the window so the native field follows; typed text comes
    // through takeTypedText, which does not.
    text_ = std::move(text);
    changed();
}
void EditControl::setFont(Font font) {
    font_ = std::move(font);
    changed();
}
void EditControl::setColor(Color color) {
    color_ = color;
    changed();
}
void EditControl::setBorder(bool on) {
    border_ = on;
    changed();
}

VideoControl::VideoControl(MainWindow& window, NameKey name, ControlId id)
    : Control(window, ControlKind::Video, name, id) {}

}  // namespace velmora
