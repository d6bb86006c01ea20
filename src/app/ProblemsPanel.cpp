/*
 * Shows problems in a tool window beside the main window: a summary line above, then one wrapped,
 * coloured row per problem. show() rebuilds the rows on every call and hides the window when there
 * is nothing to list. The first non-empty show() also sizes and places the window, once, through
 * placed_. Later calls leave the size and position as they are. entries() reads back the row
 * texts.
 */
#include "app/ProblemsPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace velmora {

namespace {

// Pixel sizes for the first placement. MaxWidth caps the width, and Margin keeps the panel clear
// of the scene's edges.
constexpr int MaxWidth = 720;
constexpr int Margin = 16;
// Room for the window manager's title bar and borders around the panel.
constexpr int FrameAllowance = 32;
// The first height: the summary and about two lines an entry, within bounds.
constexpr int HeaderHeight = 70;
constexpr int EntryHeight = 44;
constexpr int MinHeight = 150;

QColor ColorOf(ProblemKind kind) {
    // Errors are dark red; every other kind is a dark yellow-brown.
    return kind == ProblemKind::Error ? QColor(160, 0, 0) : QColor(120, 80, 0);
}

}  // namespace

ProblemsPanel::ProblemsPanel(QWidget* mainWindow)
    : mainWindow_(mainWindow), window_(std::make_unique<QWidget>(mainWindow, Qt::Tool)) {
    // Keys stay with the game: the panel takes the keyboard only when the author clicks it.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    // The layout, summary and list are parented to window_, so Qt deletes them with it; the raw
    // pointers do not own them.
    auto* layout = new QVBoxLayout(window_.get());
    summary_ = new QLabel(window_.get());
    summary_->setWordWrap(true);
    list_ = new QListWidget(window_.get());
    list_->setWordWrap(true);
    list_->setAlternatingRowColors(true);
    // Several rows can be selected at once. Long messages wrap instead of being cut.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setTextElideMode(Qt::ElideNone);
    layout->addWidget(summary_);
    layout->addWidget(list_);
}

ProblemsPanel::~ProblemsPanel() = default;

void ProblemsPanel::show(const std::string& gameFolder, const std::vector<ProblemLine>& problems) {
    // Cleared before the empty check, so a hidden panel holds no old entries.
    list_->clear();
    if (problems.empty()) {
        window_->hide();
        return;
    }
    const QString folder = QString::fromStdString(gameFolder);
    window_->setWindowTitle(QStringLiteral("Problems in %1").arg(folder));
    summary_->setText(QStringLiteral("%1 in %2. The list is made anew at every save; F5 reloads.")
                          .arg(QString::fromStdString(ProblemCount(problems)), folder));
    for (const ProblemLine& problem : problems) {
        QString text = QString::fromStdString(ProblemText(problem));
        text.chop(1);  // the last line feed
        auto* item = new QListWidgetItem(text, list_);
        item->setForeground(ColorOf(problem.kind));
        // The tooltip repeats the full text of the row.
        item->setToolTip(text);
    }
    if (!placed_) placeFirstTime(static_cast<int>(problems.size()));
    window_->show();
    // Raised without taking the keyboard, because of WA_ShowWithoutActivating.
    window_->raise();
}

bool ProblemsPanel::shown() const {
    return window_->isVisible();
}

std::vector<std::string> ProblemsPanel::entries() const {
    std::vector<std::string> entries;
    for (int row = 0; row < list_->count(); ++row)
        entries.push_back(list_->item(row)->text().toStdString());
    return entries;
}

// Width is min(720, half the available width). Height is 70 + 44 per entry, kept between 150 and
// the larger of 150 and a quarter of the available height. On a 1920 × 1040 area with 3 entries
// this gives 720 × 202; with 20 entries, 720 × 260.
void ProblemsPanel::placeFirstTime(int entryCount) {
    placed_ = true;
    const QScreen* screen =
        mainWindow_->screen() ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect main = mainWindow_->frameGeometry();
    const int width = std::min(MaxWidth, available.width() / 2);
    const int height = std::clamp(HeaderHeight + EntryHeight * entryCount, MinHeight,
                                  std::max(MinHeight, available.height() / 4));
    window_->resize(width, height);
    QPoint at;
    // QRect's right() is its last pixel column, so +1 puts the panel directly beside the frame.
    // The next choice is below the frame, leaving room for the panel's own frame.
    if (available.right() - main.right() >= width) {
        at = QPoint(main.right() + 1, main.top());
    } else if (available.bottom() - main.bottom() >= height + FrameAllowance) {
        at = QPoint(main.left(), main.bottom() + 1);
    } else {
        // Over the scene's bottom right corner, its own frame and title bar inside the scene.
        const QRect client = mainWindow_->geometry();
        at = QPoint(client.right() - width - Margin,
                    client.bottom() - height - FrameAllowance - Margin);
    }
    window_->move(at);
}

}  // namespace velmora
