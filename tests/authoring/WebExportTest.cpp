// A game written as a web site: the player's files, the game's files in one pack under the names
// the engine opens, pictures a browser cannot decode as PNG, the games of a chain, and the output
// folders an export refuses.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "authoring/WebExport.h"
#include "desktop/MediaFixtures.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Reads the whole file in binary so that pictures and the pack compare byte for byte; a file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under folder with its bytes, to see that nothing in it changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
    // Keys are paths relative to folder, so two snapshots of the same folder taken at different
    // times compare by name, and the ordered map lets operator== compare them entry by entry.
    std::map<std::string, std::string> files;
    // Descends into sub so that nested files count too; folders themselves are skipped, so only
    // the files and their bytes are compared.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = readFile(entry.path());
    return files;
}

// A 2 x 2 uncompressed TGA picture, top row first: red, green / blue, white.
std::string tgaPicture() {
    std::string header(18, '\0');
    header[2] = 2;  // uncompressed true colour
    // By the TGA layout, bytes 12 and 14 are the low bytes of the 16-bit width and height (2 and
    // 2), and byte 16 is the bits per pixel.
    header[12] = 2;
    header[14] = 2;
    header[16] = 24;
    header[17] = 0x20;  // rows from the top
    return header + std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF", 12);
}

// A file name in Cyrillic and of mixed case, as the site's list names it (UTF-8).
constexpr const char* WinterNotes = "data_quiz/Ёлка Зимой.TxT";

// Two games in one folder: "quiz" leads on to "next" when its button is clicked, and "next" leads
// back. A web player that is only a page.
struct Games {
    TempDir start;
    TempDir player;
    TempDir site;
    // quiz's button starts "..\next.exe" and next's starts "..\QUIZ.EXE" in capitals. The chain
    // must therefore come back to quiz without adding it a second time.
    Games() {
        start.makeDir("data_quiz");
        start.writeLines("data_quiz/allbuttons.txt",
                         {"*button1*name*ok.bmp#", "*button1*click*#startprogram ..\\next.exe^"});
        start.writePicture("data_quiz/ok.bmp", 4, 4, 0x00FF00);
        // corner.tga is the only file here that must be converted, which is why result.converted
        // is 1 below.
        start.write("data_quiz/corner.tga", tgaPicture());
        start.makeDir("data_quiz/sub");
        start.write("data_quiz/sub/notes of mine.txt", "kept");
        // A non-ASCII, mixed-case name with spaces, to check that the pack's list keeps names
        // exactly as written in UTF-8.
        start.write(WinterNotes, "winter");
        start.makeDir("data_next");
        start.writeLines("data_next/allbuttons.txt",
                         {"*button1*name*back.bmp#", "*button1*click*#startprogram ..\\QUIZ.EXE^"});
        start.writePicture("data_next/back.bmp", 4, 4, 0x0000FF);
        // The player is only these two files; the first test expects index.html to reach the site
        // unchanged.
        player.write("index.html", "<!doctype html><title>player</title>");
        player.write("velmora.js", "// the engine");
    }
    // The last member is left empty; tests that need fonts or a missing player set request.fonts
    // or request.player afterwards.
    WebExportRequest request(const std::string& output) const {
        return {fs::path(start.path()).string(), "quiz", output, player.path(), {}};
    }
    fs::path out(const std::string& name) const { return fs::path(site.path()) / name; }
};

// A missing or malformed game.json parses to a null document whose object() is empty, so the
// checks that follow fail on missing keys rather than crash.
QJsonObject manifestOf(const fs::path& site) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(site / "game.json")))
        .object();
}

// The game files of a site as the page cuts them out of the pack, by the names the engine opens.
std::map<std::string, std::string> packedFiles(const fs::path& site) {
    const QJsonObject manifest = manifestOf(site);
    // The pack's file name comes from the manifest, so the test follows whatever name the export
    // chose.
    const std::string pack = readFile(site / manifest["pack"]["url"].toString().toStdString());
    // The manifest's byte count must match the pack on disk, which catches a truncated or stale
    // pack.
    EXPECT_EQ(static_cast<qint64>(pack.size()), manifest["pack"]["bytes"].toInteger());
    std::map<std::string, std::string> files;
    for (const QJsonValue& file : manifest["files"].toArray()) {
        const auto at = static_cast<std::size_t>(file["at"].toInteger());
        const auto bytes = static_cast<std::size_t>(file["bytes"].toInteger());
        // Checked before substr, because substr silently shortens a range that runs past the end.
        // For example, at 10 with bytes 8 in a 12-byte pack would yield only 2 bytes.
        EXPECT_LE(at + bytes, pack.size()) << file["path"].toString().toStdString();
        files[file["path"].toString().toStdString()] = pack.substr(at, bytes);
    }
    return files;
}

