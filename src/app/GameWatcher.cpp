/*
 * Watches a folder tree and debounces its signals. QFileSystemWatcher reports each change to a
 * file or folder, and every report restarts one single-shot timer. onChange runs only once that
 * timer runs out with no further report. watch() replaces the whole watch list, so it has to be
 * called again whenever the folder's contents may have been replaced.
 */
#include "app/GameWatcher.h"

#include <QDirIterator>

#include "platform/Files.h"

namespace velmora {

GameWatcher::GameWatcher(std::function<void()> onChange, int settleMilliseconds)
    : onChange_(std::move(onChange)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    // The timer's timeout is the only path to onChange, so a burst of reports gives one call.
    QObject::connect(&settle_, &QTimer::timeout, [this] { onChange_(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { changed(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { changed(); });
}

void GameWatcher::watch(const std::string& folder) {
    const QStringList watched = watcher_.files() + watcher_.directories();
    // Clears every earlier path first, so watching a new folder leaves none of the old folder's
    // watches behind.
    if (!watched.isEmpty()) watcher_.removePaths(watched);
    const QString root = QString::fromStdString(nativePath(folder));
    QStringList paths{root};
    // Hidden entries are included; NoDotAndDotDot keeps "." and ".." out, so each file and folder
    // is added once.
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) paths.append(entries.next());
    watcher_.addPaths(paths);
}

void GameWatcher::changed() {
    // Every further change restarts the wait: the reload comes once the burst is over.
    settle_.start();
}

}  // namespace velmora
