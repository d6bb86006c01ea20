#include "web/WebWindow.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/Encoding.h"
#include "platform/Palette.h"
#include "platform/Picture.h"
#include "web/WebPicture.h"

namespace velmora {
namespace {

// How often a waiting window looks at the page's input.
constexpr int kInputPollMs = 10;

std::string cssColorOf(Color color) {
    const std::optional<std::uint32_t> rgb = rgbOf(color);
    if (!rgb) return "transparent";
    return "rgb(" + std::to_string((*rgb >> 16) & 0xFF) + "," + std::to_string((*rgb >> 8) & 0xFF) +
           "," + std::to_string(*rgb & 0xFF) + ")";
}

std::string captionKey(const Font& font, const std::string& text, bool wrapped) {
    return font.name + '\x01' + std::to_string(font.size) + (font.bold ? 'b' : 'r') +
           (wrapped ? 'w' : 'u') + text;
}

std::optional<Key> keyOf(int code) {
    if (code < static_cast<int>(Key::Tab) || code > static_cast<int>(Key::F8)) return std::nullopt;
    return static_cast<Key>(code);
}

MouseButton buttonOf(int browserButton) {
    return browserButton == 2 ? MouseButton::Right
           : browserButton == 1 ? MouseButton::Middle
                                : MouseButton::Left;
}

std::string joinedItems(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) joined += '\n';
        joined += cp1251ToUtf8(item);
    }
    return joined;
}

}  // namespace

WebWindow::WebWindow(std::optional<Size> client, std::optional<Size> screen)
    : client_(client), screen_(screen) {
    if (!client_) pageSize_ = page::viewportSize();
}

WebWindow::~WebWindow() = default;

void WebWindow::setOnClose(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
}

void WebWindow::setOnResize(std::function<void()> onResize) {
    onResize_ = std::move(onResize);
}

Size WebWindow::clientSize() const {
    return client_ ? *client_ : pageSize_;
}

Size WebWindow::screenSize() const {
    return screen_ ? *screen_ : page::screenSize();
}

bool WebWindow::Caption::showsIn(int boxWidth) const {
    return boxWidth == wrapWidth || (wrapWidth > 0 && boxWidth == laidOut.size.width);
}

const WebWindow::Caption& WebWindow::captionOf(const Font& font, const std::string& text,
                                               int wrapWidth) const {
    Caption& caption = captions_[captionKey(font, text, wrapWidth > 0)];
    if (caption.wrapWidth == wrapWidth && !caption.laidOut.lines.empty()) return caption;
    const std::string css = cssFontOf(font);
    caption.wrapWidth = wrapWidth;
    caption.laidOut = layOutText(cp1251ToUtf8(text), wrapWidth, lineMetricsOf(font),
                                 [&css](const std::string& paragraph,
                                        std::vector<std::size_t> offsets) {
                                     return page::measureParagraph(css, paragraph,
                                                                   std::move(offsets));
                                 });
    return caption;
}

Size WebWindow::measureText(const Font& font, const std::string& text, int wrapWidth) const {
    return captionOf(font, text, wrapWidth).laidOut.size;
}

void WebWindow::handleInput() {
    ++inputDepth_;
    while (std::optional<page::Input> input = page::nextInput()) dispatch(*input);
    if (inputDepth_ == 1 && resizeQueued_) followPageSize();
    --inputDepth_;
    paintIfChanged();
}

void WebWindow::followPageSize() {
    resizeQueued_ = false;
    // Painted again in any case: the page's pixel density may be what changed.
    markAllDirty();
    if (client_) return;
    const Size now = page::viewportSize();
    if (now == pageSize_) return;
    pageSize_ = now;
    if (onResize_) onResize_();
}

