#pragma once
// The scene of the click-script tests and the click-script fuzz target, written into a folder.
#include <string>
#include <vector>

#include "support/Fixtures.h"

namespace velmora::testing {

// The scene every click test starts from, 1024 x 740:
// - pictures 1 to 4 ("RIS0" to "RIS3") at the top, 3 and 4 hidden; shape 1 ("SHAP0");
// - text 1 of one line ("TLine0"), text 2 of three lines ("TLine1" to "TLine3"), list 1;
// - text windows 1 and 2 ("TW0", "TW1"), right answers Paris and Rome;
// - image buttons 1, 2, 11 and 12 in a row at the bottom, each with a pressed picture.
// `script` lines are appended to "allbuttons.txt".
inline void WriteStandardScene(const TempDir& dir, const std::vector<std::string>& script) {
    for (const char* name : {"p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp"})
        dir.writePicture(name, 40, 40, 0x808080);
    dir.writePicture("b.bmp", 60, 40, 0x00FF00);
    dir.writePicture("bp.bmp", 60, 40, 0x0000FF);
    dir.writeLines("allbackpictures.txt",
                   {
                       "*picture1*name*p1.bmp#",     "*picture1*leftinpixels*10#",
                       "*picture1*topinpixels*10#",  "*picture2*name*p2.bmp#",
                       "*picture2*leftinpixels*60#", "*picture2*topinpixels*10#",
                       "*picture3*name*p3.bmp#",     "*picture3*leftinpixels*110#",
                       "*picture3*topinpixels*10#",  "*picture3visible*no# ",
                       "*picture4*name*p4.bmp#",     "*picture4*leftinpixels*160#",
                       "*picture4*topinpixels*10#",  "*picture4visible*no# ",
                       "*shape1*form*rectangle#",    "*shape1*widthinpixels*30#",
                       "*shape1*heightinpixels*30#", "*shape1*leftinpixels*210#",
                       "*shape1*topinpixels*10#",
                   });
    dir.writeLines("allbacktexts.txt", {
                                           "*text1*string1*Hello#",
                                           "*text1*topinpixels*100#",
                                           "*text2*string1*Line one#",
                                           "*text2*string2*Line two#",
                                           "*text2*string3*Line three#",
                                           "*text2*topinpixels*150#",
                                           "*list1*string1*Apple#",
                                           "*list1*string2*Pear#",
                                           "*list1*topinpixels*300#",
                                           "*list1*heightinpixels*60#",
                                       });
    dir.writeLines("alltextwindows.txt", {
                                             "*textwindow1*topinpixels*400#",
                                             "*textwindow1*rightanswer*Paris#",
                                             "*textwindow2*topinpixels*440#",
                                             "*textwindow2*rightanswer*Rome#",
                                         });
    std::vector<std::string> buttons;
    int left = 10;
    for (const char* number : {"1", "2", "11", "12"}) {
        const std::string key = std::string("*button") + number;
        buttons.push_back(key + "*name*b.bmp#");
        buttons.push_back(key + "*pressedname*bp.bmp#");
        buttons.push_back(key + "*leftinpixels*" + std::to_string(left) + "#");
        buttons.push_back(key + "*topinpixels*600#");
        left += 100;
    }
    buttons.insert(buttons.end(), script.begin(), script.end());
    dir.writeLines("allbuttons.txt", buttons);
}

}  // namespace velmora::testing
