/*
 * Turns a reference cut out of a script line into an element. The text between the two markers is
 * matched against the kind words in table order, its number selects a slot of that collection, and
 * the slot's control becomes a window handle. A text is selected by its first line, and a
 * reference beginning with "video" selects the video window.
 */
#include "interaction/ElementRef.h"

#include <array>
#include <utility>

#include "scenario/Convert.h"
#include "scenario/Strings.h"

namespace velmora {
namespace {

// "textwindow" stands before "text", so the longer word wins. These words must be written in
// small letters; "video" is the only one that any letter case and any tail select.
constexpr std::array<std::pair<std::string_view, ElementKind>, 6> kNumberedKinds = {{
    {"textwindow", ElementKind::TextWindow},
    {"text", ElementKind::Text},
    {"picture", ElementKind::Picture},
    {"list", ElementKind::List},
    {"button", ElementKind::Button},
    {"shape", ElementKind::Shape},
}};

template <class T>
Handle<Control> slotElement(const Game& game, const HandleSlots<T>& entries, int index) {
    // A negative, too large or emptied slot gives an empty handle, so a bad number selects nothing
    // instead of failing.
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    const T* control = entries[index].get();
    return control ? game.window.handle<Control>(*control) : Handle<Control>();
}

Handle<Control> textElement(const Game& game, int index) {
    const Collections& c = game.collections;
    if (index < 0 || index >= static_cast<int>(c.TextIndex.size())) return {};
    const TextEntry& entry = c.TextIndex[index];
    // A text with no lines has no first line to stand for it.
    if (entry.LineCount == 0) return {};
    return slotElement(game, c.TextLines, entry.FirstLine);
}

Handle<Control> numberedElement(const Game& game, ElementKind kind, int index) {
    const Collections& c = game.collections;
    switch (kind) {
        case ElementKind::Text:
            return textElement(game, index);
        case ElementKind::TextWindow:
            return slotElement(game, c.TextWindows, index);
        case ElementKind::Picture:
            return slotElement(game, c.Pictures, index);
        case ElementKind::List:
            return slotElement(game, c.Lists, index);
        case ElementKind::Button:
            return slotElement(game, c.Buttons, index);
        case ElementKind::Shape:
            return slotElement(game, c.Shapes, index);
        default:
            return {};
    }
}

}  // namespace

ElementRef ResolveElementRef(const Game& game, std::string_view line, std::string_view start,
                             std::string_view end) {
    ElementRef ref;
    // Both markers must appear; otherwise the reference stays empty and unwritten.
    if (line.find(start) == std::string_view::npos || line.find(end) == std::string_view::npos)
        return ref;
    ref.text = TrimSpaces(TextBefore(TextAfter(line, start), end));
    if (ref.text.empty()) return ref;

    for (const auto& [word, kind] : kNumberedKinds) {
        if (!ref.text.starts_with(word)) continue;
        // Every occurrence of the word is removed and the rest is read as a number: "picture3"
        // gives 3 and index 2, while "text0" gives index -1.
        const int number = IntOrZero(ReplaceAll(word, "", ref.text));
        // Numbers below 1 select nothing; their index is -1 (the lowest integer has no
        // number minus 1).
        ref.index = number >= 1 ? number - 1 : -1;
        ref.element = numberedElement(game, kind, ref.index);
        // The kind is set only when an element was found. The text and index stay either way, so
        // RunCommand can tell a written reference from none.
        if (ref.element) ref.kind = kind;
        return ref;
    }
    if (LowerAscii(ref.text).starts_with("video")) {
        ref.kind = ElementKind::Video;
        ref.element = game.window.handle<Control>(game.VideoWindow1);
    }
    return ref;
}

}  // namespace velmora
