// The scene's own sound and video: where the video window goes, when the video plays, and how
// playback completes a window size of 0 from the video's own size.
#include <gtest/gtest.h>

#include "interaction/MediaPlayback.h"
#include "platform/Errors.h"
#include "scene/SceneMedia.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {
using testing::SceneFixture;

// One placement scenario: its name labels the generated test, its records follow the held-back
// video record, and expected holds the window's left, top, width and height.
struct PlacementCase {
    const char* name;
    std::vector<std::string> records;  // besides the "*video*" record
    Rect expected;
};

class VideoWindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(VideoWindowPlacement, OnTheMainScene) {
    const PlacementCase& c = GetParam();
    // With a 1024 by 740 client and no placement records, the window is a quarter of each side,
    // 256 by 185. It is centred at (1024-256)/2 = 384 and (740-185)/2 = 277 after truncation.
    SceneFixture fx{{1024, 740}, {1280, 1024}};
    fx.dir.write("clip.avi", "video");
    // Records end in CR LF. The visibility record holds the video back, so StartSceneVideo only
    // places the window.
    std::string file = "*video*clip.avi#\r\n*videoscreenvisible*no#\r\n";
    for (const std::string& record : c.records) file += record + "\r\n";
    fx.dir.write("allbackpictures.txt", file);
    fx.run([&] { StartSceneVideo(fx.game); });
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), c.expected);
    EXPECT_FALSE(fx.game.VideoWindow1.visible()) << "held back: nothing shows yet";
}

// Worked numbers: a height of 4#1 divisions gives 1024/4 = 256 and a top of (740-256)/2 = 242. A
// width of 300 centred gives a left of (1024-300)/2 = 362. Pixel records are taken as they stand.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoWindowPlacement,
    ::testing::Values(
        PlacementCase{"NoRecords", {}, {384, 277, 256, 185}},
        // The height in divisions is taken of the client width, not of its height.
        PlacementCase{
            "HeightOfTheClientWidth", {"*videoscreen*heightindivision*4#1#"}, {384, 242, 256, 256}},
        // A window cannot stand at top or left 0: 0 means centre it.
        PlacementCase{"TopZeroIsCentred", {"*videoscreen*topinpixels*0#"}, {384, 277, 256, 185}},
        PlacementCase{"LeftComputedAsZeroIsCentred",
                      {"*videoscreen*leftindivision*4#0#"},
                      {384, 277, 256, 185}},
        PlacementCase{"CentredByRequest",
                      {"*videoscreen*widthinpixels*300#", "*videoscreen*leftindivision*2#center#"},
                      {362, 277, 300, 185}},
        PlacementCase{"InPixels",
                      {"*videoscreen*widthinpixels*320#", "*videoscreen*heightinpixels*240#",
                       "*videoscreen*leftinpixels*10#", "*videoscreen*topinpixels*20#"},
                      {10, 20, 320, 240}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneVideo, PlaysAtOnceUnlessHeldBackAndLaterPlaysInThePreparedBounds) {
    SceneFixture fx{{1024, 740}, {1280, 1024}};
    fx.dir.write("clip.avi", "video");
    fx.dir.writeLines("allbackpictures.txt", {"*video*clip.avi#"});
    // Without a visibility record, StartSceneVideo opens the file, starts it and shows the window
    // in the default centred bounds.
    fx.run([&] { StartSceneVideo(fx.game); });
    EXPECT_EQ(fx.media.videoPlayer.opened, fx.dir.file("clip.avi"));
    EXPECT_TRUE(fx.media.videoPlayer.running);
    EXPECT_TRUE(fx.game.VideoWindow1.visible());
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), (Rect{384, 277, 256, 185}));

    // The second scene writes the visibility record in capitals, so its effect shows that record
    // names match in any letter case.
    SceneFixture held{{1024, 740}, {1280, 1024}};
    held.dir.write("clip.avi", "video");
    held.dir.writeLines("allbackpictures.txt", {"*video*clip.avi#", "*VIDEOSCREENVISIBLE*NO#"});
    held.run([&] { StartSceneVideo(held.game); });
    // Held back, the player never runs, but the full path is kept in VideoFileName so a later
    // PlayVideo can open it in the bounds StartSceneVideo placed.
    EXPECT_EQ(held.media.videoPlayer.runs, 0);
    EXPECT_EQ(held.game.VideoFileName, held.dir.file("clip.avi"));
    held.run([&] { PlayVideo(held.game); });
    EXPECT_TRUE(held.media.videoPlayer.running);
    EXPECT_EQ(held.game.VideoWindow1.bounds(), (Rect{384, 277, 256, 185}));
}

