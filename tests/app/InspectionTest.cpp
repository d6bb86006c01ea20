/*
 * Checks that WriteInspection, which streams the dump to a file, writes exactly the indented JSON
 * that InspectionJson builds from the same game, window and log. Each case builds the main scene
 * on a SceneFixture first, then compares the file with the whole document. Writing must fail when
 * the target cannot be written.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <string>

#include "app/Inspection.h"
#include "app/ReportWindow.h"
#include "platform/Files.h"
#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::SceneFixture;

// The dump is written piece by piece as the controls are walked; checks read it as one
// document, so it must be exactly the document the whole would give, byte for byte.
TEST(InspectionDumpTest, StreamedDumpIsTheWholeDocumentByteForByte) {
    SceneFixture fx({400, 300}, {800, 600});
    fx.dir.writePicture("tile.bmp", 64, 64, 0x336699);
    fx.dir.writePicture("pic.bmp", 20, 10, 0x00FF00);
    fx.dir.writeLines(
        "allbackpictures.txt",
        {"*fon*name*tile.bmp#", "*picture1*name*pic.bmp#", "*picture1*leftinpixels*30#",
         "*picture2*name*missing.bmp#", "*shape1*form*circle#"});
    // The quote, backslash, tab and bytes above ASCII make the streamed writer's escaping and
    // encoding match the JSON library's.
    fx.dir.writeLines("allbacktexts.txt",
                      {"*text1*string1*Quote \" and backslash \\ and tab \t end#",
                       "*text1*string2*\xCF\xF0\xE8\xE2\xE5\xF2#",  // Cyrillic "Privet"
                       "*list1*string1*apple#", "*list1*string2*pear#"});
    fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*text*answer#"});
    fx.dir.writePicture("b.bmp", 16, 16, 0x0000FF);
    fx.dir.writeLines("allbuttons.txt", {"*button1*name*b.bmp#"});
    fx.run([&] { BuildMainScene(fx.game); });
    InspectionLog log;
    // A quote inside a report checks the escaping of the log's reports as well.
    log.reports = {"a report with \"quotes\""};

    const std::string path = fx.dir.file("dump.json");
    ASSERT_TRUE(WriteInspection(path, fx.game, fx.window, log));

    const QByteArray whole =
        QJsonDocument(InspectionJson(fx.game, fx.window, log)).toJson(QJsonDocument::Indented);
    // Guards against a scene too small to exercise the streaming, since many controls must be
    // walked.
    ASSERT_GT(fx.window.stackingOrder().size(), 20u) << "the tiles are there";
    EXPECT_EQ(*readWholeFile(path), whole.toStdString());
}

TEST(InspectionDumpTest, AnEmptySceneStreamsEmptyArraysAsTheWholeDocumentDoes) {
    // No scene files: every array in the dump is empty, and the streamed writer must format those
    // the same way.
    SceneFixture fx({200, 100}, {800, 600});
    fx.run([&] { BuildMainScene(fx.game); });
    const InspectionLog log;
    const std::string path = fx.dir.file("dump.json");
    ASSERT_TRUE(WriteInspection(path, fx.game, fx.window, log));
    const QByteArray whole =
        QJsonDocument(InspectionJson(fx.game, fx.window, log)).toJson(QJsonDocument::Indented);
    EXPECT_EQ(*readWholeFile(path), whole.toStdString());
}

TEST(InspectionDumpTest, AnUnwritableTargetFails) {
    SceneFixture fx({200, 100}, {800, 600});
    const InspectionLog log;
    EXPECT_FALSE(WriteInspection(fx.dir.file("no/such/folder/dump.json"), fx.game, fx.window, log));
    // Opening /dev/full succeeds but every write fails, so only checking the writes themselves
    // catches this case.
    EXPECT_FALSE(WriteInspection("/dev/full", fx.game, fx.window, log)) << "a full disk";
}

}  // namespace
}  // namespace velmora
