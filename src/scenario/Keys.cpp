/*
 * Builds, once, the table of every scenario key with its files, value kind, unit, fallback,
 * example record, engine area and meaning. It also serves the lists of scenario file names,
 * click-script commands and numbered element kinds. Helper families (placement, letter style,
 * hidden switch, spoken name) expand a prefix such as "*text{N}" into several KeySpec entries, so
 * related elements get the same key shapes. Strings built at run time are owned by a deque inside
 * the table, so the string_views stored in each KeySpec stay valid; literal patterns point at
 * static storage. The table is filled on the first call to ScenarioKeys and is not changed
 * afterwards.
 */
#include "scenario/Keys.h"

#include <deque>

#include "scenario/Strings.h"

namespace velmora {

namespace {

// Turns a ScenarioFile into its single bit, so several files can be OR-ed into the unsigned mask
// that KeySpec::files holds.
constexpr unsigned Bits(ScenarioFile file) {
    return static_cast<unsigned>(file);
}

// Picture keys belong to both the main and the outcome picture files; Pictures has bits 0 and 4
// set, which gives the value 17.
constexpr unsigned Pictures =
    Bits(ScenarioFile::BackPictures) | Bits(ScenarioFile::OutcomePictures);
constexpr unsigned MainPictures = Bits(ScenarioFile::BackPictures);
// Texts are read from both the main and the outcome text files. MainTexts, used by lists, names
// only the main file, which matches the outcome limit 0 that NumberedKinds gives lists.
constexpr unsigned Texts = Bits(ScenarioFile::BackTexts) | Bits(ScenarioFile::OutcomeTexts);
constexpr unsigned MainTexts = Bits(ScenarioFile::BackTexts);
constexpr unsigned Fields = Bits(ScenarioFile::TextWindows);
// Button keys are read from allbuttons.txt and from the outcome picture files, so both bits are
// set.
constexpr unsigned ButtonFiles = Bits(ScenarioFile::Buttons) | Bits(ScenarioFile::OutcomePictures);

// Unit strings shared by many keys. AddPlacement uses Width for width and left, Height for top,
// and the caller's heightUnit for height.
constexpr std::string_view Width = "divisions of the client width";
constexpr std::string_view Height = "divisions of the client height";
constexpr std::string_view ScreenHeight = "divisions of the screen height";
constexpr std::string_view PixelUnit = "pixels";

// The keys are kept as std::string so that the families below can build them.
struct KeyTable {
    // push_back on a deque never relocates existing elements, so a view returned by keep keeps
    // pointing at the same characters. This includes short strings stored inside the string object
    // itself. A vector could move them on growth and leave every KeySpec dangling.
    std::deque<std::string> texts;  // owns every pattern and example built here; never moves them
    std::vector<KeySpec> keys;

