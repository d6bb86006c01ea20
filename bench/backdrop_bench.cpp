// Build time and memory of the largest backdrops a scenario can ask for:
//  - a 32 x 32 tile on a 1280 x 1024 client with a big background, frames, corners, 50 pictures
//    and 30 shapes;
//  - a 1 x 1 tile on a 1920 x 1080 client: 1921 x 1081 = 2,076,601 tiles, each a named control.
// The second scene is also built step by step on bare controls, to show where the time goes,
// and built once more at the end, when the process's heap has already grown to hold it.
//
// Usage: backdrop_bench   (runs headless; prints wall and processor time, the resident memory
// now and its peak so far, one line per measurement)
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/QtWindow.h"
#include "platform/Launcher.h"
#include "platform/Media.h"
#include "platform/Picture.h"
#include "platform/Reporting.h"
#include "scene/Builders.h"
#include "scene/Game.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CountingReporter : public Reporter {
  public:
    void ReportMissingFile(const std::string&, Severity) override { ++reports; }
    int reports = 0;
};

class NoLauncher : public ProgramLauncher {
  public:
    std::string launch(const std::string&, const std::string&) override { return {}; }
};

class SilentAudio : public AudioOutput {
  public:
    void play(const std::string&) override {}
    bool playing() const override { return false; }
};

class StillVideo : public VideoPlayer {
  public:
    Size open(const std::string&) override { return {320, 240}; }
    void run() override {}
    void stop() override {}
    bool playing() const override { return false; }
    std::string fileName() const override { return {}; }
};

class NoMedia : public MediaSystem {
  public:
    AudioOutput& audio() override { return audio_; }
    VideoPlayer& video() override { return video_; }

  private:
    SilentAudio audio_;
    StillVideo video_;
};

// A scenario folder in the system's temporary directory, removed at the end.
class ScenarioFolder {
  public:
    ScenarioFolder() {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern + "/";
    }
    ~ScenarioFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

    void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
        std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    void writePicture(const std::string& name, int width, int height, QColor color) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        if (!image.save(QString::fromStdString(path_ + name)))
            throw std::runtime_error("cannot write " + name);
    }

  private:
    std::string path_;
};

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long CurrentResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Processor time of this process (user and system), which other processes on a busy machine
// do not inflate as they do the wall clock.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A stopwatch for both clocks.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
};

void Report(const char* what, const Stopwatch& since, std::size_t controls) {
    const double wall = std::chrono::duration<double>(Clock::now() - since.wall).count();
    std::printf("%-40s %7.3f s wall %7.3f s cpu %9zu controls  now %6.1f MB  peak %6.1f MB\n", what,
                wall, CpuSeconds() - since.cpu, controls, CurrentResidentKilobytes() / 1024.0,
                PeakResidentKilobytes() / 1024.0);
    std::fflush(stdout);
}

struct Scene {
    const char* title;
    Size client;
    Size screen;
    std::function<void(const ScenarioFolder&)> write;
};

void WriteRichScene(const ScenarioFolder& folder) {
    folder.writePicture("fon.bmp", 32, 32, QColor(40, 60, 90));
    folder.writePicture("bigfon.bmp", 640, 512, QColor(80, 100, 140));
    folder.writePicture("ramkahor.bmp", 64, 16, QColor(200, 170, 90));
    folder.writePicture("ramkavert.bmp", 16, 64, QColor(200, 170, 90));
    for (const char* corner :
         {"cornerupleft.bmp", "cornerupright.bmp", "cornerbottomleft.bmp", "cornerbottomright.bmp"})
        folder.writePicture(corner, 48, 48, QColor(150, 110, 40));
    for (int k = 0; k < 5; ++k)
        folder.writePicture("item" + std::to_string(k) + ".bmp", 120 + 40 * k, 90 + 20 * k,
                            QColor(60 * k, 200 - 30 * k, 120));

    std::vector<std::string> lines = {"*screencolor*clNavy#", "*bigfon*name*bigfon.bmp#",
                                      "*framehoriz*heightinpixels*24#",
                                      "*corner*heightinpixels*64#", "*cornertransparent*yes#"};
    for (int n = 1; n <= 50; ++n) {
        const std::string p = "*picture" + std::to_string(n);
        lines.push_back(p + "*name*item" + std::to_string(n % 5) + ".bmp#");
        lines.push_back(p + "*widthindivision*20#2#" + p + "*leftinpixels*" +
                        std::to_string(20 * n) + "#" + p + "*topindivision*60#" +
                        std::to_string(n) + "#");
        if (n % 3 == 0) lines.push_back(p + "transparent*yes# ");
    }
    const char* forms[] = {"circle", "ellipse", "rectangle", "square", "roundrect", "roundsquare"};
    for (int n = 1; n <= 30; ++n) {
        const std::string s = "*shape" + std::to_string(n);
        lines.push_back(s + "*form*" + forms[n % 6] + "#");
        lines.push_back(s + "*widthinpixels*" + std::to_string(30 + n) + "#" + s +
                        "*heightinpixels*40#" + s + "*leftindivision*30#" + std::to_string(n) +
                        "#" + s + "*topinpixels*" + std::to_string(600 + n * 5) + "#");
        lines.push_back(s + "color*$00" + std::to_string(10 + n) + "80FF#" + s +
                        "pencolor*clMaroon#");
    }
    folder.writeLines("allbackpictures.txt", lines);
}

