#include "desktop/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "desktop/DisplayServer.h"
#include "desktop/FreshMemory.h"
#include "desktop/GameStyle.h"
#include "desktop/PictureQt.h"
#include "desktop/QtAccessibility.h"
#include "desktop/QtSupport.h"
#include "desktop/VideoSurface.h"
#include "platform/Picture.h"
#include "platform/TileRuns.h"

namespace velmora {
namespace {

// How long the first build waits for the window manager to maximise the window, and how often
// it looks.
constexpr int kPlacementBoundMs = 2000;
constexpr int kPlacementPollMs = 10;

MouseButton toMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}

Qt::MouseButton toQtButton(MouseButton button) {
    switch (button) {
        case MouseButton::Right:
            return Qt::RightButton;
        case MouseButton::Middle:
            return Qt::MiddleButton;
        default:
            return Qt::LeftButton;
    }
}

void paintImage(QPainter& painter, const ImageControl& image, ButtonFocus focus) {
    if (const ButtonCaption* caption = image.caption()) {
        PaintCaptionButton(painter, *QApplication::style(), toQRect(image.bounds()), *caption,
                           image.pressed() ? ButtonPress::Down : ButtonPress::Up, focus);
        return;
    }
    if (!image.picture()) return;
    const QImage& picture = pictureImage(*image.picture(), image.transparent());
    const QRect bounds = toQRect(image.bounds());
    if (image.stretch()) {
        painter.drawImage(bounds, picture);
    } else {
        // Natural size from the top left corner, cut at the control's edges.
        const QRect source(0, 0, std::min(bounds.width(), picture.width()),
                           std::min(bounds.height(), picture.height()));
        painter.drawImage(bounds.topLeft(), picture, source);
    }
}

// Fills area with the tile's picture repeated from the run's top left corner.
void paintTileRun(QPainter& painter, const ImageControl& firstTile, const QRegion& area,
                  QPoint origin) {
    if (area.isEmpty()) return;
    painter.save();
    painter.setBrushOrigin(origin);
    const QBrush tiles(pictureImage(*firstTile.picture(), false));
    for (const QRect& part : area) painter.fillRect(part, tiles);
    painter.restore();
}

// Paints the part of a label that shows: drawing glyphs that a control above paints over
// costs as much as drawing those that show.
void paintLabel(QPainter& painter, const LabelControl& label, const QRegion& shown,
                const CaptionLayouts& captions) {
    if (shown.isEmpty()) return;
    const QRect bounds = toQRect(label.bounds());
    // A rectangle at a time: filling through a clip of several rectangles costs far more.
    if (!label.transparent()) {
        const QColor color = toQColor(label.color());
        for (const QRect& part : shown) painter.fillRect(part, color);
    }
    painter.save();
    painter.setClipRegion(shown);
    painter.setPen(toQColor(label.font().color));
    captions.draw(painter, label.font(), bounds, label.wordWrap(), label.caption());
    painter.restore();
}

// The area a drawn control covers with opaque pixels of its own, hiding whatever lies below.
QRect opaqueArea(const Control& control) {
    if (!control.visible()) return {};
    const QRect bounds = toQRect(control.bounds());
    if (control.kind() == ControlKind::Label)
        return static_cast<const LabelControl&>(control).transparent() ? QRect() : bounds;
    if (control.kind() != ControlKind::Image) return {};
    const auto& image = static_cast<const ImageControl&>(control);
    const auto& picture = image.picture();
    if (!picture || image.transparent() || picture->hasAlpha()) return {};
    if (image.stretch()) return bounds;
    // At its natural size from the top left corner, cut at the control's edges.
    return bounds &
           QRect(bounds.left(), bounds.top(), picture->size().width, picture->size().height);
}

// The part of area that none of the drawn controls just above position hides. Only a few are
// looked at: a control further up rarely lies over this one, and painting a part that is
// painted over later is merely work.
QRegion uncoveredPart(const MainWindow& window, std::size_t position, const QRect& area) {
    constexpr std::size_t kControlsLookedAt = 64;
    QRegion part(area);
    const std::size_t end = std::min(window.drawnCount(), position + 1 + kControlsLookedAt);
    for (std::size_t above = position + 1; above < end && !part.isEmpty(); ++above) {
        const Control* control = window.drawnAt(above);
        if (!control) continue;
        const QRect hides = opaqueArea(*control);
        if (hides.intersects(area)) part -= hides;
    }
    return part;
}

void paintShape(QPainter& painter, const ShapeControl& shape) {
    const int penWidth = std::max(1, shape.penWidth());
    QRectF area = QRectF(toQRect(shape.bounds()))
                      .adjusted(penWidth / 2.0, penWidth / 2.0, -penWidth / 2.0, -penWidth / 2.0);
    if (area.width() < 0 || area.height() < 0) return;
    const ShapeForm form = shape.form();
    const bool square =
        form == ShapeForm::Square || form == ShapeForm::RoundSquare || form == ShapeForm::Circle;
    if (square) {
        const double side = std::min(area.width(), area.height());
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing,
                          form != ShapeForm::Rectangle && form != ShapeForm::Square);
    painter.setPen(QPen(toQColor(shape.pen()), penWidth));
    painter.setBrush(toQColor(shape.brush()));
    const double corner = std::min(area.width(), area.height()) / 8.0;
    switch (form) {
        case ShapeForm::Rectangle:
        case ShapeForm::Square:
            painter.drawRect(area);
            break;
        case ShapeForm::RoundRect:
        case ShapeForm::RoundSquare:
            painter.drawRoundedRect(area, corner, corner);
            break;
        case ShapeForm::Ellipse:
        case ShapeForm::Circle:
            painter.drawEllipse(area);
            break;
    }
    painter.restore();
}

// Paints the control at position in the window's drawn order, within dirty.
void paintControl(QPainter& painter, const MainWindow& window, const CaptionLayouts& captions,
                  std::size_t position, const QRect& dirty) {
    const Control& control = *window.drawnAt(position);
    switch (control.kind()) {
        case ControlKind::Image:
            paintImage(painter, static_cast<const ImageControl&>(control),
                       window.focused() == &control ? ButtonFocus::On : ButtonFocus::Off);
            break;
        case ControlKind::Label:
            paintLabel(painter, static_cast<const LabelControl&>(control),
                       uncoveredPart(window, position, toQRect(control.bounds()) & dirty),
                       captions);
            break;
        case ControlKind::Shape:
            paintShape(painter, static_cast<const ShapeControl&>(control));
            break;
        default:
            break;
    }
}

// Black, white, black, two pixels each, over the button's edge: one of them stands out on any
// picture.
void paintFocusRing(QPainter& painter, const Rect& bounds) {
    const QRectF ring = QRectF(toQRect(bounds)).adjusted(3, 3, -3, -3);
    if (ring.width() <= 0 || ring.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(ring);
    painter.restore();
}

std::optional<Key> keyOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Tab:
            return event.modifiers() & Qt::ShiftModifier ? Key::BackTab : Key::Tab;
        case Qt::Key_Backtab:
            return Key::BackTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_F2:
            return Key::F2;
        case Qt::Key_F5:
            return Key::F5;
        case Qt::Key_F6:
            return Key::F6;
        case Qt::Key_F7:
            return Key::F7;
        case Qt::Key_F8:
            return Key::F8;
        default:
            return std::nullopt;
    }
}

