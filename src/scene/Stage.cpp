/*
 * Builds the two Stage values that the shared scene builders run on. The main scene reads three
 * fixed data files and names its buttons "Nazhimalka". An outcome screen reads both its pictures
 * and its image buttons from one file the game holds for it, and puts "ura" before its control
 * names.
 */
#include "scene/Stage.h"

#include "scenario/Keys.h"

namespace velmora {

Stage MainStage(Game& game) {
    return Stage{Screen::Main,
                 game.dataFile("allbackpictures.txt"),
                 game.dataFile("allbacktexts.txt"),
                 game.dataFile("allbuttons.txt"),
                 "",
                 "Nazhimalka",
                 TextLimit,
                 game.collections.Buttons};
}

Stage OutcomeStage(Game& game) {
    // Pictures and buttons are given the same file here, so both passes read their records from
    // it.
    return Stage{Screen::Outcome,
                 game.OutcomePicturesFile,
                 game.OutcomeTextsFile,
                 game.OutcomePicturesFile,
                 "ura",
                 "URANazhimalka",
                 OutcomeTextLimit,
                 game.collections.OutcomeButtons};
}

}  // namespace velmora
