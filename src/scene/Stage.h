#pragma once
// What one pass of the scene builders works on. The main scene and the outcome screens run the
// same builders; they differ only in the scenario files read, the control names and the few
// rules that a Stage names.
#include <string>

#include "scene/Game.h"

namespace velmora {

enum class Screen { Main, Outcome };

struct Stage {
    Screen screen;
    std::string picturesFile;  // backdrop, pictures, shapes, sound and video records
    std::string textsFile;     // texts (and, on the main scene, lists)
    std::string buttonsFile;   // image buttons and their click scripts
    std::string namePrefix;    // put before every control name: "" or "ura"
    std::string buttonName;    // "Nazhimalka" or "URANazhimalka", followed by the number
    int textCount;             // texts 1 to 50 on the main scene, 1 to 25 on an outcome screen
    ImageSlots& buttons;       // Buttons or OutcomeButtons

    bool isOutcome() const { return screen == Screen::Outcome; }
};

Stage MainStage(Game& game);
// The outcome screen chosen by OutcomeIsVictory, with the files ShowOutcomeScreen set.
Stage OutcomeStage(Game& game);

}  // namespace velmora
