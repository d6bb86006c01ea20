// Errors while playing keep the engine's words in the dump's "errors" and name the record they
// came from in "errorPlaces" and on standard error.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

struct PlayRun {
    QJsonObject dump;
    std::string err;
};

// Plays dir/data_quiz headless, runs the walkthrough steps and dumps the scene.
PlayRun PlayQuiz(const TempDir& dir, const std::vector<std::string>& steps) {
    const std::string link = dir.path() + "quiz";
    std::filesystem::create_symlink(VELMORA_BINARY, link);
    dir.writeLines("steps.txt", steps);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    process.start(QString::fromStdString(link),
                  {"--headless", "--client", "640x480", "--script", "steps.txt", "--dump", "-"});
    process.waitForFinished(60000);
    return {QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
            process.readAllStandardError().toStdString()};
}

TEST(ErrorPlace, ABuildErrorNamesTheRecordOfTheColour) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;
        int line;
    };
    // The outline colour is read after the fill and before the fill is used: the place is
    // still the record that holds the colour that failed.
    const std::vector<Case> cases = {
        {"allbacktexts.txt",
         {"*text1*string1*Hello#", "*text1color*navy#", "*text1fontcolor*clRed#"},
         2},
        {"allbackpictures.txt",
         {"*shape1*form*circle#", "*shape1color*navy#", "*shape1pencolor*clRed#"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        dir.writeLines("data_quiz/" + c.file, c.lines);
        const PlayRun run = PlayQuiz(dir, {});
        ASSERT_EQ(run.dump["errors"].toArray().size(), 1) << run.err;
        // The message stays exactly as the error box shows it.
        EXPECT_EQ(run.dump["errors"][0].toString(), "'navy' is not a valid integer value");
        const QJsonObject place = run.dump["errorPlaces"][0].toObject();
        EXPECT_EQ(place["message"].toString(), "'navy' is not a valid integer value");
        EXPECT_EQ(place["file"].toString().toStdString(), "data_quiz/" + c.file);
        EXPECT_EQ(place["line"].toInt(), c.line);
        const std::string record = c.lines[c.line - 1];
        EXPECT_EQ(place["record"].toString().toStdString(), record);
        EXPECT_NE(run.err.find("data_quiz/" + c.file +
                               ":2: 'navy' is not a valid integer value "
                               "(record " +
                               record + ")"),
                  std::string::npos)
            << run.err;
    }
}

TEST(ErrorPlace, AClickErrorNamesTheClickLine) {
    TempDir dir;
    dir.writePicture("data_quiz/sun.bmp", 8, 8, 0x00FFFF);
    dir.writePicture("data_quiz/ok.bmp", 8, 8, 0x00FF00);
    dir.writeLines("data_quiz/allbackpictures.txt", {"*picture1*name*sun.bmp#"});
    dir.writeLines("data_quiz/allbuttons.txt",
                   {"*button1*name*ok.bmp#", "*button1*click*picture1#visible^",
                    "*button1*click*picture1#checktext^"});
    const PlayRun run = PlayQuiz(dir, {"click Nazhimalka1"});
    ASSERT_EQ(run.dump["errors"].toArray().size(), 1) << run.err;
    EXPECT_EQ(run.dump["errors"][0].toString(), "Invalid class typecast");
    const QJsonObject place = run.dump["errorPlaces"][0].toObject();
    EXPECT_EQ(place["file"].toString(), "data_quiz/allbuttons.txt");
    EXPECT_EQ(place["line"].toInt(), 3);
    EXPECT_EQ(place["record"].toString(), "*button1*click*picture1#checktext^");
}

// A small quiz: pictures read after the texts, a text, a list, a field, a button to each outcome
// screen and a button on each. A row of FailingRecord adds its lines to one of its files.
void WriteQuiz(const TempDir& dir) {
    dir.writePicture("data_quiz/sun.bmp", 8, 8, 0x00FFFF);
    dir.writePicture("data_quiz/ok.bmp", 8, 8, 0x00FF00);
    dir.write("data_quiz/broken.bmp", "BM this is no bitmap");
    dir.write("data_quiz/broken.png", "no PNG either");
    dir.write("data_quiz/notes.xyz", "a picture in no format");
    dir.write("data_quiz/broken.avi", "no video");
    dir.writeLines(
        "data_quiz/allbackpictures.txt",
        {"*picture1*name*sun.bmp#", "*picture2*name*sun.bmp#", "*picture2*leftinpixels*40#"});
    // The list and the field lie below the buttons: a click on a button reaches it.
    dir.writeLines("data_quiz/allbacktexts.txt",
                   {"*text1*string1*Hello#", "*list1*string1*one#", "*list1*topinpixels*300#"});
    dir.writeLines("data_quiz/alltextwindows.txt",
                   {"*textwindow1*rightanswer*cat#", "*textwindow1*topinpixels*200#"});
    dir.writeLines("data_quiz/allbuttons.txt",
                   {"*button1*name*ok.bmp#", "*button1*click*#victory^", "*button2*name*ok.bmp#",
                    "*button2*click*#lost^", "*button2*topinpixels*40#"});
    for (const std::string outcome : {"victory", "lost"}) {
        dir.writeLines("data_quiz/" + outcome + "pictures.txt",
                       {"*button1*name*ok.bmp#", "*button1*click*text1#visible^"});
        dir.writeLines("data_quiz/" + outcome + "texts.txt", {"*text1*string1*The end#"});
    }
}

struct FailingRecord {
    std::string name;  // of the test
    std::string file;  // the scenario file the lines are added to, or a picture to spoil
    std::vector<std::string> added;  // the last one fails
    std::vector<std::string> steps;  // what the player does before the error
    std::string message;             // as the error box shows it; empty: any
};

std::ostream& operator<<(std::ostream& out, const FailingRecord& row) {
    return out << row.name;
}

class FailingRecordPlace : public ::testing::TestWithParam<FailingRecord> {};

// Adds the row's lines at the end of its file; the failing line's number.
int AddLines(const TempDir& dir, const FailingRecord& row) {
    const std::string path = "data_quiz/" + row.file;
    std::vector<std::string> lines;
    if (std::filesystem::exists(dir.file(path))) {
        std::ifstream in(dir.file(path));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    lines.insert(lines.end(), row.added.begin(), row.added.end());
    dir.writeLines(path, lines);
    return static_cast<int>(lines.size());
}

TEST_P(FailingRecordPlace, TheErrorNamesItsOwnFileLineAndRecord) {
    const FailingRecord& row = GetParam();
    TempDir dir;
    WriteQuiz(dir);
    const int line = AddLines(dir, row);
    const PlayRun run = PlayQuiz(dir, row.steps);

    ASSERT_EQ(run.dump["errors"].toArray().size(), 1) << run.err;
    const std::string message = run.dump["errors"][0].toString().toStdString();
    if (!row.message.empty()) {
        EXPECT_EQ(message, row.message);
    }
    ASSERT_EQ(run.dump["errorPlaces"].toArray().size(), 1) << run.err;
    const QJsonObject place = run.dump["errorPlaces"][0].toObject();
    EXPECT_EQ(place["message"].toString().toStdString(), message);
    EXPECT_EQ(place["file"].toString().toStdString(), "data_quiz/" + row.file);
    EXPECT_EQ(place["line"].toInt(), line);
    EXPECT_EQ(place["record"].toString().toStdString(), row.added.back());
    const std::string said = "data_quiz/" + row.file + ":" + std::to_string(line) + ": " + message +
                             " (record " + row.added.back() + ")";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
}

// Every file that can hold a colour, colours written as names and as numbers, pictures and
// videos named by records, and click lines of the main scene and of an outcome screen.
INSTANTIATE_TEST_SUITE_P(
    ErrorPlace, FailingRecordPlace,
    ::testing::Values(
        FailingRecord{"ScreenColour",
                      "allbackpictures.txt",
                      {"*screencolor*navy#"},
                      {},
                      "'navy' is not a valid integer value"},
        FailingRecord{"ShapeOutline",
                      "allbackpictures.txt",
                      {"*shape1*form*circle#", "*shape1color*clRed#", "*shape1pencolor*clNavyy#"},
                      {},
                      "'clNavyy' is not a valid integer value"},
        // Texts are read before the pictures are built, long before their colours are used.
        FailingRecord{"TextFontColour",
                      "allbacktexts.txt",
                      {"*text1fontcolor*clDarkGreen#"},
                      {},
                      "'clDarkGreen' is not a valid integer value"},
        FailingRecord{"ListColourBeyond32Bits",
                      "allbacktexts.txt",
                      {"*list1color*$1FFFFFFFF#"},
                      {},
                      "'$1FFFFFFFF' is not a valid integer value"},
        FailingRecord{"FieldFontColourWithUnit",
                      "alltextwindows.txt",
                      {"*textwindow1fontcolor*255 px#"},
                      {},
                      "'255 px' is not a valid integer value"},
        FailingRecord{"FieldBackgroundColour",
                      "alltextwindows.txt",
                      {"*textwindow1color*white#"},
                      {},
                      "'white' is not a valid integer value"},
        FailingRecord{"ClickColourCommand",
                      "allbuttons.txt",
                      {"*button3*name*ok.bmp#", "*button3*click*text1#textcolor red^"},
                      {"click Nazhimalka3"},
                      "'' is not a valid integer value"},
        FailingRecord{"VictoryScreenColour",
                      "victorypictures.txt",
                      {"*screencolor*gold#"},
                      {"click Nazhimalka1"},
                      "'gold' is not a valid integer value"},
        FailingRecord{"VictoryTextColour",
                      "victorytexts.txt",
                      {"*text1color*12.5#"},
                      {"click Nazhimalka1"},
                      "'12.5' is not a valid integer value"},
        FailingRecord{"LossScreenClickColour",
                      "lostpictures.txt",
                      {"*button1*click*text1#backcolor clNoSuch^"},
                      {"click Nazhimalka2", "click URANazhimalka1"},
                      "'clnosuch' is not a valid integer value"},
        FailingRecord{"LossTextFontColour",
                      "losttexts.txt",
                      {"*text1fontcolor*navy#"},
                      {"click Nazhimalka2"},
                      "'navy' is not a valid integer value"},
        FailingRecord{"DamagedPicture",
                      "allbackpictures.txt",
                      {"*picture3*name*broken.bmp#"},
                      {},
                      "Bitmap image is not valid"},
        FailingRecord{"PictureOfUnknownFormat",
                      "allbackpictures.txt",
                      {"*picture3*name*notes.xyz#"},
                      {},
                      "Unknown picture file extension (.xyz)"},
        FailingRecord{"DamagedFrame",
                      "allbackpictures.txt",
                      {"*framehoriz*name*broken.png#"},
                      {},
                      "PNG image is not valid"},
        FailingRecord{"DamagedButtonPicture",
                      "allbuttons.txt",
                      {"*button3*name*broken.png#"},
                      {},
                      "PNG image is not valid"},
        FailingRecord{"DamagedPressedPicture",
                      "allbuttons.txt",
                      {"*button3*name*ok.bmp#", "*button3*click*text1#visible^",
                       "*button3*pressedname*broken.bmp#"},
                      {"press Nazhimalka3"},
                      "Bitmap image is not valid"},
        FailingRecord{"DamagedVictoryPicture",
                      "victorypictures.txt",
                      {"*picture1*name*broken.bmp#"},
                      {"click Nazhimalka1"},
                      "Bitmap image is not valid"},
        FailingRecord{
            "VideoThatCannotBePlayed", "allbackpictures.txt", {"*video*broken.avi#"}, {}, ""},
        FailingRecord{"CheckOnAPicture",
                      "allbuttons.txt",
                      {"*button3*name*ok.bmp#", "*button3*click*picture1#checktext^"},
                      {"click Nazhimalka3"},
                      "Invalid class typecast"}),
    [](const ::testing::TestParamInfo<FailingRecord>& info) { return info.param.name; });

TEST(ErrorPlace, ADefaultPictureThatNoRecordNamesIsNamedByItsFile) {
    TempDir dir;
    WriteQuiz(dir);
    dir.write("data_quiz/fon.bmp", "BM damaged");
    const PlayRun run = PlayQuiz(dir, {});
    ASSERT_EQ(run.dump["errorPlaces"].toArray().size(), 1) << run.err;
    const QJsonObject place = run.dump["errorPlaces"][0].toObject();
    EXPECT_EQ(place["file"].toString(), "data_quiz/fon.bmp");
    EXPECT_EQ(place["line"].toInt(), 0);
    EXPECT_EQ(place["record"].toString(), "");
    EXPECT_NE(run.err.find("data_quiz/fon.bmp: Bitmap image is not valid\n"), std::string::npos)
        << run.err;
}

TEST(ErrorPlace, AMarkThatCannotBeWrittenNamesTheClickLineThatWroteIt) {
    TempDir dir;
    WriteQuiz(dir);
    // The mark cannot be written where a folder stands in its way.
    dir.makeDir("mark for quiz.txt");
    const PlayRun run = PlayQuiz(dir, {"click Nazhimalka1"});
    ASSERT_EQ(run.dump["errors"].toArray().size(), 1) << run.err;
    // The click line that wrote the mark is the place: the error came from using it.
    const QJsonObject place = run.dump["errorPlaces"][0].toObject();
    EXPECT_EQ(place["file"].toString(), "data_quiz/allbuttons.txt");
    EXPECT_EQ(place["line"].toInt(), 2);
}

}  // namespace
}  // namespace velmora