TEST(SceneVideo, AMissingVideoIsReportedOnceAndALaterPlayFailsWithTheMediaError) {
    SceneFixture fx{{1024, 740}, {1280, 1024}};
    fx.dir.writeLines("allbackpictures.txt", {"*video*intro.avi#"});
    // The missing file is reported under the name written in the record, yet its path is still
    // stored and the window still placed.
    fx.run([&] { StartSceneVideo(fx.game); });
    EXPECT_EQ(fx.reporter.paths(), std::vector<std::string>{"intro.avi"});
    EXPECT_EQ(fx.game.VideoFileName, fx.dir.file("intro.avi"));
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), (Rect{384, 277, 256, 185})) << "placed all the same";
    // Playing the missing path ends in one error through the fixture while the report count stays
    // at one, so the failure is not reported twice.
    fx.run([&] { PlayVideo(fx.game); });
    ASSERT_EQ(fx.errors.size(), 1u);
    EXPECT_FALSE(fx.game.VideoWindow1.visible()) << "nothing is shown after the error";
    EXPECT_EQ(fx.reporter.reports.size(), 1u);
}

TEST(SceneVideo, WithoutAScenarioFileTheWindowIsLeftAlone) {
    SceneFixture fx{{1024, 740}, {1280, 1024}};
    fx.game.VideoWindow1.setBounds({1, 2, 3, 4});
    // With no allbackpictures.txt, the start leaves both the bounds and the file name untouched.
    fx.run([&] { StartSceneVideo(fx.game); });
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(fx.game.VideoFileName.empty());
}

// One completion scenario: the window bounds before PlayVideo, the size the player reports for the
// video, and the bounds expected after.
struct CompletionCase {
    const char* name;
    Rect before;
    Size video;
    Rect after;
};

class VideoSizeCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(VideoSizeCompletion, FromTheVideosOwnSize) {
    const CompletionCase& c = GetParam();
    SceneFixture fx{{1024, 740}, {1280, 1024}};
    fx.dir.write("clip.avi", "video");
    // The path is set directly instead of through StartSceneVideo, so PlayVideo alone decides the
    // size.
    fx.game.VideoFileName = fx.dir.file("clip.avi");
    fx.media.videoPlayer.naturalSize = c.video;
    fx.game.VideoWindow1.setBounds(c.before);
    fx.run([&] { PlayVideo(fx.game); });
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), c.after);
    EXPECT_TRUE(fx.game.VideoWindow1.visible());
    EXPECT_TRUE(fx.media.videoPlayer.running);
}

// Worked numbers against the client centre of 512, 370: a zero-sized window there takes 320 by 240
// and moves to 512-160 = 352 and 370-120 = 250. A width of 400 gives a height of 400*240/320 =
// 300, and a height of 300 gives a width of 300*320/240 = 400. A window already sized keeps its
// bounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSizeCompletion,
    ::testing::Values(
        CompletionCase{
            "CentredZeroSizeStaysCentred", {512, 370, 0, 0}, {320, 240}, {352, 250, 320, 240}},
        CompletionCase{"HeightFromWidth", {10, 10, 400, 0}, {320, 240}, {10, 10, 400, 300}},
        CompletionCase{"WidthFromHeight", {10, 10, 0, 300}, {320, 240}, {10, 10, 400, 300}},
        CompletionCase{
            "PlacedWindowKeepsItsPlace", {10, 10, 400, 300}, {320, 240}, {10, 10, 400, 300}},
        // Six pixels off the centre still counts as centred; seven do not.
        CompletionCase{"SixOffIsCentred", {518, 376, 0, 0}, {320, 240}, {352, 250, 320, 240}},
        CompletionCase{"SevenOffIsNot", {519, 377, 0, 0}, {320, 240}, {519, 377, 320, 240}},
        // A sound-only file has no size to complete from: the window stays empty.
        CompletionCase{"NoPicturesKeepZero", {512, 370, 0, 0}, {0, 0}, {512, 370, 0, 0}},
        CompletionCase{"NoPicturesWithAWidth", {10, 10, 400, 0}, {0, 0}, {10, 10, 400, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneSound, PlaysAnExistingSoundAndIsSilentAboutAMissingOne) {
    SceneFixture fx;
    fx.dir.write("hello.wav", "RIFF");
    // The blanks around the file name are dropped, since the played path is the plain hello.wav.
    fx.dir.writeLines("allbackpictures.txt", {"*sound* hello.wav #"});
    fx.run([&] { StartSceneSound(fx.game, MainStage(fx.game)); });
    EXPECT_EQ(fx.media.audioOutput.played, std::vector<std::string>{fx.dir.file("hello.wav")});
    EXPECT_EQ(fx.game.lastSoundRequested, fx.dir.file("hello.wav"));

    SceneFixture missing;
    missing.dir.writeLines("allbackpictures.txt", {"*sound*gone.wav#"});
    // A missing sound plays nothing and, unlike a missing video, reaches no reporter.
    missing.run([&] { StartSceneSound(missing.game, MainStage(missing.game)); });
    EXPECT_TRUE(missing.media.audioOutput.played.empty());
    EXPECT_TRUE(missing.reporter.reports.empty());
}

}  // namespace
}  // namespace velmora
