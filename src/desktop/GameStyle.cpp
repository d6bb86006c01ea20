#include "desktop/GameStyle.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <optional>

#include "desktop/QtSupport.h"
#include "platform/Controls.h"

namespace velmora {
namespace {

class GameStyle : public QProxyStyle {
  public:
    GameStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == PE_PanelLineEdit && frame && qobject_cast<const QLineEdit*>(widget) &&
            painter->transform().isIdentity() && !option->rect.isEmpty()) {
            const qreal ratio = painter->device()->devicePixelRatioF();
            if (const std::optional<QString> key = panelKey(*frame, ratio)) {
                painter->drawPixmap(option->rect.topLeft(),
                                    fieldPanel(*frame, *key, ratio, widget));
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

  private:
    // What the panel's pixels depend on: its size, state and frame, and the colours it is
    // painted in (each widget holds a palette object of its own, so the palette's identity
    // would tell fields alike apart). None for a palette with patterns or gradients.
    static std::optional<QString> panelKey(const QStyleOptionFrame& frame, qreal ratio) {
        QString key = QStringLiteral("velmora-field-%1x%2-%3-%4-%5-%6-%7-%8")
                          .arg(frame.rect.width())
                          .arg(frame.rect.height())
                          .arg(static_cast<int>(frame.state))
                          .arg(static_cast<int>(frame.palette.currentColorGroup()))
                          .arg(frame.lineWidth)
                          .arg(frame.midLineWidth)
                          .arg(static_cast<int>(frame.features))
                          .arg(ratio);
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = frame.palette.brush(static_cast<QPalette::ColorRole>(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return {};
            key += QLatin1Char('-') + QString::number(quint64(brush.color().rgba64()), 16);
        }
        return key;
    }

    // The panel as the base style draws it on a clear picture of its size.
    QPixmap fieldPanel(const QStyleOptionFrame& frame, const QString& key, qreal ratio,
                       const QWidget* widget) const {
        QPixmap panel;
        if (QPixmapCache::find(key, &panel)) return panel;
        QImage image(frame.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        QStyleOptionFrame atOrigin = frame;
        atOrigin.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &imagePainter, widget);
        imagePainter.end();
        panel = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, panel);
        return panel;
    }
};

}  // namespace

QStyle* CreateGameStyle() {
    return new GameStyle;
}

void PaintCaptionButton(QPainter& painter, const QStyle& style, const QRect& bounds,
                        const ButtonCaption& caption, ButtonPress press, ButtonFocus focus) {
    const bool down = press == ButtonPress::Down;
    QStyleOptionButton option;
    option.rect = bounds;
    option.state = QStyle::State_Enabled | QStyle::State_Active |
                   (down ? QStyle::State_Sunken : QStyle::State_Raised);
    if (focus == ButtonFocus::On) option.state |= QStyle::State_HasFocus;
    const QColor face = toQColor(caption.face);
    const QColor letters = toQColor(caption.font.color);
    option.palette = QGuiApplication::palette();
    option.palette.setColor(QPalette::Button, face);
    option.palette.setColor(QPalette::Window, face);
    option.palette.setColor(QPalette::ButtonText, letters);
    const QFont font = toQFont(caption.font);
    option.fontMetrics = QFontMetrics(font);
    painter.save();
    style.drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
    // Drawn here rather than by the style's label, which would take "&" for a shortcut mark
    // and never wrap. Held down, the words sink with the face, as a child sees a key go down.
    QRect wordsArea = style.subElementRect(QStyle::SE_PushButtonContents, &option, nullptr);
    if (down) wordsArea.translate(1, 1);
    painter.setFont(font);
    painter.setPen(letters);
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.drawText(wordsArea, Qt::AlignCenter | Qt::TextWordWrap, toQString(caption.text));
    painter.restore();
}

}  // namespace velmora
