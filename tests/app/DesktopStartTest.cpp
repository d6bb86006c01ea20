// Starting a game from the desktop: the installed demo found beside the program and played from the
// player's own folder, the last games remembered, and the chooser window driven as a player would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/DesktopStart.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempDir;

// The icon comes in the sizes the package installed; a data folder earlier in the search wins,
// as it does in the icon theme, and without an installed icon the window keeps the system's.
TEST(InstalledIcon, IsTakenFromTheFirstDataFolderThatHoldsIt) {
    TempDir dir;
    const ScopedEnvironment home("XDG_DATA_HOME", dir.path() + "home");
    const ScopedEnvironment folders("XDG_DATA_DIRS", dir.path() + "first:" + dir.path() + "second");
    EXPECT_TRUE(InstalledIcon().isNull());

    for (const std::string size : {"16x16", "48x48"}) {
        dir.makeDir("second/icons/hicolor/" + size + "/apps");
        dir.writePicture("second/icons/hicolor/" + size + "/apps/velmora.png", 1, 1, 0);
    }
    dir.makeDir("first/icons/hicolor/32x32/apps");
    dir.writePicture("first/icons/hicolor/32x32/apps/velmora.png", 32, 32, 0);
    dir.makeDir("first/icons/hicolor/64x64/apps");  // a size without the icon
    const QIcon icon = InstalledIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

TEST(InstalledDemo, IsFoundBesideTheProgramInAnInstalledTreeOrABuildFolder) {
    TempDir dir;
    dir.makeDir("root/usr/bin");
    dir.makeDir("root/usr/share/velmora/data_demo");
    dir.makeDir("build/share/velmora/data_demo");
    EXPECT_EQ(FindInstalledDemo(dir.path() + "root/usr/bin"),
              dir.path() + "root/usr/share/velmora/data_demo");
    EXPECT_EQ(FindInstalledDemo(dir.path() + "build"),
              dir.path() + "build/share/velmora/data_demo");
    dir.makeDir("elsewhere/bin");
    EXPECT_EQ(FindInstalledDemo(dir.path() + "elsewhere/bin"), std::nullopt);
}

TEST(InstalledDemo, IsPlayedFromThePlayersFolderThroughALink) {
    TempDir dir;
    dir.makeDir("share/data_demo");
    dir.makeDir("old/data_demo");
    const std::string user = dir.path() + "home/.local/share/velmora";
    std::string error;
    // A link to a demo installed elsewhere before is replaced; a second start keeps the link.
    fs::create_directories(user);
    fs::create_directory_symlink(dir.path() + "old/data_demo", user + "/data_demo");
    for (int start = 0; start < 2; ++start) {
        const auto game = PrepareDemo(dir.path() + "share/data_demo", user, error);
        ASSERT_TRUE(game) << error;
        EXPECT_EQ(*game, user + "/data_demo");
        EXPECT_EQ(fs::read_symlink(user + "/data_demo"), dir.path() + "share/data_demo");
    }
}

TEST(InstalledDemo, AFolderThatCannotBeMadeIsSaid) {
    TempDir dir;
    dir.write("file", "not a folder");
    std::string error;
    EXPECT_FALSE(PrepareDemo(dir.path(), dir.path() + "file/velmora", error));
    EXPECT_NE(error.find("Cannot prepare the demo game in " + dir.path() + "file/velmora"),
              std::string::npos)
        << error;
}

TEST(RecentGames, KeepTheLastSixPlayedMostRecentFirstAndSkipFoldersGoneSince) {
    TempDir dir;
    QSettings settings(QString::fromStdString(dir.path() + "velmora.conf"), QSettings::IniFormat);
    std::vector<QString> games;
    for (int i = 1; i <= 8; ++i) {
        dir.makeDir("data_game" + std::to_string(i));
        games.push_back(QString::fromStdString(dir.path() + "data_game" + std::to_string(i)));
        RememberGame(settings, games.back());
    }
    RememberGame(settings, games[4]);  // played again: moves to the top, once
    fs::remove(games[6].toStdString());
    EXPECT_EQ(RecentGames(settings),
              (QStringList{games[4], games[7], games[5], games[3], games[2]}));
    // The list lives in the settings file, so the next start sees it.
    QSettings reread(QString::fromStdString(dir.path() + "velmora.conf"), QSettings::IniFormat);
    EXPECT_EQ(RecentGames(reread).front(), games[4]);
}

// The settings file is the user's, but what stands at its name may be anything: the chooser
// must come up at once and leave whatever it is alone.
TEST(RecentGames, AreReadOnlyFromARegularFileOfASaneSize) {
    TempDir dir;
    dir.makeDir("data_game");
    const QString game = QString::fromStdString(dir.path() + "data_game");
    const std::string recent = "[General]\nrecentGames=" + game.toStdString() + "\n";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string warning;  // what the warning says; empty: none, and the file is read
    };
    const std::vector<Case> cases = {
        {"a settings file", [&](const std::string& path) { dir.write(path, recent); }, ""},
        {"no file yet", [](const std::string&) {}, ""},
        {"a named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "it is not a file"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); },
         "it is not a file"},
        {"a link to a device",
         [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "it is not a file"},
        {"a file of three million games",
         [&](const std::string& path) {
             dir.write(path, recent + std::string(kLargestSettingsFile, '#'));
         },
         "it is larger than 1024 KB"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path() + c.what + ".conf";
        c.make(path);
        const fs::file_status before = fs::symlink_status(path);
        std::string warning;
        const auto settings = OpenChooserSettings(QString::fromStdString(path), warning);
        if (c.warning.empty()) {
            EXPECT_EQ(warning, "") << c.what;
        } else {
            EXPECT_EQ(warning, "ignoring the list of recent games in " + path + ": " + c.warning)
                << c.what;
        }
        const bool read = c.warning.empty() && fs::exists(path);
        EXPECT_EQ(RecentGames(*settings), read ? QStringList{game} : QStringList{}) << c.what;
        RememberGame(*settings, game);
        EXPECT_EQ(RecentGames(*settings), QStringList{game}) << c.what;
        if (!c.warning.empty())
            EXPECT_EQ(fs::symlink_status(path).type(), before.type()) << c.what << " left alone";
    }
}

// Answers the modal windows the chooser opens, one answer a window, in order. Each answer waits,
// within a bound, for the next modal window to show.
class ModalAnswers {
  public:
    using Answer = std::function<void(QWidget*)>;
    explicit ModalAnswers(std::deque<Answer> answers) : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerNext(); });
        timer_.start();
        clock_.start();
    }
    bool allAnswered() const { return answers_.empty(); }
    std::vector<std::string> seen;

  private:
    void answerNext() {
        QWidget* modal = QApplication::activeModalWidget();
        if (answers_.empty() || clock_.elapsed() > 10000) {
            if (modal) modal->close();  // never leave the test waiting on a window
            return;
        }
        // A window is answered once; a new window may take an old one's address.
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        seen.push_back(modal->metaObject()->className());
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    std::deque<Answer> answers_;
    QTimer timer_;
    QElapsedTimer clock_;
};

