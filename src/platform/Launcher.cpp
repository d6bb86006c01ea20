/*
 * Runs or opens the named file. An executable regular file is started as a detached process with
 * its folder as working directory. Anything else goes to the desktop's default handler as a local
 * file URL.
 */
#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/Files.h"

namespace velmora {
namespace {

class SystemLauncher : public ProgramLauncher {
  public:
    void launch(const std::string& fileName, const std::string& folder) override {
        // An empty folder means the process's current directory. Otherwise both parts are first
        // resolved to native, case-matched form, so the executable check below sees the file
        // actually on disk.
        const QString dir =
            folder.empty() ? QDir::currentPath() : QString::fromStdString(nativePath(folder));
        const QString path =
            QDir(dir).absoluteFilePath(QString::fromStdString(nativePath(fileName)));
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable()) {
            QProcess::startDetached(path, {}, dir);
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

}  // namespace

std::unique_ptr<ProgramLauncher> createSystemLauncher() {
    return std::make_unique<SystemLauncher>();
}

}  // namespace velmora
