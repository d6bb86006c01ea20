// The scenario check on small games written by each test: a correct quiz that must give no
// finding at all, and one broken quiz for each kind of mistake with the finding it must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "authoring/GameCheck.h"
#include "platform/MediaFixtures.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

using ScenarioLines = std::vector<std::string>;

// A small correct quiz: a riddle, an answer field, a button that checks it and a victory screen.
const std::map<std::string, ScenarioLines>& CorrectQuiz() {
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
    return files;
}

// Writes the quiz into data_quiz with its pictures and sound, and a few files that no record
// names: a PNG picture saved under ".bmp", a star saved as PNG, a text file named as a sound.
std::string WriteQuiz(const TempDir& dir, const std::map<std::string, ScenarioLines>& files) {
    for (const auto& [name, lines] : files) dir.writeLines("data_quiz/" + name, lines);
    dir.makeDir("next/data_game2");
    dir.writePicture("data_quiz/sun.bmp", 8, 8, 0x00FFFF);
    dir.writePicture("data_quiz/ok.bmp", 8, 4, 0x00FF00);
    dir.writePicture("data_quiz/star.png", 8, 8, 0x00FFFF);
    dir.writePicture("data_quiz/catpng.png", 8, 8, 0x808080);
    std::filesystem::rename(dir.file("data_quiz/catpng.png"), dir.file("data_quiz/cat.bmp"));
    dir.write("data_quiz/notes.wav", "la la la\r\n");
    dir.writePicture("data_quiz/\xD0\xBA\xD0\xBE\xD1\x82.bmp", 8, 8, 0x808080);  // a cat in Russian
    testing::writeWav(dir.file("data_quiz/chime.wav"), {0.1, 440.0, 0.5});
    return dir.path() + "data_quiz/";
}

enum class Edit { Append, Replace };

struct BrokenQuiz {
    const char* mistake;
    std::string file;
    Edit edit;
    ScenarioLines lines;
    int line;  // of the finding, counted in `lines`
    Finding finding;
    std::string words;  // the words of the message that matter
    int findings = 1;   // how many findings the quiz gives in all
};

void PrintTo(const BrokenQuiz& quiz, std::ostream* out) {
    *out << quiz.mistake;
}

class BrokenQuizCheck : public ::testing::TestWithParam<BrokenQuiz> {};

TEST_P(BrokenQuizCheck, ReportsTheMistakeWithFileAndLine) {
    const BrokenQuiz& quiz = GetParam();
    auto files = CorrectQuiz();
    ScenarioLines& lines = files[quiz.file];
    const int offset = quiz.edit == Edit::Append ? static_cast<int>(lines.size()) : 0;
    if (quiz.edit == Edit::Replace) lines.clear();
    lines.insert(lines.end(), quiz.lines.begin(), quiz.lines.end());
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));

    std::string all;
    for (const Diagnostic& d : found.All())
        all += d.file + ":" + std::to_string(d.line) + ": " + d.message + "\n";
    const auto match = std::find_if(found.All().begin(), found.All().end(),
                                    [&](const Diagnostic& d) { return d.finding == quiz.finding; });
    ASSERT_NE(match, found.All().end()) << all;
    EXPECT_EQ(match->file, quiz.file) << all;
    EXPECT_EQ(match->line, offset + quiz.line) << all;
    EXPECT_NE(match->message.find(quiz.words), std::string::npos) << all;
    EXPECT_EQ(static_cast<int>(found.All().size()), quiz.findings) << all;
}

const std::string Pictures = "allbackpictures.txt";
const std::string Texts = "allbacktexts.txt";
const std::string Fields = "alltextwindows.txt";
const std::string Buttons = "allbuttons.txt";
const std::string Victory = "victorypictures.txt";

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
        std::string name;
        for (const char c : std::string(info.param.mistake))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(GameCheck, FindsNothingInACorrectQuiz) {
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, CorrectQuiz()));
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

TEST(GameCheck, FindsNothingInTheDemoGame) {
    const DiagnosticList found =
        CheckGame(std::string(VELMORA_SOURCE_DIR) + "/examples/data_demo/");
    for (const Diagnostic& d : found.All())
        ADD_FAILURE() << d.file << ":" << d.line << ": " << d.message;
}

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
    EXPECT_EQ(found.Count(DiagnosticSeverity::Error), 2);
}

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
    const Diagnostic& emoji = found.All()[0];
    const Diagnostic& heart = found.All()[1];
    // Columns count characters, as in the line the engine reads: "*text1*string1*Кот ?".
    EXPECT_EQ(emoji.column, 20);
    EXPECT_EQ(heart.column, 26);
    EXPECT_EQ(emoji.record, "*text1*string1*\xCA\xEE\xF2 ? and ??#");
    EXPECT_EQ(heart.message,
              "characters U+2764 U+FE0F have no place in code page 1251: the game reads \"??\" "
              "in their place");
    EXPECT_EQ(heart.severity(), DiagnosticSeverity::Warning);
}

TEST(GameCheck, PointsAtTheValueWithinItsLine) {
    auto files = CorrectQuiz();
    files[Pictures].push_back("Sun: *picture1*topinpixels*4O#");
    TempDir dir;
    const DiagnosticList found = CheckGame(WriteQuiz(dir, files));
    ASSERT_EQ(found.All().size(), 1u);
    EXPECT_EQ(found.All()[0].column, 28) << "under the value 4O, after the key";
    EXPECT_EQ(found.All()[0].record, "Sun: *picture1*topinpixels*4O#");
}

}  // namespace
}  // namespace velmora