// A held key repeats: pressing a button by keyboard, like a mouse click, happens once.
bool isRepeatedPress(const QKeyEvent& event, Key key) {
    return event.isAutoRepeat() && (key == Key::Enter || key == Key::Space);
}

void applyColors(QWidget& widget, Color background, Color text) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, toQColor(background));
    palette.setColor(QPalette::Window, toQColor(background));
    palette.setColor(QPalette::Text, toQColor(text));
    widget.setPalette(palette);
}

void syncList(QListWidget& widget, const ListControl& list) {
    if (widget.count() != static_cast<int>(list.items().size())) {
        widget.clear();
        QStringList items;
        items.reserve(static_cast<qsizetype>(list.items().size()));
        for (const std::string& item : list.items()) items.append(toQString(item));
        widget.addItems(items);
    }
    widget.setFont(toQFont(list.font()));
    applyColors(widget, list.color(), list.font().color);
    widget.setFrameShape(list.border() ? QFrame::StyledPanel : QFrame::NoFrame);
}

void syncEdit(QLineEdit& widget, const EditControl& edit) {
    const QString text = toQString(edit.text());
    if (widget.text() != text) widget.setText(text);
    widget.setFont(toQFont(edit.font()));
    applyColors(widget, edit.color(), edit.font().color);
    widget.setFrame(edit.border());
}

}  // namespace

