/*
 * Builds the inspection dump as JSON: the window, its controls in stacking order, and the game's
 * media, launch, outcome, speech and collection state. InspectionJson assembles the whole document
 * as one QJsonObject. WriteInspection streams the same document through JsonStream. It first
 * builds the small fields as a QJsonObject and adds null placeholders under "controls" and
 * "collections". Because QJsonObject keeps its keys sorted, the placeholders sit exactly where
 * those members belong. As the object is written, the callback replaces each placeholder with an
 * array written element by element. Both routes share the same field builders and the same control
 * filter, so their output matches.
 */
#include "app/Inspection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/ReportWindow.h"
#include "platform/Encoding.h"
#include "platform/Media.h"
#include "platform/QtWindow.h"
#include "scene/Game.h"

namespace velmora {
namespace {

// Engine strings are CP1251 and go through UTF-8 before they enter a QString, so non-ASCII letters
// survive.
QString text(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}
// A colour is written as a plain JSON number.
QJsonValue colorValue(Color color) {
    return static_cast<qint64>(color);
}

// Written as [left, top, width, height].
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
    // Reached only for a value outside the listed forms, which is named "circle".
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
    // Reached only for a value outside the listed kinds, which is named "image".
    return "image";
}

// Each static_cast relies on kind() matching the control's concrete class. A video control's
// fields come from the game (file name and player state), not from the control.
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
QJsonValue slotValue(const Handle<T>& slot) {
    const T* control = slot.get();
    return control ? QJsonValue(text(control->name())) : QJsonValue();
}

template <class T>
QJsonArray slotsValue(const HandleSlots<T>& entries) {
    QJsonArray array;
    for (const Handle<T>& slot : entries) array.append(slotValue(slot));
    return array;
}

// The collections that grow with the scene (one entry a tile, a picture, a text line), by name.
template <class Visit>
void visitSlotCollections(const Collections& c, Visit&& visit) {
    // The visit order does not set the output order, because a QJsonObject sorts its keys. Both
    // builders use this list, so the member names always match.
    visit("BackTiles", c.BackTiles);
    visit("FramePieces", c.FramePieces);
    visit("Corners", c.Corners);
    visit("Pictures", c.Pictures);
    visit("Shapes", c.Shapes);
    visit("Lists", c.Lists);
    visit("TextLines", c.TextLines);
    visit("TextWindows", c.TextWindows);
    visit("Buttons", c.Buttons);
    visit("OutcomeButtons", c.OutcomeButtons);
}

// Every collection but those visitSlotCollections names.
QJsonObject smallCollectionsValue(const Collections& c) {
    // Each entry becomes a two-number array, [FirstLine, LineCount].
    QJsonArray textIndex;
    for (const TextEntry& entry : c.TextIndex)
        textIndex.append(QJsonArray{entry.FirstLine, entry.LineCount});
    const ImageControl* big = c.BigBackground.get();
    return QJsonObject{{"BigBackground", big ? QJsonValue(text(big->name())) : QJsonValue()},
                       {"TextIndex", textIndex}};
}

// The in-memory counterpart of WriteCollections, with the same keys and the same values.
QJsonObject collectionsValue(const Collections& c) {
    QJsonObject object = smallCollectionsValue(c);
    visitSlotCollections(
        c, [&](const char* name, const auto& entries) { object[name] = slotsValue(entries); });
    return object;
}

QJsonArray stringsValue(const std::vector<std::string>& strings) {
    QJsonArray array;
    for (const std::string& s : strings) array.append(text(s));
    return array;
}

QJsonArray errorPlacesValue(const std::vector<ErrorPlace>& places) {
    QJsonArray array;
    for (const ErrorPlace& place : places) {
        array.append(QJsonObject{{"message", text(place.message)},
                                 {"file", text(place.file)},
                                 {"line", place.line},
                                 {"record", text(place.record)}});
    }
    return array;
}

bool isMeasuringControl(const Control& control, const Game& game) {
    // Compared by address, so only these two objects are left out; other image or label controls
    // are kept.
    return &control == &game.ImageServant || &control == &game.LabelServant;
}

QJsonObject controlValue(const Control& control, Game& game) {
    // Common fields come first, then the kind's own. The written order is still the sorted key
    // order.
    QJsonObject object{{"name", text(control.name())},
                       {"kind", kindName(control.kind())},
                       {"bounds", boundsValue(control.bounds())},
                       {"visible", control.visible()}};
    addKindFields(object, control, game);
    return object;
}

}  // namespace