void chooseFolder(QWidget* modal, const std::string& folder) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->setDirectory(QString::fromStdString(folder));
    dialog->selectFile(QString::fromStdString(folder));
    static_cast<QDialog*>(dialog)->accept();  // as the Choose button does
}

TEST(GameChooser, APlayerPicksOneOfTheRecentGames) {
    TempDir dir;
    dir.makeDir("games/data_castle");
    dir.makeDir("games/data_quiz");
    QSettings settings(QString::fromStdString(dir.path() + "velmora.conf"), QSettings::IniFormat);
    RememberGame(settings, QString::fromStdString(dir.path() + "games/data_castle"));
    RememberGame(settings, QString::fromStdString(dir.path() + "games/data_quiz"));
    ModalAnswers answers({[](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        EXPECT_TRUE(list->item(0)->text().startsWith("quiz"));
        list->setCurrentRow(1);
        emit list->itemActivated(list->currentItem());
    }});
    EXPECT_EQ(ChooseGame(settings), dir.path() + "games/data_castle");
    EXPECT_EQ(RecentGames(settings).front().toStdString(), dir.path() + "games/data_castle");
}

TEST(GameChooser, AFolderWithoutAGameIsSaidAndThePlayerChoosesAgain) {
    TempDir dir;
    dir.makeDir("photos");
    dir.makeDir("games/data_castle");
    QSettings settings(QString::fromStdString(dir.path() + "velmora.conf"), QSettings::IniFormat);
    // No game played yet: the folder window opens at once.
    ModalAnswers answers({[&](QWidget* modal) { chooseFolder(modal, dir.path() + "photos"); },
                          [](QWidget* modal) {
                              auto* box = qobject_cast<QMessageBox*>(modal);
                              ASSERT_TRUE(box);
                              EXPECT_TRUE(box->text().contains("no game found at"));
                              box->accept();
                          },
                          [&](QWidget* modal) { chooseFolder(modal, dir.path() + "games"); }});
    EXPECT_EQ(ChooseGame(settings), dir.path() + "games");
    EXPECT_TRUE(answers.allAnswered());
    // The game is remembered by its scenario folder, whichever folder was chosen.
    EXPECT_EQ(RecentGames(settings).front().toStdString(), dir.path() + "games/data_castle");
}

TEST(GameChooser, CancellingPlaysNothing) {
    TempDir dir;
    dir.makeDir("games/data_castle");
    QSettings settings(QString::fromStdString(dir.path() + "velmora.conf"), QSettings::IniFormat);
    RememberGame(settings, QString::fromStdString(dir.path() + "games/data_castle"));
    ModalAnswers answers({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }});
    EXPECT_FALSE(ChooseGame(settings));
    EXPECT_EQ(RecentGames(settings).size(), 1);
}

}  // namespace
}  // namespace velmora