class QtMainWindow::Form : public QWidget {
  public:
    explicit Form(QtMainWindow& owner) : owner_(owner) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        prepareWindowMemory(painter);
        const QRect dirty = event->rect();
        painter.fillRect(dirty, toQColor(owner_.color()));
        // Millions of one-pixel tiles are painted as one fill.
        const std::vector<TileRun>& runs = tileRuns_.runs(owner_);
        auto run = runs.begin();
        for (std::size_t at = 0; at < owner_.drawnCount();) {
            if (run != runs.end() && run->position == at) {
                // Only what the controls just above the run leave showing, such as a big
                // background over the tiles.
                const QRegion shown =
                    uncoveredPart(owner_, at + run->length - 1, toQRect(run->area) & dirty);
                paintTileRun(painter, static_cast<const ImageControl&>(*owner_.drawnAt(at)), shown,
                             toQRect(run->area).topLeft());
                at += (run++)->length;
                continue;
            }
            const Control* control = owner_.drawnAt(at);
            if (control && control->visible() && dirty.intersects(toQRect(control->bounds())))
                paintControl(painter, owner_, owner_.captions_, at, dirty);
            ++at;
        }
        // The ring lies over every drawn control, so nothing hides which button has the focus.
        const Control* focused = owner_.focused();
        if (focused && focused->visible() && !focused->isWindowed())
            paintFocusRing(painter, focused->bounds());
    }

    bool event(QEvent* event) override {
        // Qt repaints the whole window when it becomes active or inactive and when it takes or
        // loses the keyboard focus, for palettes and focus frames that differ between the
        // states. What the scene paints depends on neither (it draws its own focus ring), and
        // the fields and lists that do repaint themselves: on a big scene a second paint of
        // everything, when the window manager activates the new window, would double the
        // first frame. The activation still goes to the fields and lists, as Qt sends it.
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
            for (QObject* child : children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                if (widget && widget->isVisible() && !widget->isWindow())
                    QCoreApplication::sendEvent(widget, event);
            }
            return true;
        }
        // Tab moves through the scene's own focus order, not Qt's chain of child widgets.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                owner_.keyPress(*keyOf(*key));
                return true;
            }
        }
        return QWidget::event(event);
    }

    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

    void keyPressEvent(QKeyEvent* event) override {
        const std::optional<Key> key = keyOf(*event);
        if (!key) return QWidget::keyPressEvent(event);
        if (!isRepeatedPress(*event, *key)) owner_.keyPress(*key);
    }

    // Qt's own focus chain stays out of the scene's order: a field that is hidden while it
    // has the focus keeps its place in that order rather than handing the focus on.
    bool focusNextPrevChild(bool) override { return true; }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        owner_.pressDrawn(at.x(), at.y(), toMouseButton(event->button()), false);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        owner_.pressDrawn(at.x(), at.y(), toMouseButton(event->button()), true);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        owner_.releaseDrawn(at.x(), at.y(), toMouseButton(event->button()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        const Control* under = owner_.drawnControlAt(at.x(), at.y());
        const bool hand = under && under->kind() == ControlKind::Image &&
                          static_cast<const ImageControl*>(under)->handCursor();
        setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void closeEvent(QCloseEvent* event) override {
        // The close step runs once, however often the window is asked to close.
        if (!closed_ && owner_.onClose_) owner_.onClose_();
        closed_ = true;
        event->accept();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (owner_.activated_) return;
        owner_.activated_ = true;
        owner_.activateWhenPlaced();
    }

  private:
    // The first paint into new window memory fills all of it (the first frame, or the first
    // after a resize): the memory is asked for in one go rather than a page at a time.
    void prepareWindowMemory(QPainter& painter) {
        const QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) return;
        const QImage& pixels = *static_cast<QImage*>(device);
        if (pixels.constBits() == preparedPixels_) return;
        preparedPixels_ = pixels.constBits();
        PrepareForWriting(pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes()));
    }

    QtMainWindow& owner_;
    TileRunCache tileRuns_;
    bool closed_ = false;
    const uchar* preparedPixels_ = nullptr;
};