TEST(WebExport, WritesThePlayerTheGamesOfTheChainAndTheirList) {
    Games games;
    const auto before = contents(games.start.path());
    const WebExportResult result = ExportWebSite(games.request(games.site.path()));

    // The start game comes first, then the game it leads to. next's link back to quiz adds
    // nothing.
    EXPECT_EQ(result.games, (std::vector<std::string>{"quiz", "next"}));
    // Five files from data_quiz (including sub and the Cyrillic name) plus two from data_next.
    EXPECT_EQ(result.files, 7u);
    EXPECT_EQ(result.converted, 1u);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(readFile(games.out("index.html")), "<!doctype html><title>player</title>");
    // Compares snapshots taken before and after, so a conversion that wrote beside the source
    // would show up here.
    EXPECT_EQ(contents(games.start.path()), before) << "the game folders are only read";

    const QJsonObject manifest = manifestOf(games.site.path());
    EXPECT_EQ(manifest["name"].toString(), "quiz");
    EXPECT_EQ(manifest["games"].toArray(), (QJsonArray{"quiz", "next"}));
}

TEST(WebExport, TheGameFilesLieInOnePackUnderTheNamesTheEngineOpens) {
    Games games;
    ExportWebSite(games.request(games.site.path()));
    const auto packed = packedFiles(games.site.path());
    // Every file as it is, but the picture the browser cannot decode (converted, tested below).
    for (const std::string& path :
         {std::string("data_quiz/ok.bmp"), std::string("data_quiz/allbuttons.txt"),
          std::string("data_quiz/sub/notes of mine.txt"), std::string(WinterNotes),
          std::string("data_next/back.bmp"), std::string("data_next/allbuttons.txt")}) {
        // ASSERT, because packed.at below would throw for a missing path.
        ASSERT_TRUE(packed.contains(path)) << path;
        EXPECT_EQ(packed.at(path), readFile(fs::path(games.start.path()) / path)) << path;
    }
    EXPECT_TRUE(packed.contains("data_quiz/corner.tga")) << "a converted picture keeps its name";
    // Exactly seven, so the pack holds no player files, manifest or leftovers.
    EXPECT_EQ(packed.size(), 7u);
    // A game folder is the file-by-file layout; see the test of a site an earlier export wrote.
    EXPECT_FALSE(fs::exists(games.out("game"))) << "no copies of the files beside the pack";
    EXPECT_FALSE(fs::exists(games.out(".converting"))) << "the conversions are not left behind";
}

// The page lays a video's window out without waiting for the browser to read the video.
TEST(WebExport, TheListGivesTheSizeOfEachVideoAndOfNoOtherFile) {
    Games games;
    // 48 by 32 pixels with no sound track; these are the dimensions the manifest must report.
    testing::writeMedia(games.start.file("data_quiz/clip.avi"),
                        testing::solidColours(48, 32, 5, {0x00FF00}), std::nullopt);
    // A sound with no picture, which must get no video entry.
    testing::writeMedia(games.start.file("data_quiz/chime.wav"), std::nullopt,
                        testing::SoundTrack{0.2, 440.0});
    ExportWebSite(games.request(games.site.path()));
    std::map<std::string, QJsonValue> videos;
    for (const QJsonValue& file : manifestOf(games.site.path())["files"].toArray())
        videos[file["path"].toString().toStdString()] = file["video"];
    ASSERT_TRUE(videos.contains("data_quiz/clip.avi"));
    EXPECT_EQ(videos["data_quiz/clip.avi"], (QJsonObject{{"width", 48}, {"height", 32}}));
    // Every file is checked, so both the clip gaining a size and any other file (the wav included)
    // gaining one are caught.
    for (const auto& [path, video] : videos)
        EXPECT_EQ(video.isUndefined(), path != "data_quiz/clip.avi") << path;
}

