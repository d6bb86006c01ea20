/*
 * Finds the program's installed icon and demo game, links the demo into the player's data folder,
 * and keeps a short list of recent games in QSettings for the chooser window. ChooseGame loops: it
 * reads the recent list, then shows a folder dialog when the list is empty or GameChooserDialog
 * otherwise. It checks the answer with LocateGame, and a folder that is no game brings a warning
 * and another round. Only a located game is remembered, and the entry stored is its scenario
 * folder (working folder, then data_ and the program name), while the caller gets back the folder
 * the player chose.
 */
#include "app/DesktopStart.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "session/GameLocation.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

const char* const kRecentKey = "recentGames";
// Characters cut from a scenario folder's name when it is listed, so data_demo is shown as demo.
constexpr int kFolderPrefixLength = 5;  // "data_"

}  // namespace

// Looked up in the data folders directly: asking the icon theme reads the indexes of the current
// theme and its parents and searches their folders, which costs a start-up more than a frame.
// No theme but hicolor carries the program's own icon.
QIcon InstalledIcon() {
    QIcon icon;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir hicolor(data + "/icons/hicolor");
        // Only size folders named like 48x48 match the pattern; each size that holds the icon adds
        // one file to the same QIcon, so Qt can pick the nearest size.
        for (const QString& size : hicolor.entryList({"*x*"}, QDir::Dirs)) {
            const QString file = hicolor.filePath(size + "/apps/velmora.png");
            if (QFileInfo::exists(file)) icon.addFile(file);
        }
        if (!icon.isNull()) break;  // the folder found first wins, as in a theme lookup
    }
    return icon;
}

