// Errors while playing keep the engine's words in the dump's "errors" and name the record they
// came from in "errorPlaces" and on standard error.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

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

}  // namespace
}  // namespace velmora
