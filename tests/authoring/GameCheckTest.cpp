// The scenario check on small games written by each test: a correct quiz that must give no
// finding at all, and one broken quiz for each kind of mistake with the finding it must give.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "authoring/GameCheck.h"
#include "desktop/MediaFixtures.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

using ScenarioLines = std::vector<std::string>;

// A small correct quiz: a riddle, an answer field, a button that checks it and a victory screen.
const std::map<std::string, ScenarioLines>& CorrectQuiz() {
    // Built once on first call. Every test copies it with `auto files = CorrectQuiz()` before
    // editing, so the shared map never changes. It uses each feature a broken case varies, so an
    // added line's finding is the only one. A text after a switch's "# " is a remark. The
    // startprogram record leads to a folder that WriteQuiz makes, so the chain is no finding.
    // Compare the "program that does not exist" case.
    static const std::map<std::string, ScenarioLines> files = {
        {"allbackpictures.txt",
         {"The riddle room.", "*screencolor*clSkyBlue#", "*picture1*name*sun.bmp#",
          "*picture1*widthindivision*12#1#", "*picture1*leftindivision*1#center#",
          "*picture2*name*sun.bmp#", "*picture2visible*no# shown by a right answer",
          "*shape1*form*ellipse#", "*shape1color*clWhite#", "*sound*chime.wav#"}},
        {"allbacktexts.txt",
         {"*text1*string1*What has keys but opens no locks?#", "*text1fontcolor*clNavy#",
          "*text1*fontsize*40#1#"}},
        {"alltextwindows.txt",
         {"*textwindow1*topinpixels*40#", "*textwindow1*rightanswer*keyboard#",
          "*textwindow1*rightanswer*a keyboard#"}},
        {"allbuttons.txt",
         {"*button1*name*ok.bmp#",
          "*button1*click*textwindow1#checktext^picture2&visible+text1=textcolor clRed~",
          "*button1*clickALLGOOD*#pause 5^", "*button1*clickALLGOOD*#victory^",
          "*button1*clickALLBAD*#playsound chime.wav^",
          "The next game's Windows program is not here, but its folder is: that game is played.",
          "*button1*clickALLGOOD*#startprogram ..\\next\\game2.exe^"}},
        {"victorypictures.txt",
         {"*picture1*name*sun.bmp#", "*button1*name*ok.bmp#", "*button1*click*text1#invisible^"}},
        {"victorytexts.txt", {"*text1*string1*Well done!#"}},
    };
    // The reference stays valid for the whole run because the map is static.
    return files;
}

