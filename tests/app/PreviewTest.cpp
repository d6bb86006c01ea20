// velmora --preview: the scene built at several screen sizes on one contact sheet.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "app/Preview.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

// Opaque colours in QRgb's ARGB layout. The pictures are written without alpha, but previewOf
// converts the sheet to Format_RGB32, whose pixel() reports alpha 0xFF, so a green pixel compares
// equal to this constant.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;

// A red screen with a green picture, and a victory screen of another colour.
void writeGame(const TempDir& dir) {
    dir.makeDir("data_look");
    dir.writePicture("data_look/leaf.bmp", 100, 100, 0x00FF00);
    dir.writeLines("data_look/allbackpictures.txt",
                   {"*screencolor*clRed#", "*picture1*name*leaf.bmp#", "*picture1*leftinpixels*0#",
                    "*picture1*topinpixels*0#"});
    dir.writeLines("data_look/victorypictures.txt", {"*screencolor*clBlue#"});
}

// How many separate areas of this colour the sheet holds (4-connected).
int areasOf(const QImage& sheet, QRgb color) {
    // One flag per pixel, indexed y * width + x, so no pixel is counted in two areas.
    std::vector<bool> seen(static_cast<std::size_t>(sheet.width() * sheet.height()), false);
    int areas = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // A pixel starts a new area only if no earlier flood reached it and it has the colour.
            // For example, two pixels touching only at a corner count as two areas, because only
            // the four side neighbours join an area.
            if (seen[y * sheet.width() + x] || sheet.pixel(x, y) != color) continue;
            ++areas;
            // The flood uses an explicit stack of pixels still to visit, not recursion, so a large
            // area does not deepen the call stack.
            std::vector<std::pair<int, int>> open{{x, y}};
            // Each pixel is marked when it is pushed, not when it is popped, so it enters the
            // stack at most once.
            seen[y * sheet.width() + x] = true;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py},
                                             std::pair{px, py + 1}, std::pair{px, py - 1}}) {
                    if (nx < 0 || ny < 0 || nx >= sheet.width() || ny >= sheet.height()) continue;
                    const std::size_t at = static_cast<std::size_t>(ny * sheet.width() + nx);
                    if (seen[at] || sheet.pixel(nx, ny) != color) continue;
                    seen[at] = true;
                    open.push_back({nx, ny});
                }
            }
        }
    }
    return areas;
}

// The run uses the program name "look" with the temp folder as working directory, so data_look is
// found there. EXPECT rather than ASSERT lets a failed run still return: the image is then null
// and the caller's checks report it.
QImage previewOf(const TempDir& dir, const QStringList& more) {
    const auto run = testing::runProgramAs(dir, "look", dir.path(),
                                           QStringList{"--preview", "sheet.png"} + more);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return QImage(QString::fromStdString(dir.file("sheet.png")))
        .convertToFormat(QImage::Format_RGB32);
}

TEST(Preview, TheSheetHasOneCellPerCommonScreenSizeInTheScenesColours) {
    TempDir dir;
    writeGame(dir);
    const QImage sheet = previewOf(dir, {});
    ASSERT_FALSE(sheet.isNull());
    // Exactly five: without --preview-sizes the sheet has five cells, and the picture at 0,0 gives
    // one green area in each.
    EXPECT_EQ(areasOf(sheet, Green), 5) << "one green picture per size";
    // This is a lower bound only: the test fixes that each cell shows the red screen colour, not
    // how many red areas a cell splits into.
    EXPECT_GE(areasOf(sheet, Red), 5) << "the red screen colour in every cell";
}

TEST(Preview, TakesTheSizesAskedForAndPreviewsAnOutcomeScreen) {
    TempDir dir;
    writeGame(dir);
    const QImage sheet =
        previewOf(dir, {"--preview-sizes", "640x480,800x600", "--preview-outcome", "victory"});
    // Two sizes were asked for, so there are two cells, each showing the victory screen's colour.
    EXPECT_EQ(areasOf(sheet, 0xFF0000FF), 2) << "the victory screen's blue, once per size";
    // The outcome screen replaces the main scene, so the main scene's green picture appears
    // nowhere.
    EXPECT_EQ(areasOf(sheet, Green), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("mark for look.txt")))
        << "a preview never writes the player's mark";
}

TEST(Preview, EachShotIsTheClientAreaOfItsSizeWithWhatItsBuildReported) {
    TempDir dir;
    writeGame(dir);
    dir.writeLines("data_look/allbuttons.txt", {"*button1*name*gone.bmp#"});
    const std::filesystem::path before = std::filesystem::current_path();
    // The shot is taken in this process with only the name "look", so the working directory is
    // switched to the temp folder where data_look lives.
    std::filesystem::current_path(dir.path());
    const PreviewShot shot = TakePreviewShot({1024, 768}, Options::PreviewScreen::Main, "look");
    // The old directory is restored before any ASSERT, so a failed check cannot leave the test
    // process in the temp folder.
    std::filesystem::current_path(before);
    // The shot is the client area only: for a 1024x768 size its height is 768 minus
    // TitleBarHeight.
    EXPECT_EQ(shot.image.size(), QSize(1024, 768 - TitleBarHeight));
    ASSERT_FALSE(shot.problems.empty());
    // The buttons file names a picture that was never written, so the last problem the build
    // reported names it.
    EXPECT_NE(shot.problems.back().find("gone.bmp"), std::string::npos) << shot.problems.back();
}

TEST(Preview, RejectsBadPreviewOptionsWithoutWritingASheet) {
    TempDir dir;
    writeGame(dir);
    const std::vector<QStringList> cases = {
        {"--preview-sizes", "800x600,"},          // an empty size after the comma
        {"--preview-sizes", "800"},               // no height
        {"--preview-sizes", "800x600;1024x768"},  // commas separate sizes
        {"--preview-sizes", "0x600"},             // no width
        {"--preview-outcome", "maybe"},           // victory or lost
    };
    // Each case must exit with 2 and leave no sheet, so options are checked before anything is
    // written.
    for (const QStringList& options : cases) {
        const auto run = testing::runProgramAs(dir, "look", dir.path(),
                                               QStringList{"--preview", "sheet.png"} + options);
        EXPECT_EQ(run.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_FALSE(std::filesystem::exists(dir.file("sheet.png")));
    }
}

TEST(Preview, AMissingGameFolderIsAnErrorAndNoSheet) {
    TempDir dir;
    // No data_look folder is made here.
    const auto run = testing::runProgramAs(dir, "look", dir.path(), {"--preview", "sheet.png"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("cannot find the game folder"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("sheet.png")));
}

}  // namespace
}  // namespace velmora