namespace {

// The keys a field passes on to the scene: the rest (letters, Space, Left, Right) are typing.
class FieldKeys : public QObject {
  public:
    FieldKeys(QtMainWindow& window, QObject* parent) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (Control* field = fieldOf(watched)) window_.setFocus(field);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const std::optional<Key> key = keyOf(*keyEvent);
        if (!key || *key == Key::Space || *key == Key::Left || *key == Key::Right) return false;
        if (!isRepeatedPress(*keyEvent, *key)) window_.keyPress(*key);
        return true;
    }

  private:
    Control* fieldOf(QObject* widget) const {
        for (Control* control : window_.stackingOrder())
            if (window_.nativeWidget(*control) == widget) return control;
        return nullptr;
    }
    QtMainWindow& window_;
};

}  // namespace

QtMainWindow::QtMainWindow(WindowGeometry geometry)
    : form_(std::make_unique<Form>(*this)), geometry_(geometry) {
    form_->setWindowTitle("VELMORA");
    form_->setAttribute(Qt::WA_QuitOnClose, true);
    // Keys reach the scene; a click on the scene's background leaves a field's focus alone.
    form_->setFocusPolicy(Qt::TabFocus);
    accessibility_ = std::make_unique<SceneAccessibility>(*this);
}

QtMainWindow::~QtMainWindow() {
    accessibility_.reset();
    // Native widgets are children of the form and go with it.
    natives_.clear();
}

void QtMainWindow::show() {
    if (geometry_.client) {
        form_->resize(geometry_.client->width, geometry_.client->height);
        form_->show();
        return;
    }
    // Without a window manager showMaximized() leaves the window small: take the area ourselves.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form_->setGeometry(screen->availableGeometry());
    form_->showMaximized();
}

QWidget* QtMainWindow::widget() const {
    return form_.get();
}

QWidget* QtMainWindow::nativeWidget(const Control& control) const {
    const auto found = natives_.find(control.id());
    return found == natives_.end() ? nullptr : found->second;
}

VideoSurface* QtMainWindow::videoSurface() const {
    for (const auto& [id, widget] : natives_)
        if (auto* surface = dynamic_cast<VideoSurface*>(widget)) return surface;
    return nullptr;
}

void QtMainWindow::setOnClose(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
}

void QtMainWindow::setOnFirstActivation(std::function<void()> onActivate) {
    onFirstActivation_ = std::move(onActivate);
}

Size QtMainWindow::clientSize() const {
    if (geometry_.client) return *geometry_.client;
    return {form_->width(), form_->height()};
}