// Writes the quiz into data_quiz with its pictures and sound, and a few files that no record
// names: a PNG picture saved under ".bmp", a star saved as PNG, a text file named as a sound.
std::string WriteQuiz(const TempDir& dir, const std::map<std::string, ScenarioLines>& files) {
    // Only the files in the map are written. The lost screen's files are missing unless a test
    // adds them, which the "lost without its screen" case relies on.
    for (const auto& [name, lines] : files) dir.writeLines("data_quiz/" + name, lines);
    // This is the folder that the startprogram record in CorrectQuiz leads to.
    dir.makeDir("next/data_game2");
    dir.writePicture("data_quiz/sun.bmp", 8, 8, 0x00FFFF);
    dir.writePicture("data_quiz/ok.bmp", 8, 4, 0x00FF00);
    // There is no star.bmp, only star.png, so naming star.bmp must suggest the PNG.
    dir.writePicture("data_quiz/star.png", 8, 8, 0x00FFFF);
    // Written as PNG and then renamed, cat.bmp holds PNG bytes under a bitmap name, which the "PNG
    // saved under .bmp" case reports as undecodable.
    dir.writePicture("data_quiz/catpng.png", 8, 8, 0x808080);
    std::filesystem::rename(dir.file("data_quiz/catpng.png"), dir.file("data_quiz/cat.bmp"));
    // Plain text under a sound's name, which the "sound that is no sound" case reports as
    // unplayable.
    dir.write("data_quiz/notes.wav", "la la la\r\n");
    // As paint programs save them: an alpha channel that keeps every pixel opaque, and one
    // that lets the scene show through.
    dir.writeAlphaPicture("data_quiz/cow.png", 8, 8, 0xFFFFFF, 255);
    // Alpha 128 lets the scene show through, so the transparent-switch finding for ghost.png says
    // the switch changes nothing. For cow.png, at 255, it says the white background shows.
    dir.writeAlphaPicture("data_quiz/ghost.png", 8, 8, 0xFFFFFF, 128);
    dir.writePicture("data_quiz/\xD0\xBA\xD0\xBE\xD1\x82.bmp", 8, 8, 0x808080);  // a cat in Russian
    // chime.wav is a playable sound named by the correct quiz's *sound* and playsound records.
    testing::writeWav(dir.file("data_quiz/chime.wav"), {0.1, 440.0, 0.5});
    // Names that are no files: a folder, a named pipe, a loop of links and a link to a device.
    dir.makeDir("data_quiz/a_folder.bmp");
    ::mkfifo(dir.file("data_quiz/a_pipe.bmp").c_str(), 0600);
    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink("a_loop.bmp", dir.file("data_quiz/a_loop.bmp"));
    // Reading /dev/zero never ends, so the check has to tell it apart by its kind of file, not by
    // reading it.
    std::filesystem::create_symlink("/dev/zero", dir.file("data_quiz/a_device.wav"));
    // A sound followed by the zeros of a half-copied file.
    testing::writeWav(dir.file("data_quiz/copying.wav"), {0.1, 440.0, 0.5});
    // 4 << 20 is 4,194,304 zero bytes appended after a valid sound. The matching case expects only
    // the colour finding after it, so this sound gives none, and the check goes on to the next
    // line.
    std::ofstream(dir.file("data_quiz/copying.wav"), std::ios::app | std::ios::binary)
        << std::string(4 << 20, '\0');
    // The trailing "/" matches the folder form that CheckGame is given in every test.
    return dir.path() + "data_quiz/";
}

// Append keeps the correct lines, so the expected line number is shifted by their count. Replace
// clears the file first and counts from 1.
enum class Edit { Append, Replace };

// One parameter of BrokenQuizCheck: the lines added to one scenario file and the single finding
// they must give.
struct BrokenQuiz {
    const char* mistake;
    std::string file;
    Edit edit;
    ScenarioLines lines;
    // 1-based within `lines`. With Append, 0 expects the finding on the last line the correct quiz
    // already had.
    int line;  // of the finding, counted in `lines`
    Finding finding;
    std::string words;  // the words of the message that matter
    // Counts every finding in the game, so any extra finding, even of another kind, fails the
    // case.
    int findings = 1;   // how many findings the quiz gives in all
};

// Google Test finds this overload by argument-dependent lookup and prints a failing parameter as
// its mistake text.
void PrintTo(const BrokenQuiz& quiz, std::ostream* out) {
    *out << quiz.mistake;
}

class BrokenQuizCheck : public ::testing::TestWithParam<BrokenQuiz> {};

TEST_P(BrokenQuizCheck, ReportsTheMistakeWithFileAndLine) {
    const BrokenQuiz& quiz = GetParam();
    auto files = CorrectQuiz();
    // operator[] would create an empty file for a name the quiz lacks; every case here names a
    // file CorrectQuiz has.
    ScenarioLines& lines = files[quiz.file];
    const int offset = quiz.edit == Edit::Append ? static_cast<int>(lines.size()) : 0;
    if (quiz.edit == Edit::Replace) lines.clear();
    lines.insert(lines.end(), quiz.lines.begin(), quiz.lines.end());
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));

    std::string all;
    for (const Diagnostic& d : found.All())
        all += d.file + ":" + std::to_string(d.line) + ": " + d.message + "\n";
    // Takes the first diagnostic of the expected kind; the file, line and words are checked on
    // that one only.
    const auto match = std::find_if(found.All().begin(), found.All().end(),
                                    [&](const Diagnostic& d) { return d.finding == quiz.finding; });
    ASSERT_NE(match, found.All().end()) << all;
    EXPECT_EQ(match->file, quiz.file) << all;
    EXPECT_EQ(match->line, offset + quiz.line) << all;
    EXPECT_NE(match->message.find(quiz.words), std::string::npos) << all;
    EXPECT_EQ(static_cast<int>(found.All().size()), quiz.findings) << all;
}

