#include "app/Inspection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "app/ReportWindow.h"
#include "platform/Encoding.h"
#include "platform/Media.h"
#include "platform/QtWindow.h"
#include "scene/Game.h"

namespace velmora {
namespace {

QString text(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}
QJsonValue colorValue(Color color) {
    return static_cast<qint64>(color);
}

QJsonArray boundsValue(Rect r) {
    return QJsonArray{r.left, r.top, r.width, r.height};
}

QJsonObject fontValue(const Font& font) {
    return QJsonObject{{"name", text(font.name)},
                       {"size", font.size},
                       {"bold", font.bold},
                       {"color", colorValue(font.color)}};
}

const char* formName(ShapeForm form) {
    switch (form) {
        case ShapeForm::Rectangle:
            return "rectangle";
        case ShapeForm::Square:
            return "square";
        case ShapeForm::RoundRect:
            return "roundrect";
        case ShapeForm::RoundSquare:
            return "roundsquare";
        case ShapeForm::Ellipse:
            return "ellipse";
        case ShapeForm::Circle:
            return "circle";
    }
    return "circle";
}

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Image:
            return "image";
        case ControlKind::Label:
            return "label";
        case ControlKind::Shape:
            return "shape";
        case ControlKind::List:
            return "list";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Video:
            return "video";
    }
    return "image";
}

void addKindFields(QJsonObject& object, const Control& control, Game& game) {
    switch (control.kind()) {
        case ControlKind::Image: {
            const auto& image = static_cast<const ImageControl&>(control);
            object["picture"] = text(image.picturePath());
            object["stretch"] = image.stretch();
            object["transparent"] = image.transparent();
            object["handCursor"] = image.handCursor();
            break;
        }
        case ControlKind::Label: {
            const auto& label = static_cast<const LabelControl&>(control);
            object["caption"] = text(label.caption());
            object["font"] = fontValue(label.font());
            object["color"] = colorValue(label.color());
            object["transparent"] = label.transparent();
            object["wordWrap"] = label.wordWrap();
            break;
        }
        case ControlKind::Shape: {
            const auto& shape = static_cast<const ShapeControl&>(control);
            object["form"] = formName(shape.form());
            object["brush"] = colorValue(shape.brush());
            object["pen"] = colorValue(shape.pen());
            object["penWidth"] = shape.penWidth();
            break;
        }
        case ControlKind::List: {
            const auto& list = static_cast<const ListControl&>(control);
            QJsonArray items;
            for (const std::string& item : list.items()) items.append(text(item));
            object["items"] = items;
            object["font"] = fontValue(list.font());
            object["color"] = colorValue(list.color());
            object["border"] = list.border();
            object["scrollWidth"] = list.scrollWidth();
            break;
        }
        case ControlKind::Edit: {
            const auto& edit = static_cast<const EditControl&>(control);
            object["text"] = text(edit.text());
            object["font"] = fontValue(edit.font());
            object["color"] = colorValue(edit.color());
            object["border"] = edit.border();
            break;
        }
        case ControlKind::Video:
            object["file"] = text(game.VideoFileName);
            object["playing"] = game.video().playing();
            break;
    }
}

template <class T>
QJsonArray slotsValue(const std::vector<Handle<T>>& entries) {
    QJsonArray array;
    for (const Handle<T>& slot : entries) {
        const T* control = slot.get();
        array.append(control ? QJsonValue(text(control->name())) : QJsonValue());
    }
    return array;
}

QJsonObject collectionsValue(const Collections& c) {
    QJsonArray textIndex;
    for (const TextEntry& entry : c.TextIndex)
        textIndex.append(QJsonArray{entry.FirstLine, entry.LineCount});
    const ImageControl* big = c.BigBackground.get();
    return QJsonObject{{"BackTiles", slotsValue(c.BackTiles)},
                       {"BigBackground", big ? QJsonValue(text(big->name())) : QJsonValue()},
                       {"FramePieces", slotsValue(c.FramePieces)},
                       {"Corners", slotsValue(c.Corners)},
                       {"Pictures", slotsValue(c.Pictures)},
                       {"Shapes", slotsValue(c.Shapes)},
                       {"Lists", slotsValue(c.Lists)},
                       {"TextLines", slotsValue(c.TextLines)},
                       {"TextIndex", textIndex},
                       {"TextWindows", slotsValue(c.TextWindows)},
                       {"Buttons", slotsValue(c.Buttons)},
                       {"OutcomeButtons", slotsValue(c.OutcomeButtons)}};
}

QJsonArray stringsValue(const std::vector<std::string>& strings) {
    QJsonArray array;
    for (const std::string& s : strings) array.append(text(s));
    return array;
}

bool isMeasuringControl(const Control& control, const Game& game) {
    return &control == &game.ImageServant || &control == &game.LabelServant;
}

}  // namespace

QJsonObject InspectionJson(Game& game, const QtMainWindow& window, const InspectionLog& log) {
    QJsonArray controls;
    for (const Control* control : window.stackingOrder()) {
        if (isMeasuringControl(*control, game)) continue;
        QJsonObject object{{"name", text(control->name())},
                           {"kind", kindName(control->kind())},
                           {"bounds", boundsValue(control->bounds())},
                           {"visible", control->visible()}};
        addKindFields(object, *control, game);
        controls.append(object);
    }
    const Size client = window.clientSize();
    const Size screen = window.screenSize();
    const VideoControl& video = game.VideoWindow1;
    return QJsonObject{
        {"caption", window.widget()->windowTitle()},
        {"client", QJsonArray{client.width, client.height}},
        {"screen", QJsonArray{screen.width, screen.height}},
        {"color", colorValue(window.color())},
        {"controls", controls},
        {"collections", collectionsValue(game.collections)},
        {"reports", stringsValue(log.reports)},
        {"errors", stringsValue(log.errors)},
        {"sound",
         QJsonObject{{"file", game.lastSoundRequested ? QJsonValue(text(*game.lastSoundRequested))
                                                      : QJsonValue()},
                     {"playing", game.audio().playing()}}},
        {"video", QJsonObject{{"file", text(game.VideoFileName)},
                              {"playing", game.video().playing()},
                              {"visible", video.visible()},
                              {"bounds", boundsValue(video.bounds())}}},
        {"launch", QJsonObject{{"onClose", game.shell.LaunchOnClose},
                               {"file", text(game.shell.LaunchFileName)},
                               {"dir", text(game.shell.LaunchDir)}}},
        {"outcome",
         QJsonObject{{"shown", game.outcomeShown}, {"victory", game.shell.OutcomeIsVictory}}},
        {"focus", window.focused() ? QJsonValue(text(window.focused()->name())) : QJsonValue()},
        {"speech", QJsonObject{{"on", game.readingAloud}, {"said", stringsValue(game.spokenLog)}}}};
}

bool WriteInspection(const std::string& target, Game& game, const QtMainWindow& window,
                     const InspectionLog& log) {
    const QByteArray json =
        QJsonDocument(InspectionJson(game, window, log)).toJson(QJsonDocument::Indented);
    if (target == "-") {
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        std::fflush(stdout);
        return true;
    }
    QFile file(QString::fromStdString(target));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(json) == json.size();
}

}  // namespace velmora
