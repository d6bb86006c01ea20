/*
 * Checks that WriteInspection, which streams the inspection dump to a file while walking the
 * controls, writes exactly the bytes that QJsonDocument's indented output gives for InspectionJson
 * of the same scene and log. Each test writes scenario files into the fixture's folder, builds the
 * main scene inside fx.run, may add or destroy controls and fill an InspectionLog, then writes the
 * file and builds the whole document from that same state before comparing. Further checks read
 * values back from the document: control kinds, texts converted from code page 1251, colours,
 * fonts, collections and error places. A target that cannot be written makes WriteInspection
 * return false.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <string>

#include "app/ReportWindow.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "scene/Builders.h"
#include "support/InspectionJson.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::SceneFixture;

// The control of that name in the dump's "controls".
QJsonObject dumpedControl(const QJsonObject& dump, const QString& name) {
    // Linear search by name; with no match it returns an empty object, so the member checks that
    // follow fail by comparing against undefined values instead of crashing.
    for (const QJsonValue& control : dump["controls"].toArray())
        if (control["name"] == name) return control.toObject();
    return {};
}

// The engine holds text in code page 1251 while the dump holds UTF-8, so expected values are
// converted the same way before comparing.
QString fromEngineText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// The dump is written piece by piece as the controls are walked; checks read it as one
// document, so it must be exactly the document QJsonDocument writes for it, byte for byte, and
// every text must come back as the game holds it.
TEST(InspectionDumpTest, StreamedDumpIsTheWholeDocumentByteForByte) {
    SceneFixture fx({400, 300}, {800, 600});
    fx.dir.writePicture("tile.bmp", 64, 64, 0x336699);
    fx.dir.writePicture("pic.bmp", 20, 10, 0x00FF00);
    fx.dir.writeLines(
        "allbackpictures.txt",
        {"*fon*name*tile.bmp#", "*picture1*name*pic.bmp#", "*picture1*leftinpixels*30#",
         "*picture2*name*pic.bmp#", "*picture3*name*missing.bmp#", "*shape1*form*circle#"});
    fx.dir.writeLines("allbacktexts.txt",
                      {"*text1*string1*Quote \" and backslash \\ and tab \t end#",
                       "*text1*string2*\xCF\xF0\xE8\xE2\xE5\xF2#",  // Cyrillic "Privet"
                       "*list1*string1*apple#", "*list1*string2*pear#"});
    fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*text*answer#"});
    fx.dir.writePicture("b.bmp", 16, 16, 0x0000FF);
    fx.dir.writeLines("allbuttons.txt", {"*button1*name*b.bmp#"});
    fx.run([&] { BuildMainScene(fx.game); });
    // Names and texts no scenario line can hold: control characters, a slash, DEL.
    static constexpr char kAwkward[] =
        "q\"b\\s/t\tn\nnul\0us\x1f"
        "del\x7f \xCF\xF0";
    // sizeof minus one drops only the terminating NUL; building from the pointer alone would stop
    // at the NUL inside.
    const std::string awkward(kAwkward, sizeof kAwkward - 1);  // the NUL inside included
    fx.window.createLabel(awkward).setCaption(awkward);
    fx.window.createList("empty list");
    fx.window.createEdit("\xEF\xEE\xEB\xE5").setText(awkward);  // "pole"
    // missing.bmp gives no picture, leaving picture1 and picture2 in the collection.
    ASSERT_EQ(fx.game.collections.Pictures.size(), 2u);
    // The last picture is destroyed so the dump must keep its slot in the collection as null.
    fx.window.destroy(*fx.game.collections.Pictures.back().get());
    InspectionLog log;
    log.reports = {"a report with \"quotes\""};
    log.errors = {"'navy' is not a valid integer value"};
    // Each error place holds the message, the scenario file, its line and the record as written.
    log.errorPlaces = {{"'navy' is not a valid integer value", "data_quiz/allbacktexts.txt", 3,
                        "*text1color*navy#"}};

    const std::string path = fx.dir.file("dump.json");
    ASSERT_TRUE(WriteInspection(path, fx.game, fx.window, log));

    const QJsonObject dump = InspectionJson(fx.game, fx.window, log);
    const QByteArray whole = QJsonDocument(dump).toJson(QJsonDocument::Indented);
    // The 64x64 background tile is repeated across the scene, so the streamed walk covers many
    // controls, not a handful.
    ASSERT_GT(fx.window.stackingOrder().size(), 20u) << "the tiles are there";
    EXPECT_EQ(*readWholeFile(path), whole.toStdString());

    QSet<QString> kinds;
    for (const QJsonValue& control : dump["controls"].toArray())
        kinds.insert(control["kind"].toString());
    // No "button" kind appears: buttons are dumped as images.
    EXPECT_EQ(kinds, (QSet<QString>{"image", "label", "shape", "list", "edit", "video"}));
    const QJsonObject label = dumpedControl(dump, fromEngineText(awkward));
    EXPECT_EQ(label["caption"].toString(), fromEngineText(awkward));
    // text1's second string appears as the control TLine1, its 1251 bytes read back as UTF-8.
    EXPECT_EQ(dumpedControl(dump, "TLine1")["caption"].toString(), QString::fromUtf8("Привет"));
    EXPECT_EQ(dumpedControl(dump, "empty list")["items"], QJsonArray{});
    EXPECT_EQ(dumpedControl(dump, QString::fromUtf8("поле"))["text"].toString(),
              fromEngineText(awkward));
    EXPECT_EQ(dump["collections"]["Pictures"], (QJsonArray{"RIS0", QJsonValue()}))
        << "a destroyed picture stays in its place as null";
    EXPECT_EQ(dump["errorPlaces"][0]["record"], "*text1color*navy#");
}

// A text button is an image button without a picture: it adds its caption, face colour,
// letters and whether it is held down; an image button keeps the members it always had.
TEST(InspectionDumpTest, ATextButtonShowsItsCaptionItsLookAndWhetherItIsHeld) {
    SceneFixture fx({400, 300}, {800, 600});
    fx.dir.writePicture("b.bmp", 16, 16, 0x0000FF);
    fx.dir.writeLines("allbuttons.txt",
                      {"*button1*name*b.bmp#", "*button2*caption*\xC4\xE0\xEB\xE5\xE5#",  // "Dalee"
                       "*button2*leftinpixels*100#", "*button2fontcolor*clWhite#",
                       "*button2color*clNavy#", "*button2*fontsize*40#1#"});
    fx.run([&] { BuildMainScene(fx.game); });
    // button2 is the second entry in Buttons, dumped as Nazhimalka2.
    fx.as<ImageControl>("Nazhimalka2")->setPressed(true);
    const InspectionLog log;
    const std::string path = fx.dir.file("dump.json");
    ASSERT_TRUE(WriteInspection(path, fx.game, fx.window, log));
    const QJsonObject dump = InspectionJson(fx.game, fx.window, log);
    EXPECT_EQ(*readWholeFile(path), QJsonDocument(dump).toJson(QJsonDocument::Indented).toStdString())
        << "the members stay in the order of their keys";

    const QJsonObject text = dumpedControl(dump, "Nazhimalka2");
    EXPECT_EQ(text["kind"], "image");
    EXPECT_EQ(text["caption"].toString(), QString::fromUtf8("Далее"));
    EXPECT_EQ(text["picture"], "");
    // Colours are dumped as integers with blue in the high byte, so clNavy is 0x800000 and clWhite
    // 0xFFFFFF.
    EXPECT_EQ(text["color"], 0x800000) << "clNavy";
    EXPECT_EQ(text["font"].toObject(),
              (QJsonObject{{"bold", false}, {"color", 0xFFFFFF}, {"name", "Arial"}, {"size", 15}}));
    EXPECT_EQ(text["pressed"], true);
    EXPECT_EQ(dump["collections"]["Buttons"], (QJsonArray{"Nazhimalka1", "Nazhimalka2"}));

    const QJsonObject image = dumpedControl(dump, "Nazhimalka1");
    // The image button must not gain any of the text button's members.
    for (const char* member : {"caption", "color", "font", "pressed"})
        EXPECT_FALSE(image.contains(member)) << member;
}

// With no scenario files the dump's arrays are empty, and empty arrays must be laid out as Qt lays
// them out.
TEST(InspectionDumpTest, AnEmptySceneStreamsEmptyArraysAsTheWholeDocumentDoes) {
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
    // Two ways to fail: a folder that does not exist, so the file cannot be opened, and a device
    // where every write fails.
    EXPECT_FALSE(WriteInspection(fx.dir.file("no/such/folder/dump.json"), fx.game, fx.window, log));
    EXPECT_FALSE(WriteInspection("/dev/full", fx.game, fx.window, log)) << "a full disk";
}

}  // namespace
}  // namespace velmora