namespace {

// Every field of the dump but "controls" and the collections.
QJsonObject smallInspectionFields(Game& game, const QtMainWindow& window,
                                  const InspectionLog& log) {
    // The sound file is null when no sound has been requested, and focus is null when no control
    // has focus. All engine strings pass through text().
    const Size client = window.clientSize();
    const Size screen = window.screenSize();
    const VideoControl& video = game.VideoWindow1;
    return QJsonObject{
        {"caption", window.widget()->windowTitle()},
        {"client", QJsonArray{client.width, client.height}},
        {"screen", QJsonArray{screen.width, screen.height}},
        {"color", colorValue(window.color())},
        {"reports", stringsValue(log.reports)},
        {"errors", stringsValue(log.errors)},
        {"errorPlaces", errorPlacesValue(log.errorPlaces)},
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

}  // namespace

namespace {

// Writes an indented JSON document piece by piece, laid out exactly as QJsonDocument lays out
// the whole, so a dump of millions of controls never has to be held in memory.
class JsonStream {
  public:
    // Does not own the file: the caller closes it (stdout is never closed).
    explicit JsonStream(std::FILE* file) : file_(file) {}

    // fwrite's result is not checked here; a failed write is seen through ferror in finish().
    void raw(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_); }
    // Four blanks per level, the same indent QJsonDocument uses.
    void indent(int depth) { raw(std::string(4 * static_cast<std::size_t>(depth), ' ')); }
    // The key is written between quotes as given; the keys here are the literal field names of
    // this file.
    void key(const QString& name) {
        raw("\"");
        raw(name.toStdString());
        raw("\": ");
    }

    // A value nested depth levels deep, its first line already indented by the caller.
    void value(const QJsonValue& value, int depth) {
        QByteArray json;
        // An object or array is laid out by Qt itself, so its inner layout matches QJsonDocument
        // byte for byte.
        if (value.isObject()) {
            json = QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
        } else if (value.isArray()) {
            json = QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        } else {
            // A scalar alone is no document: it comes back as "[\n    VALUE\n]\n".
            json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Indented);
            // Worked case: true comes back as "[\n    true\n]\n". Dropping 6 bytes in front ("[\n"
            // and four blanks) and 3 behind ("\n]\n") leaves "true".
            json = json.mid(6, json.size() - 6 - 3);
        }
        // The trailing line feed is dropped, so the caller decides what follows: a comma or the
        // closing line.
        if (json.endsWith('\n')) json.chop(1);
        // Qt indents from column zero, so every following line is shifted by 4 × depth blanks. At
        // depth 2, a nested line "    x" becomes twelve blanks and then x.
        if (depth > 0) json.replace("\n", "\n" + QByteArray(4 * depth, ' '));
        raw(std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    }

    // An array nested depth levels deep; each(add) calls add(element) for every element.
    template <class Each>
    void array(int depth, Each&& each) {
        // Commas go before every element but the first. An empty array becomes "[", a line feed,
        // the indent and "]".
        raw("[\n");
        bool any = false;
        each([&](const QJsonValue& element) {
            if (any) raw(",\n");
            any = true;
            indent(depth + 1);
            value(element, depth + 1);
        });
        if (any) raw("\n");
        indent(depth);
        raw("]");
    }

    // An object nested depth levels deep, its members in the order the fields object keeps
    // (the order QJsonObject writes); write(key, depth) writes a member's value itself or
    // returns false to have the value in fields written.
    template <class WriteLarge>
    void object(const QJsonObject& fields, int depth, WriteLarge&& writeLarge) {
        // Members are written in the iteration order of fields, which is the sorted key order,
        // with the same comma rule as array().
        raw("{\n");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it != fields.begin()) raw(",\n");
            indent(depth + 1);
            key(it.key());
            // When writeLarge declines a key, the value stored in fields is written as usual.
            if (!writeLarge(it.key(), depth + 1)) value(it.value(), depth + 1);
        }
        if (!fields.isEmpty()) raw("\n");
        indent(depth);
        raw("}");
    }

