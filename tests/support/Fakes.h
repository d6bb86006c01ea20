#pragma once
// Recording stand-ins for the services a game works through, so a test can say what a build
// or a click script did: "reported X", "played Y", "launched Z in folder F".
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Launcher.h"
#include "platform/Media.h"
#include "platform/Reporting.h"
#include "platform/Speech.h"

namespace velmora::testing {

struct Report {
    std::string path;
    Severity severity;
    bool operator==(const Report&) const = default;
};

class FakeReporter : public Reporter {
  public:
    void ReportMissingFile(const std::string& path, Severity severity) override {
        reports.push_back({path, severity});
        if (severity == Severity::Fatal) throw ProgramEnding{};
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> result;
        for (const Report& r : reports) result.push_back(r.path);
        return result;
    }
    std::vector<Report> reports;
};

class FakeLauncher : public ProgramLauncher {
  public:
    struct Launch {
        std::string file, folder;
        bool operator==(const Launch&) const = default;
    };
    std::string launch(const std::string& fileName, const std::string& folder) override {
        launches.push_back({fileName, folder});
        return failure;
    }
    std::vector<Launch> launches;
    std::string failure;  // what the next launch answers; empty: it started
};

class FakeAudio : public AudioOutput {
  public:
    void play(const std::string& path) override { played.push_back(path); }
    bool playing() const override { return !played.empty(); }
    std::vector<std::string> played;
};

// Opens any existing file as a video of the size set in naturalSize; a missing file raises the
// media error, as the real player does.
class FakeVideo : public VideoPlayer {
  public:
    Size open(const std::string& path) override;
    void run() override { running = true, ++runs; }
    void stop() override { running = false, opened.clear(), ++stops; }
    bool playing() const override { return running; }
    std::string fileName() const override { return opened; }

    Size naturalSize{320, 240};
    std::string opened;
    bool running = false;
    int runs = 0;
    int stops = 0;
};

class FakeMedia : public MediaSystem {
  public:
    AudioOutput& audio() override { return audioOutput; }
    VideoPlayer& video() override { return videoPlayer; }
    FakeAudio audioOutput;
    FakeVideo videoPlayer;
};

// Writes down what it is asked to say ("say: text") and every "stop".
class RecordingSpeech : public SpeechOutput {
  public:
    bool available() const override { return true; }
    void say(const std::string& text) override { log.push_back("say: " + text); }
    void stop() override { log.push_back("stop"); }
    bool busy() const override { return false; }
    std::string problem() const override { return {}; }
    std::vector<std::string> log;
};

}  // namespace velmora::testing