void WebWindow::dispatch(const page::Input& input) {
    switch (input.kind) {
        case page::InputKind::Press:
        case page::InputKind::DoubleClick:
            pressDrawn(input.x, input.y, buttonOf(input.button),
                       input.kind == page::InputKind::DoubleClick);
            break;
        case page::InputKind::Release:
            releaseDrawn(input.x, input.y, buttonOf(input.button));
            break;
        case page::InputKind::Key:
            if (const std::optional<Key> key = keyOf(input.key)) keyPress(*key);
            break;
        case page::InputKind::FieldText:
            if (auto* field = dynamic_cast<EditControl*>(get(input.control)))
                field->takeTypedText(utf8ToCp1251(input.text));
            break;
        case page::InputKind::Move: {
            // A hand over an image that asks for one, as on the desktop.
            const Control* under = drawnControlAt(input.x, input.y);
            const bool hand = under && under->kind() == ControlKind::Image &&
                              static_cast<const ImageControl*>(under)->handCursor();
            if (hand != handCursor_) page::setCursor(handCursor_ = hand);
            break;
        }
        case page::InputKind::Focus:
            if (Control* control = get(input.control);
                control && control != focused() && control->visible() && focusable(*control))
                setFocus(control);
            break;
        case page::InputKind::PressButton: {
            // As the desktop's press action: a visible button is clicked as from the keyboard.
            Control* control = get(input.control);
            const Presentation* presented = control ? presentation(*control) : nullptr;
            if (presented && presented->role == ReaderRole::PushButton &&
                control->kind() == ControlKind::Image && control->visible())
                pressButton(static_cast<ImageControl&>(*control));
            break;
        }
        case page::InputKind::Resize:
            resizeQueued_ = true;
            break;
    }
}

void WebWindow::processMessages() {
    handleInput();
}

void WebWindow::sleep(int milliseconds) {
    // The browser shows what was painted only once the engine gives it the time.
    paintIfChanged();
    emscripten_sleep(std::max(0, milliseconds));
}

void WebWindow::processMessagesFor(int milliseconds) {
    const double end = emscripten_get_now() + std::max(0, milliseconds);
    do {
        handleInput();
        const double left = end - emscripten_get_now();
        emscripten_sleep(static_cast<unsigned>(std::clamp(left, 0.0, double{kInputPollMs})));
    } while (emscripten_get_now() < end);
    handleInput();
}

void WebWindow::close() {
    if (closed_) return;
    closed_ = true;
    if (onClose_) onClose_();
}

std::string WebWindow::title() const {
    return page::title();
}

void WebWindow::waitUntilShown() {
    paintIfChanged();
    page::waitForFrame();
}

void WebWindow::typeText(EditControl& field, const std::string& utf8) {
    page::setFieldText(static_cast<int>(field.id()), utf8);
    field.takeTypedText(utf8ToCp1251(utf8));
}

bool WebWindow::saveScreenshot(const std::string& file) const {
    const_cast<WebWindow*>(this)->paintIfChanged();
    return page::screenshot(std::filesystem::absolute(file).string());
}

void WebWindow::markDirty(Rect area) {
    changed_ = true;
    dirty_ = dirty_.united(area);
}

void WebWindow::markAllDirty() {
    changed_ = true;
    allDirty_ = true;
}

void WebWindow::paintIfChanged() {
    if (!std::exchange(changed_, false)) return;
    const Size client = clientSize();
    const Rect whole{0, 0, client.width, client.height};
    // A canvas of a new size starts blank.
    const bool all = std::exchange(allDirty_, false) || client != paintedSize_;
    const Rect area = all ? whole : dirty_.intersected(whole);
    dirty_ = {};
    paintedSize_ = client;
    if (!area.empty()) paint(area);
    // Every change of a drawn control repaints, so the readers follow the paint; they are made
    // after the canvas is drawn, so the player sees the scene first.
    syncReaders();
    if (std::exchange(focusToReader_, false)) focusReader();
}

bool WebWindow::Reader::shows(ReaderRole otherRole, const std::string& otherName, Rect otherBounds,
                              bool otherVisible) const {
    return role == otherRole && name == otherName && bounds == otherBounds &&
           visible == otherVisible;
}

// The readers of the presented drawn controls but decoration, as the desktop's tree holds them;
// only what changed since the last sync goes to the page.
void WebWindow::syncReaders() {
    const std::uint64_t sync = ++readerSync_;
    forEachPresented([&](const Control& control, const Presentation& presented) {
        if (control.isWindowed() || isDecoration(control)) return;
        const std::string name = spokenName(control);
        auto [kept, made] = readers_.try_emplace(control.id());
        Reader& reader = kept->second;
        reader.sync = sync;
        if (!made && reader.shows(presented.role, name, control.bounds(), control.visible()))
            return;
        reader = Reader{presented.role, name, control.bounds(), control.visible(), sync};
        page::showReader(static_cast<int>(control.id()), static_cast<int>(presented.role),
                         cp1251ToUtf8(name), reader.bounds, reader.visible);
    });
    for (auto it = readers_.begin(); it != readers_.end();) {
        if (it->second.sync == sync) {
            ++it;
            continue;
        }
        page::removeReader(static_cast<int>(it->first));
        it = readers_.erase(it);
    }
}

