#pragma once
// Watches a game folder and its sub-folders for saved, added, removed or renamed files and
// tells once a burst of changes has settled, so that one save of many files gives one reload.
#include <QFileSystemWatcher>
#include <QTimer>
#include <functional>
#include <string>

namespace velmora {

class GameWatcher {
  public:
    // settleMilliseconds: how long the folder must stay quiet before onChange is called.
    explicit GameWatcher(std::function<void()> onChange, int settleMilliseconds = 250);

    // Watches the folder (engine text), every sub-folder and every file in them, replacing what
    // was watched before. Called again after each reload: editors that save by writing a new
    // file and renaming it over the old one leave the old file's watch behind.
    void watch(const std::string& folder);
    // A change was seen and its burst has not settled yet.
    bool settling() const { return settle_.isActive(); }

  private:
    void changed();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::function<void()> onChange_;
};

}  // namespace velmora
