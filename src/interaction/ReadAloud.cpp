/*
 * Turns controls into speech. Every utterance passes through one gate that checks the
 * reading-aloud flag, logs the text and hands it to the speech service when one is attached. A
 * whole scene, a newly shown text or picture, and a newly focused control each choose which
 * controls to speak.
 */
#include "interaction/ReadAloud.h"

#include <algorithm>

#include "platform/Speech.h"

namespace velmora {
namespace {

void Say(Game& game, const std::string& text) {
    if (!game.readingAloud || text.empty()) return;
    // Logged even when no speech service is attached.
    game.spokenLog.push_back(text);
    if (SpeechOutput* speech = game.speech()) speech->say(text);
}

bool IsReadAsText(const MainWindow& window, const Control& control) {
    const Presentation* presented = window.presentation(control);
    return presented && presented->role == ReaderRole::StaticText && control.visible();
}

}  // namespace

void ReadScene(Game& game) {
    if (!game.readingAloud) return;
    std::vector<const Control*> texts;
    for (const Control* control : game.window.stackingOrder())
        if (IsReadAsText(game.window, *control)) texts.push_back(control);
    // The sort is stable, so texts with the same top and left keep their stacking order.
    std::stable_sort(texts.begin(), texts.end(), [](const Control* a, const Control* b) {
        const Rect ra = a->bounds(), rb = b->bounds();
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    for (const Control* text : texts) Say(game, game.window.spokenName(*text));
}

void ReadShownElement(Game& game, const ElementRef& ref) {
    // Other kinds, such as lists or buttons, are not read when shown.
    if (ref.kind != ElementKind::Text && ref.kind != ElementKind::Picture) return;
    const Control* first = ref.element.get();
    if (!first || !first->visible()) return;
    if (ref.kind == ElementKind::Picture) {
        Say(game, game.window.spokenName(*first));
        return;
    }
    // Every presented line of the text: the first alone when the text has a spoken name.
    const Collections& c = game.collections;
    if (ref.index < 0 || ref.index >= static_cast<int>(c.TextIndex.size())) return;
    const TextEntry entry = c.TextIndex[ref.index];
    for (int p = entry.FirstLine; p < entry.FirstLine + entry.LineCount; ++p) {
        if (p < 0 || p >= static_cast<int>(c.TextLines.size())) break;
        const LabelControl* line = c.TextLines[p].get();
        if (line && IsReadAsText(game.window, *line)) Say(game, game.window.spokenName(*line));
    }
}

void ReadFocusedControl(Game& game, const Control* focused) {
    if (!game.readingAloud || !focused) return;
    // Stopped first, so the new name is not queued behind what was being read.
    if (SpeechOutput* speech = game.speech()) speech->stop();
    Say(game, game.window.spokenName(*focused));
}

void SetReadingAloud(Game& game, bool on) {
    if (game.readingAloud == on) return;
    if (!on) {
        if (SpeechOutput* speech = game.speech()) speech->stop();
        game.readingAloud = false;
        return;
    }
    // Set before reading, because ReadScene and Say say nothing while it is off.
    game.readingAloud = true;
    ReadScene(game);
}

}  // namespace velmora