Size QtMainWindow::screenSize() const {
    if (geometry_.screen) return *geometry_.screen;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {800, 600};
    return {screen->geometry().width(), screen->geometry().height()};
}

Size QtMainWindow::measureText(const Font& font, const std::string& text, int wrapWidth) const {
    const QSize size = captions_.measure(font, text, wrapWidth);
    return {size.width(), size.height()};
}

void QtMainWindow::expectTexts(const Font& font, int wrapWidth,
                               const std::vector<std::string>& texts) const {
    captions_.expect(font, wrapWidth, texts);
}

void QtMainWindow::activateWhenPlaced() {
    const auto activate = [this] {
        if (onFirstActivation_) onFirstActivation_();
    };
    // A client size given on the command line is used as it is, and without a window manager
    // the window keeps the area show() gave it: start-up runs at once, from the event loop.
    if (geometry_.client || !windowManagerDecides()) {
        QTimer::singleShot(0, form_.get(), activate);
        return;
    }
    // Otherwise the scene waits for the client area the player will see: the window manager's
    // maximised size, title bar and panels taken off. One that never maximises the window
    // holds the game back no longer than the bound.
    auto* poll = new QTimer(form_.get());
    poll->setInterval(kPlacementPollMs);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, form_.get(), [this, poll, waited, activate] {
        if (!maximisedByWindowManager(*form_) && waited.elapsed() < kPlacementBoundMs) return;
        poll->stop();
        poll->deleteLater();
        activate();
    });
    poll->start();
}

void QtMainWindow::processMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    paintPending();
}