TEST(WebExport, APictureTheBrowserCannotDecodeBecomesThePngOfTheSamePixels) {
    Games games;
    ExportWebSite(games.request(games.site.path()));
    const std::string bytes = packedFiles(games.site.path()).at("data_quiz/corner.tga");
    // With PNG named as the format, bytes that are still TGA decode to a null image, so the size
    // check fails instead of passing by format sniffing.
    const QImage png = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
    ASSERT_EQ(png.size(), QSize(2, 2));
    // Top-left is red, as in the TGA's first row, so the top-to-bottom row order survived the
    // conversion.
    EXPECT_EQ(png.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(png.pixelColor(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(png.pixelColor(0, 1), QColor(0, 0, 255));
    EXPECT_EQ(png.pixelColor(1, 1), QColor(255, 255, 255));
}

TEST(WebExport, TheSiteInstallsAsAnAppAndKeepsEveryFileForPlayingOffline) {
    Games games;
    // An icon placed in the player folder must be named in the app manifest and cached by the
    // worker.
    games.player.write("icon.svg", "<svg/>");
    ExportWebSite(games.request(games.site.path()));
    const QJsonObject app =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(games.out("app.webmanifest"))))
            .object();
    EXPECT_EQ(app["name"].toString(), "quiz");
    EXPECT_EQ(app["start_url"].toString(), ".");
    EXPECT_EQ(app["icons"].toArray().at(0)["src"].toString(), "icon.svg");
    const std::string worker = readFile(games.out("sw.js"));
    // Quoted, so that a match is a whole string in the worker rather than part of a longer name.
    for (const char* url :
         {"\"index.html\"", "\"velmora.js\"", "\"icon.svg\"", "\"game.json\"", "\"game.pack\""})
        EXPECT_NE(worker.find(url), std::string::npos) << url;
}

// A site carries the fonts of the families its games' scenes name, in every game of the chain,
// and Sans, which draws every other name; its page preloads those and no other.
TEST(WebExport, TheSiteHoldsTheFontsOfTheFamiliesItsGamesName) {
    Games games;
    // Only the second game names a serif family, so the serif font is found only by following the
    // chain.
    games.start.writeLines("data_next/allbacktexts.txt",
                           {"*text1*string1*Back#", "*text1font*Times New Roman#"});
    TempDir system;
    std::vector<ExportFont> fonts;
    std::string preloads;
    for (const auto& [family, name] :
         {std::pair{FaceFamily::Sans, "sans.ttf"}, std::pair{FaceFamily::Sans, "sans-bold.ttf"},
          std::pair{FaceFamily::Serif, "serif.ttf"}, std::pair{FaceFamily::Mono, "mono.ttf"}}) {
        // Each font's content is its own name, so a copy in the site can be traced back to its
        // source.
        system.write(name, name);
        fonts.push_back({family, system.file(name)});
        // The player preloads all four fonts, mono included. The export must drop the preload
        // lines of fonts it leaves out.
        preloads += std::string("<link rel=\"preload\" href=\"fonts/") + name + "\">\n";
    }
    games.player.write("index.html", "<!doctype html>\n" + preloads + "<title>player</title>\n");
    WebExportRequest request = games.request(games.site.path());
    request.fonts = fonts;

    ExportWebSite(request);

    const std::vector<std::string> expected = {"fonts/sans.ttf", "fonts/sans-bold.ttf",
                                               "fonts/serif.ttf"};
    std::vector<std::string> listed;
    for (const QJsonValue& font : manifestOf(games.site.path())["fonts"].toArray())
        listed.push_back(font.toString().toStdString());
    // Both Sans faces plus serif, in the order given; mono is absent because no scene names that
    // family.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(readFile(games.out("fonts/serif.ttf")), "serif.ttf");
    EXPECT_FALSE(fs::exists(games.out("fonts/mono.ttf")));
    // The preload line of mono.ttf is removed, and the other lines keep their order and text.
    EXPECT_EQ(readFile(games.out("index.html")),
              "<!doctype html>\n<link rel=\"preload\" href=\"fonts/sans.ttf\">\n"
              "<link rel=\"preload\" href=\"fonts/sans-bold.ttf\">\n"
              "<link rel=\"preload\" href=\"fonts/serif.ttf\">\n<title>player</title>\n");
    const std::string worker = readFile(games.out("sw.js"));
    EXPECT_NE(worker.find("\"fonts/serif.ttf\""), std::string::npos);
    EXPECT_EQ(worker.find("mono.ttf"), std::string::npos);
}

// The service worker keeps a site until its version changes: any change of the game's files,
// also one that keeps every size, must change it, or players offline keep the old game.
TEST(WebExport, ExportingAgainReplacesTheGameFilesOfTheSiteAndChangesItsVersion) {
    Games games;
    ExportWebSite(games.request(games.site.path()));
    const std::string firstWorker = readFile(games.out("sw.js"));
    // Removing a file changes the pack, so the next export must change the worker.
    fs::remove(games.start.file("data_quiz/sub/notes of mine.txt"));
    ExportWebSite(games.request(games.site.path()));
    EXPECT_FALSE(packedFiles(games.site.path()).contains("data_quiz/sub/notes of mine.txt"));
    const std::string secondWorker = readFile(games.out("sw.js"));
    EXPECT_NE(secondWorker, firstWorker);

    // Same 4 by 4 size, so the file length is unchanged; only the bytes differ. The version must
    // therefore depend on contents, not sizes.
    games.start.writePicture("data_quiz/ok.bmp", 4, 4, 0xFF0000);
    ExportWebSite(games.request(games.site.path()));
    EXPECT_NE(readFile(games.out("sw.js")), secondWorker) << "a picture of another colour";
}

TEST(WebExport, ASiteAnEarlierExportWroteFileByFileLosesThoseFiles) {
    Games games;
    // game.json marks the folder as an earlier export, so it is accepted even though it is not
    // empty.
    games.site.write("game.json", "{}");
    games.site.write("game/data_quiz/ok.bmp", "old");
    ExportWebSite(games.request(games.site.path()));
    EXPECT_FALSE(fs::exists(games.out("game")));
    // Still the seven current files; the old ok.bmp copy is not carried into the pack.
    EXPECT_EQ(packedFiles(games.site.path()).size(), 7u);
}

TEST(WebExport, RefusesOutputFoldersThatAreNotItsOwn) {
    Games games;
    // Makes the site folder non-empty without an exported game, which must be refused.
    games.site.write("thesis.odt", "years of work");
    const struct {
        std::string output;
        const char* says;
    } cases[] = {
        {games.start.file("data_quiz"), "which an export never writes"},
        {games.start.file("data_quiz/web"), "which an export never writes"},
        {games.start.file("data_next/web"), "which an export never writes"},
        {games.site.path(), "is not empty and holds no exported game"},
        {games.site.file("thesis.odt"), "is not a folder"},
    };
    for (const auto& each : cases) {
        try {
            ExportWebSite(games.request(each.output));
            // Reached only if no exception was thrown, which would mean the output was accepted.
            ADD_FAILURE() << each.output << " was written";
        } catch (const WebExportError& error) {
            EXPECT_NE(std::string(error.what()).find(each.says), std::string::npos) << error.what();
        }
    }
    // A refused export leaves the unrelated file untouched.
    EXPECT_EQ(readFile(games.site.file("thesis.odt")), "years of work");
    // The attempts inside the game folders created nothing there.
    EXPECT_FALSE(fs::exists(games.start.file("data_quiz/web")));
}

TEST(WebExport, WithoutAPlayerNothingIsWritten) {
    Games games;
    WebExportRequest request = games.request(games.site.file("out"));
    // A player path that does not exist must fail before anything is written.
    request.player = games.site.file("nowhere");
    EXPECT_THROW(ExportWebSite(request), WebExportError);
    // Even the output folder is not created, so the checks come before any write.
    EXPECT_FALSE(fs::exists(games.site.file("out")));
}

TEST(GameChain, FollowsStartedGamesOnceEachAndIgnoresOtherPrograms) {
    TempDir start;
    start.makeDir("data_a");
    start.makeDir("data_b");
    start.makeDir("data_c");
    // b.exe leads on. notepad.exe has no data_notepad folder and does not appear in the result.
    // STARTPROGRAM with A.exe in capitals returns to a, which is already in the chain.
    start.writeLines("data_a/allbuttons.txt", {"*button1*click*#startprogram ..\\b.exe^",
                                               "*button2*click*#startprogram ..\\notepad.exe^",
                                               "*button3*click*#STARTPROGRAM ..\\A.exe^"});
    // Without "..\" the name still reaches c.
    start.writeLines("data_b/allbuttons.txt", {"*button1*click*#startprogram c.exe^"});
    // Closes the loop back to a, so each game is listed once: a, b, c.
    start.writeLines("data_c/allbuttons.txt", {"*button1*click*#startprogram ..\\a.exe^"});
    EXPECT_EQ(GameChain(fs::path(start.path()).string(), "a"),
              (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace velmora
