#pragma once
// Element references of click scripts: a kind word and a number ("picture3", "textwindow1"),
// or a word beginning with "video", cut out of a script line between two markers.
#include <string>
#include <string_view>

#include "platform/Controls.h"
#include "scene/Game.h"

namespace velmora {

enum class ElementKind { None, Text, TextWindow, Picture, List, Button, Shape, Video };

struct ElementRef {
    ElementKind kind = ElementKind::None;
    Handle<Control> element;  // empty: no element, or one that has been destroyed since
    int index = -1;           // the element number minus 1; -1 for numbers below 1
    std::string text;         // the trimmed reference as written; empty when none was written
};

ElementRef ResolveElementRef(const Game& game, std::string_view line, std::string_view start,
                             std::string_view end);

}  // namespace velmora
