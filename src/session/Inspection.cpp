/*
 * Builds the JSON inspection dump of a played game: the window's caption, sizes and colour, each
 * control in stacking order, the scene's collections, the logged reports and errors, and the
 * launch, outcome, sound, speech and video state. Every write function emits exactly one JSON
 * value, so each out.key() is followed by one such call, and each begin has its matching end.
 * writeInspection does the walk once, and the JsonWriter it is given decides the target: gathered
 * text for InspectionText, or a file or standard output, flushed in blocks, for WriteInspection.
 */
#include "session/Inspection.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Media.h"
#include "platform/PlayWindow.h"
#include "scene/Game.h"
#include "session/InspectionLog.h"
#include "session/JsonWriter.h"

namespace velmora {
namespace {

// Every object below gives its members in the sorted order of their keys, the order QJsonObject
// writes them in: the dump stays the document that QJsonDocument would write for it.

void writeColor(JsonWriter& out, Color color) {
    // A colour is dumped as its plain integer value.
    out.number(static_cast<std::int64_t>(color));
}

// The order is [left, top, width, height]: a control at (10, 20), 100 wide and 50 high, gives [10,
// 20, 100, 50].
void writeBounds(JsonWriter& out, Rect r) {
    out.beginArray();
    out.number(r.left);
    out.number(r.top);
    out.number(r.width);
    out.number(r.height);
    out.endArray();
}

void writeSize(JsonWriter& out, Size size) {
    out.beginArray();
    out.number(size.width);
    out.number(size.height);
    out.endArray();
}

void writeFont(JsonWriter& out, const Font& font) {
    out.beginObject();
    out.key("bold");
    out.boolean(font.bold);
    out.key("color");
    writeColor(out, font.color);
    out.key("name");
    out.string(font.name);
    out.key("size");
    out.number(font.size);
    out.endObject();
}

void writeStrings(JsonWriter& out, const std::vector<std::string>& strings) {
    out.beginArray();
    for (const std::string& s : strings) out.string(s);
    out.endArray();
}

// This is shared by the collection slots and by the focus entry; a name goes through string(), so
// game text is converted from CP1251.
void writeNameOrNull(JsonWriter& out, const Control* control) {
    if (control)
        out.string(control->name());
    else
        out.null();  // a destroyed control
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
    // Reached only when form holds a value that no case names.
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
    // Reached only when kind holds a value that no case names.
    return "image";
}

template <class T>
const T* asKind(const Control& control, ControlKind kind) {
    // The static_cast relies on kind() matching the concrete class. Because a control has one
    // kind, at most one of the pointers in writeControl is non-null.
    return control.kind() == kind ? static_cast<const T*>(&control) : nullptr;
}

// The members of every kind of control in one sorted list, each written for the kinds that have
// it: one list keeps the order right for all of them.
void writeControl(JsonWriter& out, const Control& control, Game& game) {
    const auto* image = asKind<ImageControl>(control, ControlKind::Image);
    const auto* label = asKind<LabelControl>(control, ControlKind::Label);
    const auto* shape = asKind<ShapeControl>(control, ControlKind::Shape);
    const auto* list = asKind<ListControl>(control, ControlKind::List);
    const auto* edit = asKind<EditControl>(control, ControlKind::Edit);
    const bool video = control.kind() == ControlKind::Video;
    // A text button: an image button that shows a caption instead of a picture.
    const ButtonCaption* caption = image ? image->caption() : nullptr;

    out.beginObject();
    // Each condition decides whether this kind has the key; the blocks must stay in key order, so
    // a new member goes where its key sorts, not next to its relatives.
    if (list || edit) {
        out.key("border");
        out.boolean(list ? list->border() : edit->border());
    }
    out.key("bounds");
    writeBounds(out, control.bounds());
    if (shape) {
        out.key("brush");
        writeColor(out, shape->brush());
    }
    if (label || caption) {
        out.key("caption");
        out.string(label ? label->caption() : caption->text);
    }
    if (label || list || edit) {
        out.key("color");
        // The nested conditional picks the member of whichever of the three kinds this is; a text
        // button takes its caption's face colour instead.
        writeColor(out, label ? label->color() : list ? list->color() : edit->color());
    } else if (caption) {
        out.key("color");
        writeColor(out, caption->face);
    }
    if (video) {
        out.key("file");
        // The control's file is the game-wide video file name, the same value the top-level video
        // entry gives.
        out.string(game.VideoFileName);
    }
    if (label || list || edit) {
        out.key("font");
        writeFont(out, label ? label->font() : list ? list->font() : edit->font());
    } else if (caption) {
        out.key("font");
        writeFont(out, caption->font);
    }
    if (shape) {
        out.key("form");
        // The form names are ASCII literals, so utf8String writes them without the CP1251
        // conversion that string() applies to game text.
        out.utf8String(formName(shape->form()));
    }
    if (image) {
        out.key("handCursor");
        out.boolean(image->handCursor());
    }
    if (list) {
        out.key("items");
        writeStrings(out, list->items());
    }
    out.key("kind");
    out.utf8String(kindName(control.kind()));
    out.key("name");
    out.string(control.name());
    if (shape) {
        out.key("pen");
        writeColor(out, shape->pen());
        out.key("penWidth");
        out.number(shape->penWidth());
    }
    if (image) {
        out.key("picture");
        out.string(image->picturePath());
    }
    if (video) {
        out.key("playing");
        out.boolean(game.video().playing());
    }
    // pressed is written only for text buttons, although image points at every image control.
    if (caption) {
        out.key("pressed");
        out.boolean(image->pressed());
    }
    if (list) {
        out.key("scrollWidth");
        out.number(list->scrollWidth());
    }
    if (image) {
        out.key("stretch");
        out.boolean(image->stretch());
    }
    if (edit) {
        out.key("text");
        out.string(edit->text());
    }
    if (image || label) {
        out.key("transparent");
        out.boolean(image ? image->transparent() : label->transparent());
    }
    out.key("visible");
    out.boolean(control.visible());
    if (label) {
        out.key("wordWrap");
        out.boolean(label->wordWrap());
    }
    out.endObject();
}

bool isMeasuringControl(const Control& control, const Game& game) {
    // The comparison is by address: only those two servant objects of game match, never another
    // control with the same members.
    return &control == &game.ImageServant || &control == &game.LabelServant;
}

void writeControls(JsonWriter& out, Game& game, const PlayWindow& window) {
    out.beginArray();
    for (const Control* control : window.stackingOrder()) {
        // The servant controls are left out of the list, and the others keep the window's stacking
        // order.
        if (!isMeasuringControl(*control, game)) writeControl(out, *control, game);
    }
    out.endArray();
}

// A collection that grows with the scene (one entry a tile, a picture, a text line): the names
// of its controls, null for one destroyed since.
template <class Entries>
void writeSlots(JsonWriter& out, std::string_view key, const Entries& entries) {
    out.key(key);
    out.beginArray();
    // A slot whose control was destroyed gives a null pointer from get() and so a JSON null, which
    // keeps later positions in place.
    for (const auto& slot : entries) writeNameOrNull(out, slot.get());
    out.endArray();
}

void writeCollections(JsonWriter& out, const Collections& c) {
    out.beginObject();
    writeSlots(out, "BackTiles", c.BackTiles);
    out.key("BigBackground");
    writeNameOrNull(out, c.BigBackground.get());
    writeSlots(out, "Buttons", c.Buttons);
    writeSlots(out, "Corners", c.Corners);
    writeSlots(out, "FramePieces", c.FramePieces);
    writeSlots(out, "Lists", c.Lists);
    writeSlots(out, "OutcomeButtons", c.OutcomeButtons);
    writeSlots(out, "Pictures", c.Pictures);
    writeSlots(out, "Shapes", c.Shapes);
    out.key("TextIndex");
    out.beginArray();
    for (const TextEntry& entry : c.TextIndex) {
        out.beginArray();
        out.number(entry.FirstLine);
        out.number(entry.LineCount);
        out.endArray();
    }
    out.endArray();
    writeSlots(out, "TextLines", c.TextLines);
    writeSlots(out, "TextWindows", c.TextWindows);
    out.endObject();
}

void writeErrorPlaces(JsonWriter& out, const std::vector<ErrorPlace>& places) {
    out.beginArray();
    for (const ErrorPlace& place : places) {
        out.beginObject();
        out.key("file");
        out.string(place.file);
        out.key("line");
        out.number(place.line);
        out.key("message");
        out.string(place.message);
        out.key("record");
        out.string(place.record);
        out.endObject();
    }
    out.endArray();
}

void writeLaunch(JsonWriter& out, const Game& game) {
    out.beginObject();
    out.key("dir");
    out.string(game.shell.LaunchDir);
    out.key("file");
    out.string(game.shell.LaunchFileName);
    out.key("onClose");
    out.boolean(game.shell.LaunchOnClose);
    out.endObject();
}

void writeOutcome(JsonWriter& out, const Game& game) {
    out.beginObject();
    out.key("shown");
    out.boolean(game.outcomeShown);
    out.key("victory");
    out.boolean(game.shell.OutcomeIsVictory);
    out.endObject();
}

void writeSound(JsonWriter& out, Game& game) {
    out.beginObject();
    out.key("file");
    // The sound is the last one requested, whether or not it is still playing; null when none has
    // been requested.
    if (game.lastSoundRequested)
        out.string(*game.lastSoundRequested);
    else
        out.null();
    out.key("playing");
    out.boolean(game.audio().playing());
    out.endObject();
}

void writeSpeech(JsonWriter& out, const Game& game) {
    out.beginObject();
    out.key("on");
    out.boolean(game.readingAloud);
    out.key("said");
    writeStrings(out, game.spokenLog);
    out.endObject();
}

void writeVideo(JsonWriter& out, Game& game) {
    // The video window is always written, even when hidden or idle; the visible and playing keys
    // tell its state.
    const VideoControl& video = game.VideoWindow1;
    out.beginObject();
    out.key("bounds");
    writeBounds(out, video.bounds());
    out.key("file");
    out.string(game.VideoFileName);
    out.key("playing");
    out.boolean(game.video().playing());
    out.key("visible");
    out.boolean(video.visible());
    out.endObject();
}

void writeInspection(JsonWriter& out, Game& game, const PlayWindow& window,
                     const InspectionLog& log) {
    out.beginObject();
    out.key("caption");
    // The title is already UTF-8 and is written as it is, without the CP1251 conversion.
    out.utf8String(window.title());
    out.key("client");
    writeSize(out, window.clientSize());
    out.key("collections");
    writeCollections(out, game.collections);
    out.key("color");
    writeColor(out, window.color());
    out.key("controls");
    writeControls(out, game, window);
    out.key("errorPlaces");
    writeErrorPlaces(out, log.errorPlaces);
    out.key("errors");
    writeStrings(out, log.errors);
    out.key("focus");
    // null when the window reports no focused control.
    writeNameOrNull(out, window.focused());
    out.key("launch");
    writeLaunch(out, game);
    out.key("outcome");
    writeOutcome(out, game);
    out.key("reports");
    writeStrings(out, log.reports);
    out.key("screen");
    writeSize(out, window.screenSize());
    out.key("sound");
    writeSound(out, game);
    out.key("speech");
    writeSpeech(out, game);
    out.key("video");
    writeVideo(out, game);
    out.endObject();
}

}  // namespace

std::string InspectionText(Game& game, const PlayWindow& window, const InspectionLog& log) {
    // Without a file the writer keeps growing its buffer, so the whole dump is held in memory
    // until text() copies it out.
    JsonWriter out;
    writeInspection(out, game, window, log);
    // finish() adds the closing newline; with no file it returns true without writing anything.
    out.finish();
    return std::string(out.text());
}

bool WriteInspection(const std::string& target, Game& game, const PlayWindow& window,
                     const InspectionLog& log) {
    // Standard output is written and flushed but never closed.
    if (target == "-") {
        JsonWriter out(stdout);
        writeInspection(out, game, window, log);
        return out.finish();
    }
    // Binary mode keeps each "\n" as one byte on platforms that translate newlines in text mode.
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) return false;
    JsonWriter out(file);
    writeInspection(out, game, window, log);
    const bool written = out.finish();
    // fclose is the left operand, so the file is closed even when writing has failed, and a
    // failure of either makes the result false.
    return std::fclose(file) == 0 && written;
}

}  // namespace velmora