// The scenario files' names, shared by the cases below and the tests after them.
const std::string Pictures = "allbackpictures.txt";
const std::string Texts = "allbacktexts.txt";
const std::string Fields = "alltextwindows.txt";
const std::string Buttons = "allbuttons.txt";
const std::string Victory = "victorypictures.txt";

// Each BrokenQuiz becomes one test. The lambda at the end names it after its mistake text.
INSTANTIATE_TEST_SUITE_P(
    EveryMistake, BrokenQuizCheck,
    ::testing::Values(
        // Keys
        BrokenQuiz{"misspelled key",
                   Pictures,
                   Edit::Append,
                   {"*picutre3*name*sun.bmp#"},
                   1,
                   Finding::UnknownKey,
                   "did you mean \"*picture3*name*\"?"},
        BrokenQuiz{"switch written with a star too many",
                   Pictures,
                   Edit::Append,
                   {"*picture1*visible*no# "},
                   1,
                   Finding::UnknownKey,
                   "did you mean \"*picture1visible*no# \"?"},
        BrokenQuiz{"key in capitals",
                   Pictures,
                   Edit::Append,
                   {"*Picture3*name*sun.bmp#"},
                   1,
                   Finding::KeyLetterCase,
                   "read only as \"*picture3*name*\""},
        BrokenQuiz{"click key in capitals",
                   Buttons,
                   Edit::Append,
                   {"*button1*CLICK*picture1#invisible^"},
                   1,
                   Finding::KeyLetterCase,
                   "do not run"},
        BrokenQuiz{"number beyond the limit",
                   Pictures,
                   Edit::Append,
                   {"*picture51*name*sun.bmp#"},
                   1,
                   Finding::NumberBeyondLimit,
                   "picture 51 is never built"},
        BrokenQuiz{"outcome text beyond 25",
                   "victorytexts.txt",
                   Edit::Append,
                   {"*text26*string1*More#"},
                   1,
                   Finding::NumberBeyondLimit,
                   "texts 1 to 25"},
        BrokenQuiz{"later duplicate",
                   Pictures,
                   Edit::Append,
                   {"*screencolor*clRed#"},
                   1,
                   Finding::DuplicateRecord,
                   "repeats line 2"},
        BrokenQuiz{"record without #",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*sun.bmp"},
                   1,
                   Finding::NoClosingMark,
                   "no closing \"#\""},
        BrokenQuiz{"switch with its blank stripped",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*sun.bmp#", "*picture3visible*no#"},
                   2,
                   Finding::SwitchWithoutBlank,
                   "without a blank after its \"#\""},
        BrokenQuiz{"switch in another form",
                   Pictures,
                   Edit::Append,
                   {"*picture1transparent*yes please#"},
                   1,
                   Finding::SwitchNotFound,
                   "works only as \"*picture1transparent*yes# \""},
        BrokenQuiz{"key of another file",
                   Pictures,
                   Edit::Append,
                   {"*text2*string1*Hi#"},
                   1,
                   Finding::KeyInOtherFile,
                   "belongs in allbacktexts.txt"},
        // Values
        BrokenQuiz{"pixels with a unit",
                   Pictures,
                   Edit::Append,
                   {"*picture1*topinpixels*40px#"},
                   1,
                   Finding::BadNumber,
                   "\"40px\""},
        BrokenQuiz{"no divisions",
                   Pictures,
                   Edit::Append,
                   {"*picture1*heightindivision*0#3#"},
                   1,
                   Finding::BadDivision,
                   "0 divisions"},
        BrokenQuiz{"divisions without a count",
                   Pictures,
                   Edit::Append,
                   {"*picture1*topindivision*12#"},
                   1,
                   Finding::BadDivision,
                   "12#1#"},
        BrokenQuiz{"colour without cl",
                   Texts,
                   Edit::Append,
                   {"*text1color*navy#"},
                   1,
                   Finding::BadColor,
                   "'navy' is not a valid integer value; did you mean \"clNavy\"?"},
        BrokenQuiz{"unknown shape",
                   Pictures,
                   Edit::Append,
                   {"*shape2*form*elipse#"},
                   1,
                   Finding::UnknownShape,
                   "did you mean \"ellipse\"?"},
        // Files
        BrokenQuiz{"missing picture in another format",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*star.bmp#"},
                   1,
                   Finding::MissingFile,
                   "did you mean \"star.png\"?"},
        BrokenQuiz{"picture that is a folder",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*a_folder.bmp#"},
                   1,
                   Finding::MissingFile,
                   "picture \"a_folder.bmp\" is a folder in the game folder, not a file the game "
                   "can read"},
        BrokenQuiz{"picture that is a named pipe",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*a_pipe.bmp#"},
                   1,
                   Finding::MissingFile,
                   "picture \"a_pipe.bmp\" is a named pipe in the game folder"},
        BrokenQuiz{"picture that is a loop of links",
                   Buttons,
                   Edit::Append,
                   {"*button2*name*a_loop.bmp#"},
                   1,
                   Finding::MissingFile,
                   "picture \"a_loop.bmp\" is a loop of links in the game folder"},
        BrokenQuiz{"sound that is a link to a device",
                   Victory,
                   Edit::Append,
                   {"*sound*a_device.wav#"},
                   1,
                   Finding::IgnoredMissingFile,
                   "sound \"a_device.wav\" is a device in the game folder"},
        BrokenQuiz{"sound followed by the zeros of a half-copied file, and a mistake after it",
                   Victory,
                   Edit::Append,
                   {"*sound*copying.wav#", "*screencolor*navy#"},
                   2,
                   Finding::BadColor,
                   "'navy'"},
        BrokenQuiz{"mistyped picture",
                   Buttons,
                   Edit::Append,
                   {"*button2*name*oj.bmp#"},
                   1,
                   Finding::MissingFile,
                   "did you mean \"ok.bmp\"?"},
        BrokenQuiz{"PNG saved under .bmp",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*cat.bmp#"},
                   1,
                   Finding::UndecodableFile,
                   "Bitmap image is not valid; the file holds a png"},
        BrokenQuiz{"sound that is no sound",
                   Victory,
                   Edit::Append,
                   {"*sound*notes.wav#"},
                   1,
                   Finding::UnplayableSound,
                   "sound \"notes.wav\" cannot be played"},
        BrokenQuiz{"mistyped sound",
                   Victory,
                   Edit::Append,
                   {"*sound*chme.wav#"},
                   1,
                   Finding::IgnoredMissingFile,
                   "did you mean \"chime.wav\"?"},
        // Click scripts
        BrokenQuiz{"click line without ^",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*picture1#visible"},
                   1,
                   Finding::LineWithoutCaret,
                   "no \"^\""},
        BrokenQuiz{"misspelled command",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*picture1#visble^"},
                   1,
                   Finding::UnknownCommand,
                   "did you mean \"visible\"?"},
        BrokenQuiz{"lose for lost",
                   Buttons,
                   Edit::Append,
                   {"*button1*clickALLBAD*#lose^"},
                   1,
                   Finding::UnknownCommand,
                   "did you mean \"lost\"?"},
        BrokenQuiz{"picture the scene has not",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*picture9#visible^"},
                   1,
                   Finding::MissingElement,
                   "picture9 is not on the main scene"},
        BrokenQuiz{"element in capitals",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*Picture1#visible^"},
                   1,
                   Finding::MissingElement,
                   "in small letters: \"picture1\""},
        BrokenQuiz{"marker inside a file name",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*#playsound do^re.wav^"},
                   1,
                   Finding::MarkerInText,
                   "\"^\" stands more than once",
                   2},
        BrokenQuiz{"success command without +",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*textwindow1#checktext^picture1&visible"},
                   1,
                   Finding::UnclosedBranch,
                   "success command after \"&\" never runs"},
        BrokenQuiz{"program that does not exist",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*#startprogram ..\\next.exe^"},
                   1,
                   Finding::MissingProgram,
                   "\"..\\next.exe\""},
        BrokenQuiz{"checktext on a picture",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*picture1#checktext^"},
                   1,
                   Finding::CheckOnNonField,
                   "Invalid class typecast"},
        BrokenQuiz{"lost without its screen",
                   Buttons,
                   Edit::Append,
                   {"*button1*clickALLBAD*#lost^"},
                   1,
                   Finding::MissingOutcomeFile,
                   "lostpictures.txt and losttexts.txt do not exist"},
        BrokenQuiz{"command colour that is no colour",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*text1#textcolor red^"},
                   1,
                   Finding::BadColor,
                   "'' is not a valid integer value"},
        BrokenQuiz{"playvideo of a missing file",
                   Buttons,
                   Edit::Append,
                   {"*button1*click*#playvideo intro.avi^"},
                   1,
                   Finding::MissingFile,
                   "video \"intro.avi\""},
        // Answers
        BrokenQuiz{"answer with blanks",
                   Fields,
                   Edit::Append,
                   {"*textwindow1*rightanswer* cat #"},
                   1,
                   Finding::AnswerNeverMatches,
                   "blanks at its ends"},
        BrokenQuiz{"answer with a mark",
                   Fields,
                   Edit::Append,
                   {"*textwindow1*rightanswer*Cat!#"},
                   1,
                   Finding::AnswerNeverMatches,
                   "write \"*textwindow1*rightanswer*Cat#\""},
        BrokenQuiz{"answer without #",
                   Fields,
                   Edit::Append,
                   {"*textwindow1*rightanswer*cat"},
                   1,
                   Finding::AnswerNeverMatches,
                   "no closing \"#\"",
                   2},
        BrokenQuiz{"field without an answer",
                   Fields,
                   Edit::Append,
                   {"*textwindow2*topinpixels*80#"},
                   1,
                   Finding::FieldWithoutAnswer,
                   "text window 2 has no right answer"},
        // Text buttons and image buttons
        BrokenQuiz{"caption on a button with a picture",
                   Buttons,
                   Edit::Append,
                   {"*button1*caption*Check#", "*button1fontcolor*clRed#"},
                   1,
                   Finding::RecordOfOtherButtonKind,
                   "\"*button1*caption*\" is not read: button 1 shows its picture \"ok.bmp\"",
                   2},
        BrokenQuiz{"pressed picture on a text button",
                   Victory,
                   Edit::Append,
                   {"*button2*caption*Again#", "*button2*pressedname*cow.png#",
                    "*button2transparent*yes# the alpha of cow.png is not looked at either"},
                   2,
                   Finding::RecordOfOtherButtonKind,
                   "button 2 shows its caption \"Again\" and is drawn pushed in while it is held",
                   2},
        BrokenQuiz{"transparency switch on a text button",
                   Buttons,
                   Edit::Append,
                   {"*button2*caption*Next#", "*button2transparent*yes# "},
                   2,
                   Finding::RecordOfOtherButtonKind,
                   "\"*button2transparent*yes#\" is not read"},
        BrokenQuiz{"colour of a text button that is no colour",
                   Buttons,
                   Edit::Append,
                   {"*button2*caption*Next#", "*button2color*green#"},
                   2,
                   Finding::BadColor,
                   "did you mean \"clGreen\"?"},
        BrokenQuiz{"click on a text button that is not built",
                   Buttons,
                   Edit::Append,
                   {"*button2*caption*#", "*button1*click*button2#visible^"},
                   2,
                   Finding::MissingElement,
                   "button2"},
        // Transparency of pictures that have an alpha channel of their own
        BrokenQuiz{"transparent switch on a picture whose alpha keeps it opaque",
                   Pictures,
                   Edit::Append,
                   {"*picture3*name*cow.png#", "*picture3transparent*yes# the white box stays"},
                   2,
                   Finding::TransparentWithAlpha,
                   "leaves out nothing and its background shows; make the background "
                   "transparent in the paint program, or take the alpha channel out (convert "
                   "cow.png -alpha off cow.png)"},
        BrokenQuiz{"transparent switch on a picture transparent of its own",
                   Pictures,
                   Edit::Append,
                   {"*picture3transparent*yes# ", "*picture3*name*ghost.png#"},
                   1,
                   Finding::TransparentWithAlpha,
                   "\"*picture3transparent*yes#\" changes nothing: picture \"ghost.png\" has "
                   "its own alpha channel"},
        BrokenQuiz{"transparent switch on corners with an alpha channel",
                   Pictures,
                   Edit::Append,
                   {"*upleftcorner*name*cow.png#", "*CornerTransparent*yes#"},
                   2,
                   Finding::TransparentWithAlpha,
                   "so \"*cornertransparent*yes#\" leaves out nothing"},
        BrokenQuiz{"transparent switch on a button with an alpha channel",
                   Victory,
                   Edit::Append,
                   {"*button2*name*ok.bmp#", "*button2*pressedname*cow.png#",
                    "*button2transparent*yes# "},
                   3,
                   Finding::TransparentWithAlpha,
                   "picture \"cow.png\" has its own alpha channel"},
        // The files themselves
        BrokenQuiz{"emoji in a UTF-8 file",
                   Texts,
                   Edit::Replace,
                   {"*text1*string1*\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82#",
                    "*text1*string2*Well done \xF0\x9F\x98\x80#"},
                   2,
                   Finding::UnmappableCharacter,
                   "character U+1F600 has no place in code page 1251: the game reads \"?\""},
        BrokenQuiz{"byte-order mark",
                   Texts,
                   Edit::Replace,
                   {"\xEF\xBB\xBF*text1*string1*Hi#"},
                   1,
                   Finding::ByteOrderMark,
                   "byte-order mark"},
        BrokenQuiz{"UTF-8 and code page 1251 mixed",
                   Texts,
                   Edit::Replace,
                   {"*text1*string1*\xCF\xF0\xE8\xE2\xE5\xF2#",
                    "*text1*string2*\xD0\x9F\xD1\x80\xD0\xB8#"},
                   2,
                   Finding::MixedEncoding,
                   "line 1 is code page 1251"},
        BrokenQuiz{"control character",
                   Texts,
                   Edit::Append,
                   {"*text1*string2*Hi\x01#"},
                   1,
                   Finding::ControlCharacter,
                   "control character 1"},
        BrokenQuiz{"text after Ctrl-Z",
                   Texts,
                   Edit::Append,
                   {"\x1A*text1*string2*Hi#"},
                   0,
                   Finding::TextAfterEndOfFile,
                   "nothing after it is read"},
        BrokenQuiz{"blanks at the end of a text without #",
                   Texts,
                   Edit::Append,
                   {"*text1*string2*Hello   "},
                   1,
                   Finding::TrailingBlanks,
                   "become part of its text"}),
    [](const ::testing::TestParamInfo<BrokenQuiz>& info) {
        // Test names may hold only letters, digits and "_", so every other character becomes "_".
        // For example, "misspelled key" becomes "misspelled_key", and every mistake text must
        // still give a distinct name.
        std::string name;
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        for (const char c : std::string(info.param.mistake))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Each finding becomes its own failure with file, line and message, so every unexpected finding
// shows.
TEST(GameCheck, FindsNothingInACorrectQuiz) {
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, CorrectQuiz()));
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

// picture1 is sun.bmp, a bitmap without alpha. picture40 has a switch but no picture record, and
// that gives no finding either.
TEST(GameCheck, TransparentSwitchOnAPictureWithoutAlphaIsNoFinding) {
    auto files = CorrectQuiz();
    // A bitmap leaves out its bottom-left colour; the alpha pictures have no switch.
    files[Pictures].insert(files[Pictures].end(),
                           {"*picture1transparent*yes# ", "*picture3*name*cow.png#",
                            "*picture4*name*ghost.png#", "*picture40transparent*yes# "});
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

// button2 has a caption, so it is a text button. Its font, colour (also in the "$" hex form),
// bold, visibility and say records are all read. The victory screen's lost command is no finding
// because the lost screen's two files are added below.
TEST(GameCheck, FindsNothingInCorrectTextButtons) {
    auto files = CorrectQuiz();
    const ScenarioLines textButtons = {
        "*button2*caption*Next question#", "*button2*fontsize*40#1#", "*button2font*Verdana#",
        "*button2fontcolor*clWhite#",      "*button2color*$00B05A30#", "*button2bold*yes# ",
        "*button2*leftindivision*1#center#", "*button2*heightindivision*20#1#",
        "*button2visible*no# ",            "*button2*say*Go on#",
        "*button1*clickALLGOOD*button2#visible^"};
    files[Buttons].insert(files[Buttons].end(), textButtons.begin(), textButtons.end());
    files[Victory].insert(files[Victory].end(),
                          {"*button2*caption*Again#", "*button2*click*#lost^"});
    files["lostpictures.txt"] = {"*button1*caption*Try again#"};
    files["losttexts.txt"] = {"*text1*string1*Not this time#"};
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

// The demo game that ships in the source tree must stay free of findings.
TEST(GameCheck, FindsNothingInTheDemoGame) {
    const DiagnosticList found =
        CheckGame(std::string(VELMORA_SOURCE_DIR) + "/examples/data_demo/");
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

// One mistake in each of three files, all found by one run of CheckGame.
TEST(GameCheck, ReportsEveryMistakeOfOneQuizInOneRun) {
    auto files = CorrectQuiz();
    files[Pictures].push_back("*picture3*name*dgo.bmp#");
    files[Texts].push_back("*text1color*navy#");
    files[Buttons].push_back("*button1*click*picture1#visble^");
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    ASSERT_EQ(found.All().size(), 3u);
    // In the order of the files as the scene is built.
    EXPECT_EQ(found.All()[0].file, Pictures);
    EXPECT_EQ(found.All()[1].file, Texts);
    EXPECT_EQ(found.All()[2].file, Buttons);
    // Two of the three findings are errors; the third is a lower severity.
    EXPECT_EQ(found.Count(DiagnosticSeverity::Error), 2);
}

// Each case puts something that is not a regular file where losttexts.txt would be and expects a
// single undecodable-file finding. Its message must start with the words given, since find must
// return 0.
TEST(GameCheck, SaysWhenAScenarioFileIsNoFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "cannot be read: it is a folder, not a file; the game plays as if it were missing"},
        {"a named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "cannot be read: it is a named pipe, not a file"},
        {"a dangling link",
         [](const std::string& path) { std::filesystem::create_symlink("gone.txt", path); },
         "cannot be read: it is a link that leads to nothing, not a file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string folder = WriteQuiz(dir, CorrectQuiz());
        c.make(folder + "losttexts.txt");
        const DiagnosticList found = CheckGame(folder);
        // An ASSERT inside the loop ends the whole test at the first failing case.
        ASSERT_EQ(found.All().size(), 1u) << c.what << ": " << found.All().back().message;
        EXPECT_EQ(found.All()[0].file, "losttexts.txt") << c.what;
        EXPECT_EQ(found.All()[0].finding, Finding::UndecodableFile) << c.what;
        EXPECT_EQ(found.All()[0].message.find(c.said), 0u)
            << c.what << ": " << found.All()[0].message;
    }
}

// A line of thousands of records gives thousands of findings, each of which shows only the part
// of the line around its record, so the check's work and output grow with the line, not with
// its square.
TEST(GameCheck, KeepsOnlyThePartOfALongLineAroundEachFinding) {
    // Each record "*picturN*x#" is 11 characters, since i % 9 + 1 is always one digit, so the line
    // is 88,000 bytes for 8000 records and 176,000 for 16000. Every record is an unknown key and
    // gives one finding.
    for (const int records : {8000, 16000}) {
        auto files = CorrectQuiz();
        std::string line;
        for (int i = 0; i < records; ++i) line += "*pictur" + std::to_string(i % 9 + 1) + "*x#";
        files[Pictures].push_back(line);
        TempDir dir;
        const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
        ASSERT_EQ(static_cast<int>(found.All().size()), records);
        std::size_t kept = 0;
        for (const Diagnostic& d : found.All()) {
            kept += d.record.size();
            // The excerpt starts where the line has the same bytes.
            ASSERT_EQ(line.compare(d.recordColumn - 1, d.record.size(), d.record), 0);
            // The finding's column must fall inside its excerpt.
            ASSERT_GE(d.column, d.recordColumn);
            ASSERT_LT(d.column, d.recordColumn + static_cast<int>(d.record.size()));
        }
        // On average no excerpt is longer than MaxRecordExcerpt, however long the line.
        EXPECT_LE(kept, found.All().size() * MaxRecordExcerpt);
        const Diagnostic& last = found.All().back();
        // The last "*" is the one before "x#", and the "*" before that starts the last record, so
        // the column is that record's start. For 8000 records that is byte 87,989, column 87,990.
        EXPECT_EQ(last.column, static_cast<int>(line.rfind('*', line.rfind('*') - 1)) + 1);
        // 1 KiB a finding is far less than the line, so a JSON that repeated the whole line in
        // each finding would fail.
        EXPECT_LT(DiagnosticsJson(found, "data_quiz").size(), found.All().size() * 1024)
            << "the JSON repeats only the excerpts";
        // The shown finding holds its excerpt, a caret line under it and the message, so it must
        // stay near twice the excerpt size.
        const std::string shown = FormatDiagnostic(last, "data_quiz", CaretView::On);
        EXPECT_LT(shown.size(), 2 * MaxRecordExcerpt + 200) << shown;
    }
}

// кот.bmp is written by WriteQuiz, so the picture record finds its file.
TEST(GameCheck, FindsNothingInAQuizSavedAsUtf8) {
    auto files = CorrectQuiz();
    // Привет — «кот» №1: Cyrillic letters and the marks code page 1251 holds.
    files[Texts].push_back(
        "*text2*string1*\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x80\x94 "
        "\xC2\xAB\xD0\xBA\xD0\xBE\xD1\x82\xC2\xBB \xE2\x84\x96\x31#");
    files[Pictures].push_back("*picture3*name*\xD0\xBA\xD0\xBE\xD1\x82.bmp#");  // кот.bmp exists
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

TEST(GameCheck, PointsAtEachRunOfCharactersThatReadAsQuestionMarks) {
    auto files = CorrectQuiz();
    // Кот 😀 and ❤️ (a heart and the selector that asks for its colour form): two runs.
    files[Texts] = {"*text1*string1*\xD0\x9A\xD0\xBE\xD1\x82 \xF0\x9F\x98\x80 and "
                    "\xE2\x9D\xA4\xEF\xB8\x8F#"};
    TempDir dir;
    ::testing::internal::CaptureStderr();
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "")
        << "the findings take the place of the note that playing gives";
    ASSERT_EQ(found.All().size(), 2u);
    // The findings come in the order of the runs in the line.
    const Diagnostic& emoji = found.All()[0];
    const Diagnostic& heart = found.All()[1];
    // Columns count characters, as in the line the engine reads: "*text1*string1*Кот ?".
    EXPECT_EQ(emoji.column, 20);
    EXPECT_EQ(heart.column, 26);
    // The record is the line as the game reads it: code page 1251 bytes, with one "?" for each
    // character that has no place there.
    EXPECT_EQ(emoji.record, "*text1*string1*\xCA\xEE\xF2 ? and ??#");
    EXPECT_EQ(heart.message,
              "characters U+2764 U+FE0F have no place in code page 1251: the game reads \"??\" "
              "in their place");
    // Characters that read as "?" are a warning, not an error.
    EXPECT_EQ(heart.severity(), DiagnosticSeverity::Warning);
}

// The value is "4O", with a letter in it. "Sun: " is 5 characters and "*picture1*topinpixels*" is
// 22, so the value starts at column 28. The record keeps the whole line, including the text before
// the key.
TEST(GameCheck, PointsAtTheValueWithinItsLine) {
    auto files = CorrectQuiz();
    files[Pictures].push_back("Sun: *picture1*topinpixels*4O#");
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    ASSERT_EQ(found.All().size(), 1u);
    EXPECT_EQ(found.All()[0].column, 28) << "under the value 4O, after the key";
    EXPECT_EQ(found.All()[0].record, "Sun: *picture1*topinpixels*4O#");
}

// The export gives a site the fonts of the families its games name: every font record of every
// scenario file, outcome screens' too, trimmed as the engine reads it; records of other kinds
// and mere mentions of a font are not font names.
TEST(RecordValues, AreTheFontsEveryScenarioFileNames) {
    // Includes a font name with blanks at both ends, a string record whose value only looks like a
    // font, a plain-text mention, two records on one line and a font on the victory screen.
    auto files = CorrectQuiz();
    files[Texts].insert(files[Texts].end(),
                        {"*text1font* Times New Roman #", "*list2*string1*Courier New#",
                         "*list2font*Courier New#", "Georgia would look nice here."});
    files[Buttons].push_back("*button2*caption*Go#*button2font*Verdana#");
    files["victorytexts.txt"].push_back("*text1font*Comic Sans MS#");
    TempDir dir;
    const std::vector<std::string> fonts =
        RecordValuesOf(WriteQuiz(dir, files), ValueKind::FontName);
    // Courier New comes once, from its font record, and Times New Roman comes without its blanks;
    // the order follows the files as they are read.
    EXPECT_EQ(fonts, (std::vector<std::string>{"Times New Roman", "Courier New", "Verdana",
                                               "Comic Sans MS"}));
}

}  // namespace
}  // namespace velmora