    // True when every byte reached the file.
    bool finish() { return std::fflush(file_) == 0 && !std::ferror(file_); }

  private:
    std::FILE* file_;
};

// Adds a null placeholder for each slot collection, so the object's sorted order puts each one in
// place. The callback then streams the matching collection instead. BigBackground and TextIndex
// match no slot collection, so their stored values are written.
void WriteCollections(JsonStream& out, const Collections& c, int depth) {
    QJsonObject fields = smallCollectionsValue(c);
    visitSlotCollections(c, [&](const char* name, const auto&) { fields[name] = QJsonValue(); });
    out.object(fields, depth, [&](const QString& key, int memberDepth) {
        bool streamed = false;
        visitSlotCollections(c, [&](const char* name, const auto& entries) {
            // Each key is compared against all ten names; streamed makes sure only the first match
            // writes, and only once.
            if (streamed || key != QLatin1String(name)) return;
            streamed = true;
            out.array(memberDepth, [&](auto&& add) {
                for (const auto& slot : entries) add(slotValue(slot));
            });
        });
        return streamed;
    });
}

void WriteInspectionJson(JsonStream& out, Game& game, const QtMainWindow& window,
                         const InspectionLog& log) {
    QJsonObject fields = smallInspectionFields(game, window, log);
    fields["controls"] = QJsonValue();  // placeholders put the large members in their places
    fields["collections"] = QJsonValue();
    // The top-level object is at depth 0, so its members are at depth 1.
    out.object(fields, 0, [&](const QString& key, int depth) {
        if (key == QLatin1String("controls")) {
            out.array(depth, [&](auto&& add) {
                // Uses the same filter as InspectionJson, so both list the same controls in the
                // same order.
                for (const Control* control : window.stackingOrder()) {
                    if (!isMeasuringControl(*control, game)) add(controlValue(*control, game));
                }
            });
            return true;
        }
        if (key == QLatin1String("collections")) {
            WriteCollections(out, game.collections, depth);
            return true;
        }
        return false;
    });
    // The closing line feed matches the one QJsonDocument puts after the whole document.
    out.raw("\n");
}

}  // namespace

QJsonObject InspectionJson(Game& game, const QtMainWindow& window, const InspectionLog& log) {
    // Holds every control's object in memory at once, unlike WriteInspection.
    QJsonArray controls;
    for (const Control* control : window.stackingOrder()) {
        if (!isMeasuringControl(*control, game)) controls.append(controlValue(*control, game));
    }
    QJsonObject object = smallInspectionFields(game, window, log);
    object["controls"] = controls;
    object["collections"] = collectionsValue(game.collections);
    return object;
}

bool WriteInspection(const std::string& target, Game& game, const QtMainWindow& window,
                     const InspectionLog& log) {
    if (target == "-") {
        // Standard output is flushed but not closed.
        JsonStream out(stdout);
        WriteInspectionJson(out, game, window, log);
        return out.finish();
    }
    // Binary mode, so line feeds are written unchanged on platforms whose text mode translates
    // them.
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) return false;
    JsonStream out(file);
    WriteInspectionJson(out, game, window, log);
    const bool written = out.finish();
    // The file is closed in every case. The result is true only when the flush, the error check
    // and the close all succeeded.
    return std::fclose(file) == 0 && written;
}

}  // namespace velmora