void WriteDotScene(const ScenarioFolder& folder) {
    folder.writePicture("fon.bmp", 1, 1, QColor(30, 30, 30));
    folder.writeLines("allbackpictures.txt", {"*screencolor*clBlack#"});
}

// Builds the scene's backdrop as the game does, then tears the window down.
void BuildScene(const Scene& scene) {
    ScenarioFolder folder;
    scene.write(folder);
    CountingReporter reporter;
    NoLauncher launcher;
    NoMedia media;
    {
        QtMainWindow window(WindowGeometry{scene.client, scene.screen});
        Game game(window, reporter, launcher);
        game.attachMedia(media);
        game.shell.DataDir = folder.path();
        game.shell.StartDir = folder.path();
        window.setErrorSink(
            [](const std::string& message) { std::printf("  error: %s\n", message.c_str()); });

        const Stopwatch build;
        window.runHandler([&] { BuildBackPictures(game); });
        Report(scene.title, build, window.controlCount());

        const Stopwatch events;
        QApplication::processEvents();
        Report("  pending events after the build", events, window.controlCount());

        const Stopwatch teardown;
        window.destroyAllExcept([](const Control&) { return false; });
        Report("  destroying every control", teardown, window.controlCount());
    }
    if (reporter.reports) std::printf("  %d missing-file reports\n", reporter.reports);
}

// The tiles' steps one at a time on bare controls: create, place, send to the bottom, show the
// picture. Each line is the cumulative cost up to that step.
void TileStepsOnBareControls() {
    ScenarioFolder folder;
    folder.writePicture("dot.bmp", 1, 1, QColor(30, 30, 30));
    const std::shared_ptr<const Picture> dot = pictureLoader().load(folder.path() + "dot.bmp");
    const Size client{1920, 1080};
    const std::size_t count = std::size_t(client.width + 1) * std::size_t(client.height + 1);

    enum Step { Create, Place, SendToBack, SetPicture };
    const char* titles[] = {"  tiles: create with name", "  tiles: + bounds",
                            "  tiles: + send to back", "  tiles: + picture"};
    for (int last = Create; last <= SetPicture; ++last) {
        QtMainWindow window(WindowGeometry{client, client});
        std::vector<Handle<ImageControl>> tiles(count);
        const Stopwatch start;
        for (std::size_t i = 0; i < count; ++i) {
            ImageControl& tile = window.createImage("BP" + std::to_string(i));
            tiles[i] = window.handle(tile);
            if (last >= Place) {
                const int column = int(i % (client.width + 1)), row = int(i / (client.width + 1));
                tile.setBounds(
                    {column, row, column == client.width ? 0 : 1, row == client.height ? 0 : 1});
            }
            if (last >= SendToBack) window.sendToBack(tile);
            if (last >= SetPicture) tile.setPicture(dot);
        }
        Report(titles[last], start, window.controlCount());
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);

    std::printf("control object sizes: image %zu bytes, handle %zu bytes\n", sizeof(ImageControl),
                sizeof(Handle<ImageControl>));
    Report("start", Stopwatch{}, 0);
    BuildScene({"32x32 tile, 1280x1024, all layers", {1280, 1024}, {1280, 1024}, WriteRichScene});
    BuildScene({"1x1 tile, 1920x1080", {1920, 1080}, {1920, 1080}, WriteDotScene});
    TileStepsOnBareControls();
    // Once more, now that the heap has grown: the difference to the first run is the cost of
    // touching fresh memory pages, which is high on some virtual machines.
    BuildScene({"1x1 tile, 1920x1080, heap grown", {1920, 1080}, {1920, 1080}, WriteDotScene});
    return 0;
}