void QtMainWindow::waitUntilShown() {
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(kPlacementBoundMs);
    // Each pass waits for the next event; the bound's timeout is one, so the loop ends in time.
    while (!shownOnScreen(*form_) && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    processMessages();
}

std::string QtMainWindow::title() const {
    return form_->windowTitle().toStdString();
}

void QtMainWindow::processMessagesFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

void QtMainWindow::typeText(EditControl& field, const std::string& utf8) {
    // The widget tells the field what it shows, as it does when the player types.
    if (auto* edit = dynamic_cast<QLineEdit*>(nativeWidget(field)))
        edit->setText(QString::fromStdString(utf8));
}

bool QtMainWindow::saveScreenshot(const std::string& file) const {
    return form_->grab().save(QString::fromStdString(file), "PNG");
}

void QtMainWindow::paintPending() {
    if (!dirty_.isNull()) {
        form_->update(dirty_);
        dirty_ = QRect();
    }
    // Paints every area waiting for a repaint (the window's and its fields' and lists') into
    // the window now, then makes sure the display server has shown it.
    QEvent paintNow(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(form_.get(), &paintNow);
    syncWithDisplay();
}

void QtMainWindow::sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtMainWindow::close() {
    form_->close();
}

void QtMainWindow::controlCreated(Control& control) {
    QWidget* native = nullptr;
    switch (control.kind()) {
        case ControlKind::List:
            native = new QListWidget(form_.get());
            // Lists only show items; the keys stay with the scene's own focus order.
            native->setFocusPolicy(Qt::NoFocus);
            break;
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(form_.get());
            edit->setTextMargins(0, 0, 0, 0);
            const Handle<EditControl> model = handle(static_cast<EditControl&>(control));
            QObject::connect(edit, &QLineEdit::textChanged, edit, [model](const QString& text) {
                if (EditControl* field = model.get()) field->takeTypedText(fromQString(text));
            });
            edit->installEventFilter(new FieldKeys(*this, edit));
            // Not Qt's tab focus: Qt would otherwise hand the first field the focus whenever the
            // window becomes active, and the scene starts without a focused control.
            edit->setFocusPolicy(Qt::ClickFocus);
            native = edit;
            break;
        }
        case ControlKind::Video:
            native = new VideoSurface(form_.get());
            native->setFocusPolicy(Qt::NoFocus);
            break;
        default:
            return;
    }
    // A click the widget does not use must not fall through to a button beneath it.
    native->setAttribute(Qt::WA_NoMousePropagation);
    natives_[control.id()] = native;
    native->raise();
}

void QtMainWindow::syncNative(Control& control) {
    QWidget* native = nativeWidget(control);
    if (!native) return;
    native->setGeometry(toQRect(control.bounds()));
    native->setVisible(control.visible());
    if (auto* list = dynamic_cast<QListWidget*>(native))
        syncList(*list, static_cast<ListControl&>(control));
    if (auto* edit = dynamic_cast<QLineEdit*>(native))
        syncEdit(*edit, static_cast<EditControl&>(control));
    // A list lays out its items only when control returns to the event loop; laying them out
    // now shows them in the very first frame (and in a screenshot taken before any event).
    if (auto* list = dynamic_cast<QListWidget*>(native)) list->doItemsLayout();
    if (const Presentation* presented = presentation(control))
        native->setAccessibleName(toQString(presented->name));
}

void QtMainWindow::controlChanged(Control& control, Rect previousBounds) {
    if (control.isWindowed()) {
        syncNative(control);
        return;
    }
    markDirty(previousBounds);
    markDirty(control.bounds());
}

void QtMainWindow::markDirty(Rect area) {
    if (area.width <= 0 || area.height <= 0) return;
    dirty_ = dirty_.united(toQRect(area));
    if (repaintPosted_) return;
    repaintPosted_ = true;
    QTimer::singleShot(0, form_.get(), [this] {
        repaintPosted_ = false;
        form_->update(dirty_);
        dirty_ = QRect();
    });
}

void QtMainWindow::controlDestroying(Control& control) {
    PlayWindow::controlDestroying(control);
    accessibility_->forget(control);
    const auto found = natives_.find(control.id());
    if (found != natives_.end()) {
        found->second->hide();
        found->second->deleteLater();
        natives_.erase(found);
        return;
    }
}

void QtMainWindow::stackingChanged(Control& control) {
    if (QWidget* native = nativeWidget(control)) {
        native->raise();
        return;
    }
    markDirty(control.bounds());
}

void QtMainWindow::sceneChanged() {
    const Size client = clientSize();
    markDirty({0, 0, client.width, client.height});
}

void QtMainWindow::colorChanged() {
    form_->update();
}

void QtMainWindow::focusChanged(Control* previous) {
    Control* now = focused();
    if (previous && !previous->isWindowed()) markDirty(previous->bounds());
    if (now && !now->isWindowed()) markDirty(now->bounds());
    // The field's own widget takes the keys while a field has the focus; the scene otherwise.
    if (QWidget* native = now ? nativeWidget(*now) : nullptr)
        native->setFocus(Qt::TabFocusReason);
    else if (previous && previous->isWindowed())
        form_->setFocus(Qt::TabFocusReason);
    accessibility_->focusMoved(now);
    tellFocusHandler(now);
}

PlayWindow::Forwarded QtMainWindow::forwardToWindowed(MouseEvent event, int x, int y,
                                                      MouseButton button) {
    QWidget* child = form_->childAt(x, y);
    if (!child) return {};
    const QPointF local = child->mapFrom(form_.get(), QPointF(x, y));
    const Qt::MouseButton pressed = toQtButton(button);
    const QEvent::Type type = event == MouseEvent::Press         ? QEvent::MouseButtonPress
                              : event == MouseEvent::DoubleClick ? QEvent::MouseButtonDblClick
                                                                 : QEvent::MouseButtonRelease;
    const Qt::MouseButtons held = event == MouseEvent::Release ? Qt::NoButton : pressed;
    QMouseEvent mouse(type, local, child->mapToGlobal(local), pressed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &mouse);
    for (const auto& [id, native] : natives_)
        if (native == child) return {true, get(id)};
    return {true, nullptr};
}

}  // namespace velmora