std::optional<std::string> FindInstalledDemo(const std::string& programDir) {
    const fs::path program(programDir);
    // The installed tree is tried before the build folder; an error while checking, such as a
    // denied permission, counts as absent.
    for (const fs::path& candidate :
         {program.parent_path() / "share/velmora/data_demo", program / "share/velmora/data_demo"}) {
        std::error_code ignored;
        if (fs::is_directory(candidate, ignored)) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

std::optional<std::string> PrepareDemo(const std::string& demoFolder,
                                       const std::string& userDataDir, std::string& error) {
    const fs::path link = fs::path(userDataDir) / "data_demo";
    std::error_code failure, ignored;
    // Each later step runs only while failure is still clear, so the first error is the one
    // reported.
    fs::create_directories(userDataDir, failure);
    // A link left by a demo installed elsewhere before is replaced; a real folder of the player's
    // is never touched.
    if (!failure && fs::is_symlink(fs::symlink_status(link, ignored)) &&
        fs::read_symlink(link, ignored) != demoFolder)
        fs::remove(link, failure);
    // symlink_status makes a dangling link count as present; a real folder or file already there
    // is kept and its path is returned as the demo.
    if (!failure && !fs::exists(fs::symlink_status(link, ignored)))
        fs::create_directory_symlink(demoFolder, link, failure);
    if (failure) {
        error = "Cannot prepare the demo game in " + userDataDir + ": " + failure.message() + ".";
        return std::nullopt;
    }
    return link.string();
}

std::unique_ptr<QSettings> OpenChooserSettings(const QString& file, std::string& warning) {
    const QFileInfo info(file);
    // exists() follows links, so a dangling link is caught by isSymLink; it is then no file and
    // gets the warning.
    if (info.exists() || info.isSymLink()) {
        const std::string path = file.toStdString();
        // kLargestSettingsFile is 1 << 20 = 1048576 bytes, which the message gives as 1024 KB.
        if (!info.isFile())
            warning = "ignoring the list of recent games in " + path + ": it is not a file";
        else if (info.size() > kLargestSettingsFile)
            warning = "ignoring the list of recent games in " + path + ": it is larger than " +
                      std::to_string(kLargestSettingsFile / 1024) + " KB";
    }
    // Without a file name the settings live in memory and nothing is read or written.
    return std::make_unique<QSettings>(warning.empty() ? file : QString(), QSettings::IniFormat);
}

QStringList RecentGames(const QSettings& settings) {
    QStringList games;
    // Vanished folders and duplicates are dropped before the cut to kRecentGames, so a longer
    // stored list can still fill all six rows.
    for (const QString& folder : settings.value(kRecentKey).toStringList())
        if (QDir(folder).exists() && !games.contains(folder)) games.append(folder);
    return games.mid(0, kRecentGames);
}

void RememberGame(QSettings& settings, const QString& scenarioFolder) {
    QStringList games = settings.value(kRecentKey).toStringList();
    // A game played again moves to the front instead of appearing twice; sync writes at once,
    // which does nothing on disk for in-memory settings.
    games.removeAll(scenarioFolder);
    games.prepend(scenarioFolder);
    settings.setValue(kRecentKey, games.mid(0, kRecentGames));
    settings.sync();
}

namespace {

QString askForFolder(QWidget* parent, const QString& startDir) {
    return QFileDialog::getExistingDirectory(
        parent, "Choose a game folder (data_ and the game's name) or the folder that holds it",
        startDir);
}

// The recent games in a list, with a button for any other folder.
class GameChooserDialog : public QDialog {
  public:
    GameChooserDialog(const QStringList& recent, QWidget* parent) : QDialog(parent) {
        setWindowTitle("Velmora: choose a game");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Games played lately:", this));
        list_ = new QListWidget(this);
        for (const QString& folder : recent) {
            const QDir dir(folder);
            auto* item = new QListWidgetItem(
                dir.dirName().mid(kFolderPrefixLength) + "    (" + dir.absolutePath() + ")", list_);
            item->setData(Qt::UserRole, folder);
        }
        // The most recent game is selected, so Play works without a click; the dialog is only
        // built with a non-empty list, which recent.front() below also needs.
        list_->setCurrentRow(0);
        layout->addWidget(list_);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton("Play", QDialogButtonBox::AcceptRole);
        QPushButton* other = buttons->addButton("Other folder...", QDialogButtonBox::ActionRole);
        buttons->addButton(QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { takeSelected(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(list_, &QListWidget::itemActivated, this, [this] { takeSelected(); });
        connect(other, &QPushButton::clicked, this, [this, recent] {
            const QString folder = askForFolder(this, QFileInfo(recent.front()).absolutePath());
            if (folder.isEmpty()) return;
            chosen_ = folder;
            accept();
        });
        resize(560, 320);
    }

    const QString& chosen() const { return chosen_; }

  private:
    void takeSelected() {
        // With no row selected, Play leaves the dialog open.
        if (!list_->currentItem()) return;
        chosen_ = list_->currentItem()->data(Qt::UserRole).toString();
        accept();
    }

    QListWidget* list_;
    QString chosen_;
};

}  // namespace

std::optional<std::string> ChooseGame(QSettings& settings, QWidget* parent) {
    for (;;) {
        const QStringList recent = RecentGames(settings);
        QString chosen;
        if (recent.isEmpty()) {
            chosen = askForFolder(parent, QDir::homePath());
        } else {
            GameChooserDialog dialog(recent, parent);
            if (dialog.exec() == QDialog::Accepted) chosen = dialog.chosen();
        }
        if (chosen.isEmpty()) return std::nullopt;
        std::string error;
        if (const auto location = LocateGame(chosen.toStdString(), error)) {
            const fs::path scenarioFolder =
                fs::path(location->workingDir) / ("data_" + location->programName);
            RememberGame(settings, QString::fromStdString(scenarioFolder.string()));
            // The caller receives the chosen folder, not the scenario folder stored above.
            return chosen.toStdString();
        }
        QMessageBox::warning(parent, "Velmora", QString::fromStdString(error));
    }
}

}  // namespace velmora
