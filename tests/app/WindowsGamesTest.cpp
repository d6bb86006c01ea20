// Game folders as authors leave them: made on Windows (names in any letter case, "\" between
// folders, code page 1251 text, a chain of games through Windows programs) or saved as UTF-8 on
// Linux. Each is played through a walkthrough of the real program to its outcome.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <filesystem>
#include <fstream>

#include "desktop/MediaFixtures.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::ProgramRun;
using testing::runProgram;
using testing::runProgramFile;
using testing::TempDir;

QJsonObject controlNamed(const QJsonObject& dump, const QString& name) {
    for (const QJsonValue& control : dump["controls"].toArray())
        if (control["name"].toString() == name) return control.toObject();
    return {};
}

QJsonObject readDump(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList walkthrough(const TempDir& dir, const std::string& steps) {
    dir.write("steps.txt", steps);
    return {"--headless",
            "--client",
            "640x480",
            "--script",
            QString::fromStdString(dir.path() + "steps.txt"),
            "--dump",
            "-"};
}

// A quiz as copied from a Windows machine: every name in the scenario is written in another
// letter case than on disk, the same folder is "pics" in one record and "PICS" in another, a
// picture has a Cyrillic name, and even the scenario files' own names differ in case.
void writeCastle(const TempDir& dir) {
    dir.writePicture("data_castle/fon.bmp", 8, 8, 0x808080);
    dir.writePicture("data_castle/Pics/dog.bmp", 30, 30, 0x0000FF);
    dir.writePicture("data_castle/Pics/\xd0\x9a\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0.bmp", 20, 20,
                     0x00FFFF);  // Кошка.bmp
    dir.writePicture("data_castle/knopka.BMP", 40, 20, 0x00FF00);
    dir.writePicture("data_castle/DALEE.bmp", 50, 20, 0xFF0000);
    testing::writeWav(dir.path() + "data_castle/zvuk.wav", {30.0, 440.0, 0.3});
    dir.writeLines("data_castle/AllBackPictures.TXT",
                   {"*fon*name*Fon.BMP#", "*picture1*name*pics\\Dog.BMP#",
                    "*picture1*leftinpixels*10#", "*picture2*name*PICS\\\xca\xce\xd8\xca\xc0.bmp#",
                    "*picture2*leftinpixels*100#", "*sound*Zvuk.WAV#"});
    dir.writeLines("data_castle/allbuttons.txt",
                   {"*button1*name*Knopka.bmp#", "*button1*click*#victory^",
                    "*button2*name*Dalee.bmp#", "*button2*topinpixels*100#"});
}

TEST(WindowsGames, AFolderMadeOnWindowsPlaysToItsVictoryUnchanged) {
    TempDir dir;
    writeCastle(dir);
    const ProgramRun run =
        runProgram(dir, "castle", dir.path(),
                   walkthrough(dir, "dump " + dir.path() + "scene.json\nclick Nazhimalka1\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const QJsonObject scene = readDump(dir.path() + "scene.json");
    EXPECT_TRUE(scene["reports"].toArray().isEmpty()) << run.errors;
    EXPECT_TRUE(scene["errors"].toArray().isEmpty());
    EXPECT_FALSE(scene["collections"]["BackTiles"].toArray().isEmpty()) << "Fon.BMP is fon.bmp";
    // Each picture has the size of its file: it was loaded, not left out.
    const struct {
        const char* name;
        int width;
    } loaded[] = {{"RIS0", 30}, {"RIS1", 20}, {"Nazhimalka1", 40}, {"Nazhimalka2", 50}};
    for (const auto& [name, width] : loaded)
        EXPECT_EQ(controlNamed(scene, name)["bounds"][2].toInt(), width) << name;
    EXPECT_TRUE(scene["sound"]["file"].toString().endsWith("Zvuk.WAV"));
    EXPECT_TRUE(scene["sound"]["playing"].toBool()) << "zvuk.wav opened and plays";

    EXPECT_TRUE(run.dump["outcome"]["victory"].toBool());
    EXPECT_EQ(readBytes(dir.path() + "mark for castle.txt"), "5\r\n");
}

// A poem quiz written on Linux: the scenario files are UTF-8, one with a byte-order mark and one
// without, and name a Cyrillic picture whose file name on disk is in other letter case.
void writePoem(const TempDir& dir) {
    dir.writePicture("data_poem/\xd0\xba\xd0\xbd\xd0\xbe\xd0\xbf\xd0\xba\xd0\xb0.BMP", 40, 20,
                     0x00FF00);  // кнопка.BMP
    dir.write("data_poem/allbacktexts.txt",
              "\xEF\xBB\xBF*text1*string1*\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 "
              "\xe2\x9c\x93#\n");  // Привет ✓
    dir.write("data_poem/allbuttons.txt",
              "*button1*name*\xd0\x9a\xd0\xbd\xd0\xbe\xd0\xbf\xd0\xba\xd0\xb0.bmp#\n"  // Кнопка.bmp
              "*button1*click*#lost^\n");
}

// Played by its path from another folder: the game runs in the folder that holds it, and its
// mark is written there.
TEST(WindowsGames, AScenarioSavedAsUtf8ReadsAsCodePage1251) {
    TempDir dir;
    writePoem(dir);
    dir.makeDir("elsewhere");
    QStringList arguments =
        walkthrough(dir, "dump " + dir.path() + "scene.json\nclick Nazhimalka1\n");
    arguments << "../data_poem";
    const ProgramRun run = runProgram(dir, "velmora", dir.path() + "elsewhere", arguments);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const QJsonObject scene = readDump(dir.path() + "scene.json");
    EXPECT_TRUE(scene["reports"].toArray().isEmpty());
    EXPECT_EQ(controlNamed(scene, "TLine0")["caption"].toString(), QString::fromUtf8("Привет ?"));
    EXPECT_EQ(controlNamed(scene, "Nazhimalka1")["bounds"][2].toInt(), 40);
    EXPECT_NE(run.errors.find("allbacktexts.txt: 1 character"), std::string::npos) << run.errors;
    EXPECT_FALSE(run.dump["outcome"]["victory"].toBool());
    EXPECT_EQ(readBytes(dir.path() + "mark for poem.txt"), "2\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "elsewhere/mark for poem.txt"));
}

// The first game of a chain ends by starting the second game's Windows program, which is not
// there; the second game's scenario folder is. (SystemLauncher tests play the second game.)
TEST(WindowsGames, TheFirstGameOfAChainHandsOverToTheNextGame) {
    TempDir dir;
    dir.writePicture("data_game1/next.bmp", 40, 20, 0x00FF00);
    dir.writeLines(
        "data_game1/allbuttons.txt",
        {"*button1*name*next.bmp#", "*button1*click*#startprogram ..\\Next\\Game2.exe^"});
    dir.makeDir("next/data_game2");
    // The next game belongs to the player, and no display is here: it cannot stay behind.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    std::filesystem::create_symlink(VELMORA_BINARY, dir.path() + "game1");
    const ProgramRun run = runProgramFile(dir.path() + "game1", dir.path(),
                                          walkthrough(dir, "click Nazhimalka1\n"), environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.dump["reports"].toArray().isEmpty()) << "the missing program is no fault";
    EXPECT_TRUE(run.dump["errors"].toArray().isEmpty()) << run.errors;
    EXPECT_EQ(run.dump["launch"]["file"].toString(), "Game2.exe");
    EXPECT_EQ(run.dump["launch"]["dir"].toString().toStdString(), dir.path() + "Next\\");
    EXPECT_EQ(run.errors.find("Cannot start"), std::string::npos) << run.errors;
}

TEST(WindowsGames, AChainToAGameThatIsNotThereSaysSoAndTheGameGoesOn) {
    TempDir dir;
    dir.writePicture("data_game1/next.bmp", 40, 20, 0x00FF00);
    dir.writeLines(
        "data_game1/allbuttons.txt",
        {"*button1*name*next.bmp#", "*button1*click*#startprogram ..\\next\\game2.exe^"});
    const ProgramRun run =
        runProgram(dir, "game1", dir.path(), walkthrough(dir, "click Nazhimalka1\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.dump["reports"].toArray().size(), 1);
    EXPECT_EQ(run.dump["reports"][0].toString().toStdString(),
              "Can't find file  " + dir.path() + "next\\game2.exe");
    EXPECT_FALSE(run.dump["launch"]["onClose"].toBool());
}

}  // namespace
}  // namespace velmora
