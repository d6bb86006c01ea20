#pragma once
// The game's program-wide state and the services it works through: the main window with its
// element collections, the shell state, and the report, media and launch services. One Game
// lives from the main window's creation to its destruction; builders and handlers take it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Errors.h"
#include "platform/Window.h"

namespace velmora {

class Reporter;
class MediaSystem;
class AudioOutput;
class VideoPlayer;
class ProgramLauncher;
class SpeechOutput;

struct TextEntry {
    std::int32_t FirstLine = 0;
    std::int32_t LineCount = 0;
};

using ImageSlots = HandleSlots<ImageControl>;

// One collection per element kind; element N of the numbered kinds lies at position N - 1.
struct Collections {
    ImageSlots BackTiles;
    Handle<ImageControl> BigBackground;
    ImageSlots FramePieces;
    ImageSlots Corners;
    ImageSlots Pictures;
    HandleSlots<ShapeControl> Shapes;
    HandleSlots<ListControl> Lists;
    HandleSlots<LabelControl> TextLines;
    std::vector<TextEntry> TextIndex;
    HandleSlots<EditControl> TextWindows;
    ImageSlots Buttons;
    ImageSlots OutcomeButtons;
};

struct ShellState {
    std::string StartDir;     // current directory at activation, with a trailing separator
    std::string ExeBaseName;  // the program file's name as started, extension kept
    std::string DataDir;      // the scenario folder, with a trailing separator
    bool LaunchOnClose = false;
    std::string LaunchFileName;
    std::string LaunchDir;
    bool OutcomeIsVictory = false;
};

class Game {
  public:
    // Creates the window's design-time children: the measuring controls and the video window.
    // The media system plays into the video window, so it is attached once that exists.
    Game(MainWindow& window, Reporter& reporter, ProgramLauncher& launcher);
    void attachMedia(MediaSystem& media) { media_ = &media; }
    void attachSpeech(SpeechOutput& speech) { speech_ = &speech; }
    SpeechOutput* speech() const { return speech_; }

    MainWindow& window;
    Reporter& reporter;
    ProgramLauncher& launcher;

    ShellState shell;
    Collections collections;

    Handle<ImageControl> ClickedControl;
    std::string VideoFileName;
    // The natural size of the video opened last, so that a relayout completes its window again.
    Size openedVideoSize;
    std::string OutcomePicturesFile;
    std::string OutcomeTextsFile;
    bool outcomeShown = false;
    std::optional<std::string> lastSoundRequested;
    // Buttons whose click script is running (innermost last): they outlive an outcome screen
    // that a nested click starts, until their handling has ended.
    std::vector<ControlId> busyButtons;
    // Reading aloud (--speak, F2): whether it is on, and everything read so far.
    bool readingAloud = false;
    std::vector<std::string> spokenLog;
    // Told of each click line before a click script runs it, so the author's tools can show
    // what a click ran into; unset while playing.
    std::function<void(const ScenarioPlace& line)> onClickLine;

    ImageControl& ImageServant;
    LabelControl& LabelServant;
    VideoControl& VideoWindow1;

    AudioOutput& audio();
    VideoPlayer& video();
    std::string dataFile(const std::string& name) const { return shell.DataDir + name; }

  private:
    MediaSystem* media_ = nullptr;
    SpeechOutput* speech_ = nullptr;
};

}  // namespace velmora
