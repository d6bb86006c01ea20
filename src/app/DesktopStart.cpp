#include "app/DesktopStart.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderPrefix = "data_";
const char* const kRecentKey = "recentGames";

bool isScenarioFolderName(const std::string& name) {
    return name.size() > kFolderPrefix.size() && name.starts_with(kFolderPrefix);
}

PlayPlace placeOf(const fs::path& scenarioFolder) {
    return {scenarioFolder.parent_path().string(),
            scenarioFolder.filename().string().substr(kFolderPrefix.size())};
}

// The scenario folder a place plays, as the recent list keeps it.
QString scenarioFolderOf(const PlayPlace& place) {
    return QString::fromStdString(
        (fs::path(place.workingDir) / (std::string(kFolderPrefix) + place.programName)).string());
}

}  // namespace

std::optional<PlayPlace> LocateGameFolder(const std::string& path, std::string& error) {
    std::error_code ignored;
    const fs::path folder = fs::weakly_canonical(fs::absolute(path), ignored);
    if (!fs::is_directory(folder, ignored)) {
        error = "There is no folder " + path + ".";
        return std::nullopt;
    }
    if (isScenarioFolderName(folder.filename().string())) return placeOf(folder);
    std::vector<std::string> games;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_directory(ignored) && isScenarioFolderName(entry.path().filename().string()))
            games.push_back(entry.path().filename().string());
    if (games.size() == 1) return placeOf(folder / games.front());
    if (games.empty()) {
        error = "The folder " + folder.string() +
                " holds no game. A game is a folder named data_ and the game's name, such as "
                "data_castle: choose that folder or the folder that holds it.";
    } else {
        std::sort(games.begin(), games.end());
        std::string names;
        for (const auto& game : games) names += (names.empty() ? "" : ", ") + game;
        error = "The folder " + folder.string() + " holds several games (" + names +
                "): choose one of them.";
    }
    return std::nullopt;
}

std::optional<std::string> FindInstalledDemo(const std::string& programDir) {
    const fs::path program(programDir);
    for (const fs::path& candidate :
         {program.parent_path() / "share/velmora/data_demo", program / "share/velmora/data_demo"}) {
        std::error_code ignored;
        if (fs::is_directory(candidate, ignored)) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

std::optional<PlayPlace> PrepareDemo(const std::string& demoFolder, const std::string& userDataDir,
                                     std::string& error) {
    const fs::path link = fs::path(userDataDir) / "data_demo";
    std::error_code failure, ignored;
    fs::create_directories(userDataDir, failure);
    // A link left by a demo installed elsewhere before is replaced; a real folder of the player's
    // is never touched.
    if (!failure && fs::is_symlink(fs::symlink_status(link, ignored)) &&
        fs::read_symlink(link, ignored) != demoFolder)
        fs::remove(link, failure);
    if (!failure && !fs::exists(fs::symlink_status(link, ignored)))
        fs::create_directory_symlink(demoFolder, link, failure);
    if (failure) {
        error = "Cannot prepare the demo game in " + userDataDir + ": " + failure.message() + ".";
        return std::nullopt;
    }
    return PlayPlace{userDataDir, "demo"};
}

QStringList RecentGames(const QSettings& settings) {
    QStringList games;
    for (const QString& folder : settings.value(kRecentKey).toStringList())
        if (QDir(folder).exists() && !games.contains(folder)) games.append(folder);
    return games.mid(0, kRecentGames);
}

void RememberGame(QSettings& settings, const QString& scenarioFolder) {
    QStringList games = settings.value(kRecentKey).toStringList();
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
                dir.dirName().mid(int(kFolderPrefix.size())) + "    (" + dir.absolutePath() + ")",
                list_);
            item->setData(Qt::UserRole, folder);
        }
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
        if (!list_->currentItem()) return;
        chosen_ = list_->currentItem()->data(Qt::UserRole).toString();
        accept();
    }

    QListWidget* list_;
    QString chosen_;
};

}  // namespace

std::optional<PlayPlace> ChooseGame(QSettings& settings, QWidget* parent) {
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
        const std::optional<PlayPlace> place = LocateGameFolder(chosen.toStdString(), error);
        if (place) {
            RememberGame(settings, scenarioFolderOf(*place));
            return place;
        }
        QMessageBox::warning(parent, "Velmora", QString::fromStdString(error));
    }
}

}  // namespace velmora
