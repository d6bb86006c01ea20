#pragma once
// The problems panel of --watch: a small tool window of the main window that lists the problems
// of the game being watched (see WatchProblems), one entry a problem with the check's advice
// below it. It never covers the scene unasked where the screen has room beside the main window;
// on a maximised window it starts over the scene's bottom right corner, and the author can move
// it and close it. Only a watched game has one: players never see it.
#include <memory>
#include <string>
#include <vector>

#include "app/WatchProblems.h"

class QWidget;
class QLabel;
class QListWidget;

namespace velmora {

class ProblemsPanel {
  public:
    explicit ProblemsPanel(QWidget* mainWindow);
    ~ProblemsPanel();
    ProblemsPanel(const ProblemsPanel&) = delete;
    ProblemsPanel& operator=(const ProblemsPanel&) = delete;

    // Lists the problems of gameFolder (UTF-8), or hides the panel when there are none. A panel
    // the author has closed opens again, where it was, with the next problems.
    void show(const std::string& gameFolder, const std::vector<ProblemLine>& problems);

    QWidget* window() const { return window_.get(); }
    bool shown() const;
    // The entries as listed: each problem's line, and its advice on the next line.
    std::vector<std::string> entries() const;

  private:
    // Beside the main window where the screen has room, else over its bottom right corner;
    // tall enough for about this many entries.
    void placeFirstTime(int entryCount);

    QWidget* mainWindow_;
    std::unique_ptr<QWidget> window_;
    QLabel* summary_;
    QListWidget* list_;
    bool placed_ = false;
};

}  // namespace velmora