void WebWindow::focusReader() {
    const Control* now = focused();
    if (now && now->isWindowed()) return;  // the field's element has it already
    page::focusElement(now && readers_.count(now->id()) ? static_cast<int>(now->id()) : -1);
}

// Draws the controls that lie in area again, and nothing outside it: a click that hides a picture
// draws that picture's place, not the whole scene.
void WebWindow::paint(Rect area) {
    const Size client = clientSize();
    page::beginPaint(client.width, client.height, cssColorOf(color()), area);
    // The page draws out to whole pixels of a screen with a fractional pixel ratio, so a pixel
    // more on each side: every control that reaches what is drawn is drawn.
    const Rect reach{area.left - 1, area.top - 1, area.width + 2, area.height + 2};
    // Millions of one-pixel tiles are painted as one fill.
    const std::vector<TileRun>& runs = tileRuns_.runs(*this);
    auto run = runs.begin();
    for (std::size_t at = 0; at < drawnCount();) {
        if (run != runs.end() && run->position == at) {
            const auto& tile = static_cast<const ImageControl&>(*drawnAt(at));
            if (run->area.intersects(reach))
                page::fillTiles(pictureHandle(*tile.picture()), run->area, run->area.left,
                                run->area.top);
            at += (run++)->length;
            continue;
        }
        const Control* control = drawnAt(at++);
        if (!control || !control->visible() || !control->bounds().intersects(reach)) continue;
        switch (control->kind()) {
            case ControlKind::Image:
                paintImage(static_cast<const ImageControl&>(*control));
                break;
            case ControlKind::Label:
                paintLabel(static_cast<const LabelControl&>(*control));
                break;
            case ControlKind::Shape: {
                const auto& shape = static_cast<const ShapeControl&>(*control);
                page::drawShape(static_cast<int>(shape.form()), shape.bounds(),
                                std::max(1, shape.penWidth()), cssColorOf(shape.pen()),
                                cssColorOf(shape.brush()));
                break;
            }
            default:
                break;
        }
    }
    // The ring lies over every drawn control, so nothing hides which button has the focus.
    const Control* focus = focused();
    if (focus && focus->visible() && !focus->isWindowed()) page::drawFocusRing(focus->bounds());
    page::endPaint();
}

void WebWindow::paintImage(const ImageControl& image) {
    if (const ButtonCaption* caption = image.caption()) return paintCaptionButton(image, *caption);
    if (!image.picture()) return;
    const Picture& picture = *image.picture();
    const bool keyed = image.transparent() && !picture.hasAlpha();
    const Rect bounds = image.bounds();
    if (image.stretch()) {
        page::drawPicture(pictureHandle(picture), keyed, bounds, picture.size());
        return;
    }
    // Natural size from the top left corner, cut at the control's edges.
    const Size shown{std::min(bounds.width, picture.size().width),
                     std::min(bounds.height, picture.size().height)};
    page::drawPicture(pictureHandle(picture), keyed,
                      {bounds.left, bounds.top, shown.width, shown.height}, shown);
}

void WebWindow::paintLabel(const LabelControl& label) {
    const Rect bounds = label.bounds();
    if (!label.transparent()) page::fillRect(bounds, cssColorOf(label.color()));
    const int wrapWidth = label.wordWrap() ? std::max(1, bounds.width) : 0;
    // A label as wide as its caption measured shows the lines measuring found: wrapped anew
    // at that width, the words might break elsewhere.
    const auto kept = captions_.find(captionKey(label.font(), label.caption(), wrapWidth > 0));
    const bool keptShows = kept != captions_.end() && kept->second.showsIn(wrapWidth);
    const Caption& caption =
        keptShows ? kept->second : captionOf(label.font(), label.caption(), wrapWidth);
    drawLines(caption.laidOut, label.font(), bounds);
}

// Draws the lines as the desktop does, left and top aligned: it stops at the first line that
// reaches the box's bottom and cuts at the box's edges.
void WebWindow::drawLines(const LaidOutText& text, const Font& font, Rect bounds) const {
    const LineMetrics metrics = lineMetricsOf(font);
    const std::string css = cssFontOf(font);
    const std::string color = cssColorOf(font.color);
    page::clip(bounds);
    double height = 0;
    for (std::size_t i = 0; i < text.lines.size() && (i == 0 || height < bounds.height); ++i) {
        const TextLine& line = text.lines[i];
        page::drawText(line.text, bounds.left, bounds.top + line.top + metrics.ascent, css,
                       color);
        height = line.top + metrics.ascent + metrics.descent;
    }
    page::unclip();
}