    // Stores the built text and returns a view of the stored copy, not of the argument, which dies
    // at the end of the call.
    std::string_view keep(std::string text) {
        texts.push_back(std::move(text));
        return texts.back();
    }
};

// Appends in call order, so ScenarioKeys lists keys in the order the Add* families below run.
void Add(KeyTable& table, KeySpec spec) {
    table.keys.push_back(spec);
}

// Sizes and positions: "{prefix}*widthindivision*" and "{prefix}*widthinpixels*" for each
// quantity the element reads.
void AddPlacement(KeyTable& table, std::string_view prefix, unsigned files,
                  std::string_view element, std::string_view area, std::string_view quantities,
                  std::string_view heightUnit = Height) {
    // One entry per letter that quantities may hold: w, h, l or t.
    struct Quantity {
        char letter;
        std::string_view word;
        std::string_view unit;
        std::string_view meaning;
    };
    const Quantity all[] = {
        {'w', "width", Width, "width"},
        {'h', "height", heightUnit, "height"},
        {'l', "left", Width, "distance of the left edge from the window's left"},
        {'t', "top", Height, "distance of the top edge from the window's top"},
    };
    // The loop follows the order of this array, not the order of quantities, so "wlt" and "tlw"
    // both give width, then left, then top.
    for (const Quantity& q : all) {
        if (quantities.find(q.letter) == std::string_view::npos) continue;
        // With prefix "*picture{N}" and width, base is "*picture{N}*width". The two keys become
        // "*picture{N}*widthindivision*" and "*picture{N}*widthinpixels*".
        const std::string base = std::string(prefix) + "*" + std::string(q.word);
        // Positions get the centring example "1#center#". Sizes get "12#3#": twelve divisions,
        // three of them taken.
        const bool position = q.letter == 'l' || q.letter == 't';
        // The example is built with KeyFor(base, 1), giving "*picture1*widthindivision*12#3#". The
        // fallback says the pixel record applies when this one is absent.
        Add(table,
            {table.keep(base + "indivision*"), files, ValueKind::Division, KeyCase::Exact, element,
             q.unit, "the value in pixels",
             table.keep(KeyFor(base, 1) + "indivision*" + (position ? "1#center#" : "12#3#")), area,
             table.keep("the " + std::string(q.meaning) + " in divisions")});
        // The pixel key falls back to 0, and its example is "*picture1*widthinpixels*40#".
        Add(table, {table.keep(base + "inpixels*"), files, ValueKind::Pixels, KeyCase::Exact,
                    element, PixelUnit, "0", table.keep(KeyFor(base, 1) + "inpixels*40#"), area,
                    table.keep("the " + std::string(q.meaning) + " in pixels")});
    }
}

// Font and colours of texts, lists, text windows and text buttons: "*text3font*",
// "*text3bold*yes# ".
// What an element's "color*" record colours, and what it is without one.
struct Background {
    // Defaults for texts, lists and text windows; AddButtons passes its own pair for the button
    // face.
    std::string_view fallback = "the screen colour";
    std::string_view meaning = "the background colour";
};

// Adds five keys for prefix p. Only "*fontsize*" puts a star after p: "*text{N}*fontsize*". The
// others join p directly: "*text{N}font*", "*text{N}fontcolor*", "*text{N}color*",
// "*text{N}bold*yes# ".
void AddLetterStyle(KeyTable& table, std::string_view prefix, unsigned files,
                    std::string_view element, std::string_view area,
                    Background background = {}) {
    const std::string p(prefix);
    // The example "*text1*fontsize*40#1#" is a Division record with forty divisions of the screen
    // height and one taken, which equals the 1/40 fallback.
    Add(table, {table.keep(p + "*fontsize*"), files, ValueKind::Division, KeyCase::Exact, element,
                ScreenHeight, "1/40 of the screen height",
                table.keep(KeyFor(p, 1) + "*fontsize*40#1#"), area, "the height of the letters"});
    Add(table, {table.keep(p + "font*"), files, ValueKind::FontName, KeyCase::Exact, element, "",
                "Arial", table.keep(KeyFor(p, 1) + "font*Times New Roman#"), area, "the font"});
    Add(table, {table.keep(p + "fontcolor*"), files, ValueKind::Color, KeyCase::Exact, element, "",
                "black", table.keep(KeyFor(p, 1) + "fontcolor*clNavy#"), area,
                "the colour of the letters"});
    Add(table, {table.keep(p + "color*"), files, ValueKind::Color, KeyCase::Exact, element, "",
                background.fallback, table.keep(KeyFor(p, 1) + "color*$00FFFF#"), area,
                background.meaning});
    // The pattern, and so the whole switch record, ends with the blank after "#". KeyCase::Any
    // also lets "YES" match.
    Add(table, {table.keep(p + "bold*yes# "), files, ValueKind::Switch, KeyCase::Any, element, "",
                "not bold", table.keep(KeyFor(p, 1) + "bold*yes# "), area,
                "bold letters (the blank after \"#\" belongs to the switch)"});
}

// Adds the "visible*no# " switch. It is kept apart from AddLetterStyle because buttons file their
// hiding switch under a different area than their letter style.
void AddHiddenSwitch(KeyTable& table, std::string_view prefix, unsigned files,
                     std::string_view element, std::string_view area) {
    const std::string p(prefix);
    Add(table, {table.keep(p + "visible*no# "), files, ValueKind::Switch, KeyCase::Any, element, "",
                "shown", table.keep(KeyFor(p, 1) + "visible*no# "), area,
                "hidden until a click script shows it"});
}

// Font, colours and switches of texts, lists and text windows.
void AddTextStyle(KeyTable& table, std::string_view prefix, unsigned files,
                  std::string_view element, std::string_view area) {
    AddLetterStyle(table, prefix, files, element, area);
    AddHiddenSwitch(table, prefix, files, element, area);
}

// The spoken-name key always goes in the "spoken names" area, whatever area the element's other
// keys use.
void AddSpokenName(KeyTable& table, std::string_view prefix, unsigned files,
                   std::string_view element) {
    const std::string p(prefix);
    Add(table, {table.keep(p + "*say*"), files, ValueKind::Text, KeyCase::Exact, element, "",
                "none", table.keep(KeyFor(p, 1) + "*say*the red door#"), "spoken names",
                "the name a screen reader speaks for the element"});
}

// Single keys with no {N}: element is empty. Patterns and examples here are string literals, so
// they need no keep.
void AddBackdrop(KeyTable& t) {
    const std::string_view area = "screen colour and tiled background";
    Add(t, {"*screencolor*", Pictures, ValueKind::Color, KeyCase::Exact, "", "",
            "the system's window colour", "*screencolor*clSkyBlue#", area,
            "the colour of the window behind everything"});
    Add(t, {"*fon*name*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "", "fon.bmp",
            "*fon*name*tile.bmp#", area, "the picture tiled over the whole window"});
    const std::string_view big = "big background, frames and corners";
    Add(t, {"*bigfon*name*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "", "bigfon.bmp",
            "*bigfon*name*sky.png#", big, "the picture stretched over the whole window"});
    Add(t, {"*bigfon*squarename*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "",
            "the big background", "*bigfon*squarename*sky43.png#", big,
            "the big background on screens narrower than 1.3 : 1"});
    Add(t, {"*bigfon*longname*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "",
            "the big background", "*bigfon*longname*sky169.png#", big,
            "the big background on screens wider than 1.47 : 1"});
    Add(t,
        {"*framehoriz*name*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "", "ramkahor.bmp",
         "*framehoriz*name*frame_h.png#", big, "the picture of the top and bottom frame strips"});
    // Horizontal strips get only a height and vertical strips only a width, for example
    // "*framehoriz*heightindivision*".
    AddPlacement(t, "*framehoriz", Pictures, "", big, "h");
    Add(t,
        {"*framevert*name*", Pictures, ValueKind::Picture, KeyCase::Exact, "", "", "ramkavert.bmp",
         "*framevert*name*frame_v.png#", big, "the picture of the left and right frame strips"});
    AddPlacement(t, "*framevert", Pictures, "", big, "w");
    Add(t, {"*frametransparent*yes#", Pictures, ValueKind::Switch, KeyCase::Any, "", "", "opaque",
            "*frametransparent*yes#", big,
            "frame pieces leave out the colour of their bottom-left pixel"});
    // Each corner has its own picture key, but the single "*corner" placement below sets the
    // height of all four.
    const char* corners[][2] = {{"*upleftcorner*name*", "cornerupleft.bmp"},
                                {"*uprightcorner*name*", "cornerupright.bmp"},
                                {"*bottomleftcorner*name*", "cornerbottomleft.bmp"},
                                {"*bottomrightcorner*name*", "cornerbottomright.bmp"}};
    // The pattern is a literal; only the built example, such as "*upleftcorner*name*rosette.png#",
    // needs keep.
    for (const auto& corner : corners) {
        Add(t, {corner[0], Pictures, ValueKind::Picture, KeyCase::Exact, "", "", corner[1],
                t.keep(std::string(corner[0]) + "rosette.png#"), big, "a corner picture"});
    }
    AddPlacement(t, "*corner", Pictures, "", big, "h");
    Add(t, {"*cornertransparent*yes#", Pictures, ValueKind::Switch, KeyCase::Any, "", "", "opaque",
            "*cornertransparent*yes#", big,
            "corners leave out the colour of their bottom-left pixel"});
}

void AddPicturesAndShapes(KeyTable& t) {
    const std::string_view area = "pictures and shapes";
    // "{N}" stays in the pattern; the example uses element 1, and NumberedKinds gives the range of
    // numbers.
    Add(t, {"*picture{N}*name*", Pictures, ValueKind::Picture, KeyCase::Exact, "picture", "",
            "no picture", "*picture1*name*sun.bmp#", area, "the picture's file"});
    AddPlacement(t, "*picture{N}", Pictures, "picture", area, "whlt");
    // As with bold, the blank after "#" is part of the key.
    Add(t, {"*picture{N}transparent*yes# ", Pictures, ValueKind::Switch, KeyCase::Any, "picture",
            "", "opaque", "*picture1transparent*yes# ", area,
            "leaves out the colour of the bottom-left pixel (the blank after \"#\" belongs to "
            "the switch)"});
    Add(t, {"*picture{N}visible*no# ", Pictures, ValueKind::Switch, KeyCase::Any, "picture", "",
            "shown", "*picture1visible*no# ", area, "hidden until a click script shows it"});
    AddSpokenName(t, "*picture{N}", Pictures, "picture");

    Add(t, {"*shape{N}*form*", Pictures, ValueKind::ShapeWord, KeyCase::Exact, "shape", "",
            "no shape", "*shape1*form*ellipse#", area,
            "circle, ellipse, square, rectangle, roundrect, roundrectangle or roundsquare"});
    AddPlacement(t, "*shape{N}", Pictures, "shape", area, "whlt");
    Add(t, {"*shape{N}color*", Pictures, ValueKind::Color, KeyCase::Exact, "shape", "", "white",
            "*shape1color*clWhite#", area, "the fill colour"});
    Add(t, {"*shape{N}pencolor*", Pictures, ValueKind::Color, KeyCase::Exact, "shape", "", "black",
            "*shape1pencolor*clGray#", area, "the outline colour"});
    Add(t, {"*shape{N}visible*no# ", Pictures, ValueKind::Switch, KeyCase::Any, "shape", "",
            "shown", "*shape1visible*no# ", area, "hidden until a click script shows it"});
    AddSpokenName(t, "*shape{N}", Pictures, "shape");
}

void AddSceneMedia(KeyTable& t) {
    const std::string_view area = "scene sound and video";
    Add(t, {"*sound*", Pictures, ValueKind::Sound, KeyCase::Exact, "", "", "silence",
            "*sound*chime.wav#", area, "the sound played as the screen opens"});
    Add(t, {"*video*", Pictures, ValueKind::Video, KeyCase::Exact, "", "", "no video",
            "*video*sunrise.avi#", area, "the video played as the screen opens"});
    // The override changes only the height unit. Width and left still use Width, and top uses
    // Height.
    AddPlacement(t, "*videoscreen", Pictures, "", area, "whlt",
                 "divisions of the client width on the main scene, of the height on outcome "
                 "screens");
    Add(t, {"*videoscreenvisible*no#", Pictures, ValueKind::Switch, KeyCase::Any, "", "",
            "plays at once", "*videoscreenvisible*no#", area,
            "the video waits until a click script shows \"video\""});
}

void AddTextsAndLists(KeyTable& t) {
    const std::string_view area = "texts and lists";
    // The pattern holds both placeholders: KeyFor("*text{N}*string{K}*", 2, 5) gives
    // "*text2*string5*".
    Add(t, {"*text{N}*string{K}*", Texts, ValueKind::Text, KeyCase::Exact, "text", "", "no line",
            "*text1*string1*Hello!#", area,
            "line K (1 to 25) of the text, blanks kept; line 1 makes the text exist"});
    // Texts get no height record: "wlt" gives width, left and top keys only.
    AddPlacement(t, "*text{N}", Texts, "text", area, "wlt");
    AddTextStyle(t, "*text{N}", Texts, "text", area);
    Add(t, {"*text{N}transparent*yes# ", Texts, ValueKind::Switch, KeyCase::Any, "text", "",
            "on the text's background colour", "*text1transparent*yes# ", area,
            "the lines show what lies beneath them"});
    AddSpokenName(t, "*text{N}", Texts, "text");

    // Lists use MainTexts only, which matches their outcome limit of 0.
    Add(t, {"*list{N}*string{K}*", MainTexts, ValueKind::Text, KeyCase::Exact, "list", "",
            "no item", "*list1*string1*first item#", area,
            "item K (1 to 25) of the list; item 1 makes the list exist"});
    AddPlacement(t, "*list{N}", MainTexts, "list", area, "whlt");
    AddTextStyle(t, "*list{N}", MainTexts, "list", area);
    AddSpokenName(t, "*list{N}", MainTexts, "list");
}

void AddTextWindows(KeyTable& t) {
    const std::string_view area = "text windows";
    Add(t, {"*textwindow{N}*text*", Fields, ValueKind::Text, KeyCase::Exact, "textwindow", "",
            "empty", "*textwindow1*text*type here#", area, "the text the field starts with"});
    // repeats is true: every "*textwindow1*rightanswer*" record is read, not just the first one.
    Add(t, {"*textwindow{N}*rightanswer*", Fields, ValueKind::Answer, KeyCase::Any, "textwindow",
            "", "no answer is right", "*textwindow1*rightanswer*Paris#", "answer checking",
            "one accepted answer; write one record for each", true});
    AddPlacement(t, "*textwindow{N}", Fields, "textwindow", area, "wlt");
    AddTextStyle(t, "*textwindow{N}", Fields, "textwindow", area);
    Add(t, {"*textwindow{N}noborder*yes# ", Fields, ValueKind::Switch, KeyCase::Any, "textwindow",
            "", "with a border", "*textwindow1noborder*yes# ", area, "the field has no border"});
    AddSpokenName(t, "*textwindow{N}", Fields, "textwindow");
}

// A button shows a picture ("*name*") or, without one, a caption. The check tells the keys
// that only one kind reads by their areas.
void AddButtons(KeyTable& t) {
    // Picture-only keys go under ImageButtonsArea and caption keys under TextButtonsArea.
    // Placement and the hiding switch go under "image and text buttons".
    const std::string_view pictures = ImageButtonsArea;
    Add(t, {"*button{N}*name*", ButtonFiles, ValueKind::Picture, KeyCase::Exact, "button", "",
            "a text button, or no button", "*button1*name*ok.bmp#", pictures,
            "the button's picture"});
    Add(t, {"*button{N}*pressedname*", ButtonFiles, ValueKind::Picture, KeyCase::Exact, "button",
            "", "no press feedback", "*button1*pressedname*ok_down.bmp#", pictures,
            "the picture shown while the button is held down"});
    Add(t, {"*button{N}transparent*yes# ", ButtonFiles, ValueKind::Switch, KeyCase::Any, "button",
            "", "opaque", "*button1transparent*yes# ", pictures,
            "leaves out the colour of the bottom-left pixel"});
    const std::string_view captions = TextButtonsArea;
    Add(t, {"*button{N}*caption*", ButtonFiles, ValueKind::Text, KeyCase::Exact, "button", "",
            "no button", "*button1*caption*Check#", captions,
            "the words of a button without a picture, drawn as a push button (blanks at the "
            "ends dropped)"});
    // This Background pair means a caption button's "color*" record colours its face; without the
    // record, the desktop's button colour applies.
    AddLetterStyle(t, "*button{N}", ButtonFiles, "button", captions,
                   {"the desktop's button colour", "the colour of the button's face"});
    const std::string_view both = "image and text buttons";
    AddPlacement(t, "*button{N}", ButtonFiles, "button", both, "whlt");
    AddHiddenSwitch(t, "*button{N}", ButtonFiles, "button", both);
    AddSpokenName(t, "*button{N}", ButtonFiles, "button");
    const std::string_view scripts = "click scripts";
    // The closing "*" keeps "*button1*click*" from being a substring of "*button1*clickALLGOOD*"
    // or "*button1*clickALLBAD*". This matters because lookups search for the key inside lines.
    // All three script keys repeat.
    Add(t, {"*button{N}*click*", ButtonFiles, ValueKind::Script, KeyCase::Any, "button", "",
            "nothing happens",
            "*button1*click*textwindow1#checktext^picture3&visible+picture4=visible~", scripts,
            "one click line; all of them run, in order", true});
    Add(t, {"*button{N}*clickALLGOOD*", ButtonFiles, ValueKind::Script, KeyCase::Any, "button", "",
            "nothing", "*button1*clickALLGOOD*#victory^", scripts,
            "runs after the click lines when none of them failed", true});
    Add(t, {"*button{N}*clickALLBAD*", ButtonFiles, ValueKind::Script, KeyCase::Any, "button", "",
            "nothing", "*button1*clickALLBAD*#playsound sigh.wav^", scripts,
            "runs after the click lines when one of them failed", true});
}

// Builds the table on the first call. A function-local static is initialised once, even with
// several threads. The families run in this order, which becomes the order of ScenarioKeys.
KeyTable& Table() {
    static KeyTable table = [] {
        KeyTable built;
        AddBackdrop(built);
        AddPicturesAndShapes(built);
        AddSceneMedia(built);
        AddTextsAndLists(built);
        AddTextWindows(built);
        AddButtons(built);
        return built;
    }();
    return table;
}

}  // namespace

// Eight names map to six kinds: the victory and loss files share OutcomePictures and OutcomeTexts,
// so a file kind does not identify one file.
const std::vector<ScenarioFileName>& ScenarioFileNames() {
    static const std::vector<ScenarioFileName> names = {
        {"allbackpictures.txt", ScenarioFile::BackPictures},
        {"allbacktexts.txt", ScenarioFile::BackTexts},
        {"alltextwindows.txt", ScenarioFile::TextWindows},
        {"allbuttons.txt", ScenarioFile::Buttons},
        {"victorypictures.txt", ScenarioFile::OutcomePictures},
        {"victorytexts.txt", ScenarioFile::OutcomeTexts},
        {"lostpictures.txt", ScenarioFile::OutcomePictures},
        {"losttexts.txt", ScenarioFile::OutcomeTexts},
    };
    return names;
}

// The returned KeySpecs hold views into the table's deque or into literals, and they stay valid
// for the rest of the program.
const std::vector<KeySpec>& ScenarioKeys() {
    return Table().keys;
}

// needsElement tells whether the element before "#" is used. Commands with false are written with
// an empty element, as "#pause 5^" shows.
const std::vector<ScriptCommand>& ScriptCommands() {
    static const std::vector<ScriptCommand> commands = {
        {"visible", true, "", "*button1*click*picture3#visible^",
         "shows the element; \"video\" starts the video"},
        {"invisible", true, "", "*button1*click*picture3#invisible^",
         "hides the element; \"video\" stops the video"},
        {"bringtofront", true, "", "*button1*click*picture3#bringtofront^",
         "raises the element above the others"},
        {"textcolor", true, "a colour", "*button1*click*text1#textcolor clRed^",
         "colours the letters of a text, list or text window"},
        {"backcolor", true, "a colour", "*button1*click*text1#backcolor $00FFFF^",
         "colours the background of a text, list or text window"},
        {"pause", false, "tenths of a second", "*button1*click*#pause 5^",
         "waits, drawing what changed first"},
        {"playsound", false, "a sound file", "*button1*click*#playsound chime.wav^",
         "plays the sound"},
        {"playvideo", false, "a video file", "*button1*click*#playvideo sunrise.avi^",
         "plays the video in the video window"},
        {"startprogram", false, "a program, relative to the game folder's parent with ..\\",
         "*button1*click*#startprogram ..\\next.exe^", "closes the game and starts the program"},
        {"checktext", true, "",
         "*button1*click*textwindow1#checktext^picture3&visible+picture4=visible~",
         "checks the typed answer: the part after \"^\" runs when it is right, after \"+\" when "
         "not"},
        {"victory", false, "", "*button1*clickALLGOOD*#victory^",
         "writes the mark 5 and shows the victory screen"},
        {"lost", false, "", "*button1*clickALLBAD*#lost^",
         "writes the mark 2 and shows the loss screen"},
    };
    return commands;
}

// An outcomeLimit of 0 marks lists and text windows as absent from outcome screens. Texts allow 25
// there, against 50 on the main scene.
const std::vector<NumberedKind>& NumberedKinds() {
    static const std::vector<NumberedKind> kinds = {
        {"picture", "pictures", PictureLimit, PictureLimit},
        {"shape", "shapes", ShapeLimit, ShapeLimit},
        {"text", "texts", TextLimit, OutcomeTextLimit},
        {"list", "lists", ListLimit, 0},
        {"textwindow", "text windows", TextWindowLimit, 0},
        {"button", "buttons", ButtonLimit, ButtonLimit},
    };
    return kinds;
}

// Linear, byte-exact search, so "Picture" finds nothing. The pointer refers into a static vector
// that is never changed, so it stays valid.
const NumberedKind* FindNumberedKind(std::string_view word) {
    for (const NumberedKind& kind : NumberedKinds()) {
        if (kind.word == word) return &kind;
    }
    return nullptr;
}

// Exact comparison of the bare name: "Victorypictures.txt", or a name with a folder in front,
// gives nothing.
std::optional<ScenarioFile> ScenarioFileOf(std::string_view fileName) {
    for (const ScenarioFileName& entry : ScenarioFileNames()) {
        if (entry.name == fileName) return entry.file;
    }
    return std::nullopt;
}

// {N} is replaced first, then {K}; a pattern without them passes through unchanged.
// "*text{N}*string{K}*" with 3 and 2 gives "*text3*string2*".
std::string KeyFor(std::string_view pattern, int number, int line) {
    return ReplaceAll("{K}", std::to_string(line),
                      ReplaceAll("{N}", std::to_string(number), pattern));
}

}  // namespace velmora