void WebWindow::paintCaptionButton(const ImageControl& image, const ButtonCaption& caption) {
    const Rect bounds = image.bounds();
    page::drawButtonFace(bounds, cssColorOf(caption.face), image.pressed());
    // The words centred in the face, wrapped; held down, they sink with it.
    const int sink = image.pressed() ? 1 : 0;
    const Rect words{bounds.left + 2 + sink, bounds.top + 2 + sink, std::max(1, bounds.width - 4),
                     std::max(1, bounds.height - 4)};
    const LaidOutText& text = captionOf(caption.font, caption.text, words.width).laidOut;
    const double top = (words.height - text.size.height) / 2.0;
    page::clip(bounds);
    const LineMetrics metrics = lineMetricsOf(caption.font);
    const std::string css = cssFontOf(caption.font);
    const std::string color = cssColorOf(caption.font.color);
    for (const TextLine& line : text.lines) {
        const int left = words.left + static_cast<int>((words.width - line.width) / 2);
        page::drawText(line.text, left, words.top + top + line.top + metrics.ascent, css, color);
    }
    page::unclip();
}

void WebWindow::controlCreated(Control& control) {
    switch (control.kind()) {
        case ControlKind::List:
            page::createElement(static_cast<int>(control.id()), page::ElementKind::List);
            break;
        case ControlKind::Edit:
            page::createElement(static_cast<int>(control.id()), page::ElementKind::Field);
            break;
        case ControlKind::Video:
            page::createElement(static_cast<int>(control.id()), page::ElementKind::Video);
            break;
        default:
            return;
    }
}

void WebWindow::syncElement(Control& control) {
    const int id = static_cast<int>(control.id());
    page::placeElement(id, control.bounds(), control.visible());
    if (auto* list = dynamic_cast<ListControl*>(&control)) {
        page::setListItems(id, joinedItems(list->items()));
        page::styleElement(id, cssFontOf(list->font()), cssColorOf(list->color()),
                           cssColorOf(list->font().color), list->border());
    }
    if (auto* field = dynamic_cast<EditControl*>(&control)) {
        page::setFieldText(id, cp1251ToUtf8(field->text()));
        page::styleElement(id, cssFontOf(field->font()), cssColorOf(field->color()),
                           cssColorOf(field->font().color), field->border());
    }
    if (const Presentation* presented = presentation(control))
        page::nameElement(id, cp1251ToUtf8(presented->name));
}

void WebWindow::controlChanged(Control& control, Rect previousBounds) {
    if (control.isWindowed()) return syncElement(control);
    markDirty(previousBounds);
    markDirty(control.bounds());
}

void WebWindow::controlDestroying(Control& control) {
    PlayWindow::controlDestroying(control);
    if (control.isWindowed()) page::destroyElement(static_cast<int>(control.id()));
    else markDirty(control.bounds());
}

void WebWindow::stackingChanged(Control& control) {
    if (control.isWindowed()) return page::raiseElement(static_cast<int>(control.id()));
    markDirty(control.bounds());
}

void WebWindow::focusChanged(Control* previous) {
    Control* now = focused();
    if (previous && !previous->isWindowed()) markDirty(previous->bounds());
    if (now && !now->isWindowed()) markDirty(now->bounds());
    // The field's own element takes the keys while a field has the focus; the button's reader
    // otherwise, so screen readers follow the focus ring, or the canvas.
    if (now && now->isWindowed()) {
        page::focusElement(static_cast<int>(now->id()));
    } else {
        focusToReader_ = true;
        changed_ = true;
    }
    tellFocusHandler(now);
}

PlayWindow::Forwarded WebWindow::forwardToWindowed(MouseEvent event, int x, int y,
                                                   MouseButton /*button*/) {
    const std::vector<Control*> order = stackingOrder();
    for (auto it = order.rbegin(); it != order.rend() && (*it)->isWindowed(); ++it) {
        Control& control = **it;
        if (!control.visible() || !control.bounds().contains(x, y)) continue;
        // A field takes the focus when pressed, as the player's click gives it.
        if (event != MouseEvent::Release && control.kind() == ControlKind::Edit)
            setFocus(&control);
        return {true, &control};
    }
    return {};
}

}  // namespace velmora
