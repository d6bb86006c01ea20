/*
 * Renders the game at several screen sizes without a player. For each size, TakePreviewShot builds
 * a fresh window, reporter, launcher, game and media system. It runs FormActivate and can switch
 * to an outcome screen. It waits for the first video frame, then grabs the window and collects
 * that build's errors and reports. ContactSheet lays the shots out in a grid of at most three
 * columns, each row as tall as its tallest cell. WritePreview checks that the game folder exists,
 * takes the requested sizes (or the common ones), builds one shot per size and saves the sheet as
 * a PNG.
 */
#include "app/Preview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <iostream>

#include "app/ReportWindow.h"
#include "desktop/QtWindow.h"
#include "desktop/VideoSurface.h"
#include "interaction/MediaPlayback.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "platform/Media.h"
#include "session/Shell.h"

namespace velmora {
namespace {

// Sheet layout in pixels: each picture is scaled into a 400 × 300 box.
constexpr int CellWidth = 400;
constexpr int PictureHeight = 300;
constexpr int LabelHeight = 26;
constexpr int ProblemLineHeight = 16;
constexpr int MaxProblemLines = 8;
constexpr int Gap = 12;
constexpr int Columns = 3;

// A cell lists at most eight problem lines, however many there are.
int problemLines(const PreviewShot& shot) {
    return std::min<int>(static_cast<int>(shot.problems.size()), MaxProblemLines);
}

void drawCell(QPainter& painter, const PreviewShot& shot, QRect cell) {
    QFont label = painter.font();
    label.setPixelSize(16);
    label.setBold(true);
    painter.setFont(label);
    painter.setPen(Qt::black);
    painter.drawText(QRect(cell.left(), cell.top(), cell.width(), LabelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 x %2").arg(shot.screen.width).arg(shot.screen.height));

    const QRect area(cell.left(), cell.top() + LabelHeight, cell.width(), PictureHeight);
    // Keeps the aspect ratio: a 1920 × 1080 grab becomes 400 × 225, and an 800 × 600 grab fills
    // the full 400 × 300.
    const QImage scaled =
        shot.image.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centred across the cell but kept at the top of the picture area.
    const QPoint origin(area.left() + (area.width() - scaled.width()) / 2, area.top());
    painter.drawImage(origin, scaled);
    painter.setPen(Qt::darkGray);
    painter.drawRect(QRect(origin, scaled.size()).adjusted(-1, -1, 0, 0));

    QFont small = painter.font();
    small.setPixelSize(12);
    small.setBold(false);
    painter.setFont(small);
    painter.setPen(QColor(170, 0, 0));
    // area.bottom() is the last pixel row of the picture area, so the problem lines start a few
    // pixels below it. ContactSheet's +4 leaves room for this.
    int top = area.bottom() + 4;
    const int shown = problemLines(shot);
    for (int i = 0; i < shown; ++i, top += ProblemLineHeight) {
        QString line = QString::fromStdString(shot.problems[i]);
        // With more than eight problems, the eighth line gives the rest as a count. With 12
        // problems, lines one to seven are shown, then "... and 5 more".
        if (i == MaxProblemLines - 1 && static_cast<int>(shot.problems.size()) > MaxProblemLines)
            line = QStringLiteral("... and %1 more").arg(shot.problems.size() - i);
        painter.drawText(QRect(cell.left(), top, cell.width(), ProblemLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(line, Qt::ElideRight, cell.width()));
    }
}

// A playing video shows its first picture a moment after the build: wait for it (at most two
// seconds), so the sheet shows the scene as a player sees it.
void awaitFirstVideoFrame(Game& game, QtMainWindow& window) {
    const VideoSurface* surface = window.videoSurface();
    // Returns at once when there is no video surface, or when the video is hidden or not playing.
    if (!surface || !game.VideoWindow1.visible() || !game.video().playing()) return;
    QElapsedTimer waited;
    waited.start();
    // Lets events run in slices of up to 20 ms, so the frame can arrive during the wait.
    while (surface->currentFrame().isNull() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

const std::vector<Size>& CommonScreenSizes() {
    // Built once, on the first call.
    static const std::vector<Size> sizes{
        {800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    return sizes;
}

PreviewShot TakePreviewShot(Size screen, Options::PreviewScreen which,
                            const std::string& programPath) {
    PreviewShot shot{screen, {}, {}};
    // The client area is the screen less a title bar, at least 1 pixel high: 800 × 600 gives 800 ×
    // 572.
    const Size client{screen.width, std::max(1, screen.height - TitleBarHeight)};
    // Declared in the order a session makes them, so the media system goes before the game
    // and the game before the window.
    QtMainWindow window(WindowGeometry{client, screen});
    InspectionLog log;
    RecordingReporter reporter(log);
    const std::unique_ptr<ProgramLauncher> launcher = createSystemLauncher();
    Game game(window, reporter, *launcher);
    const std::unique_ptr<MediaSystem> media = createMediaSystem(window.videoSurface());
    game.attachMedia(*media);
    // Each error with the line it came from, as standard error names it while playing.
    std::vector<std::string> errors;
    // An error whose place is known is shown in the same form standard error uses; otherwise its
    // message is used alone.
    window.setErrorSink([&errors, &game](const EngineError& error) {
        const std::optional<ErrorPlace> place = PlaceOfError(error, game.shell.StartDir);
        errors.push_back(place ? ErrorPlaceLine(*place) : std::string(error.what()));
    });
    window.show();
    try {
        // FormActivate can end with ProgramEnding, which is caught below so that the shot is still
        // taken.
        FormActivate(game, programPath);
        if (which != Options::PreviewScreen::Main) {
            // The outcome screen as a click would show it, but the player's mark is not written.
            game.shell.OutcomeIsVictory = which == Options::PreviewScreen::Victory;
            window.runHandler([&game] {
                StopVideo(game);
                ReplaceSceneWithOutcome(game, {});
            });
        }
    } catch (const ProgramEnding&) {
        // A missing scenario folder: its report is listed under the cell.
    }
    awaitFirstVideoFrame(game, window);
    // Handles the messages still pending, so the grab shows the finished scene.
    window.processMessages();
    shot.image = window.widget()->grab().toImage();
    // Errors go before reports, both converted from CP1251 to UTF-8, in the order PreviewShot
    // documents.
    for (const std::string& error : errors) shot.problems.push_back(cp1251ToUtf8(error));
    for (const std::string& report : log.reports) shot.problems.push_back(cp1251ToUtf8(report));
    return shot;
}

QImage ContactSheet(const std::vector<PreviewShot>& shots) {
    // Three columns at most, and fewer when there are fewer shots. Five shots give 3 columns and 2
    // rows, two shots give 2 columns, and none gives 1 column and 0 rows.
    const int columns = std::max(1, std::min<int>(Columns, static_cast<int>(shots.size())));
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    std::vector<int> rowHeights(rows, 0);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // A cell with three problem lines needs 26 + 300 + 4 + 48 = 378 pixels. Its row takes the
        // tallest cell's height.
        const int height =
            LabelHeight + PictureHeight + 4 + problemLines(shots[i]) * ProblemLineHeight;
        int& row = rowHeights[i / columns];
        row = std::max(row, height);
    }
    int sheetHeight = Gap;
    for (const int height : rowHeights) sheetHeight += height + Gap;
    // Three columns give a width of 12 + 3 × 412 = 1248. The height is never less than 2 × Gap, so
    // an empty sheet is still a valid image.
    QImage sheet(Gap + columns * (CellWidth + Gap), std::max(sheetHeight, 2 * Gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    int top = Gap;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row * columns + column);
            // The last row may be only partly filled.
            if (index >= shots.size()) break;
            const QRect cell(Gap + column * (CellWidth + Gap), top, CellWidth, rowHeights[row]);
            drawCell(painter, shots[index], cell);
        }
        top += rowHeights[row] + Gap;
    }
    return sheet;
}

int WritePreview(const Options& options, const std::string& programPath) {
    ShellState shell;
    // Folders are worked out as a session would, from the current directory and the program path.
    ComputeFolders(shell, currentDirectory(), programPath);
    if (!directoryExists(shell.DataDir)) {
        std::cerr << "cannot find the game folder " << cp1251ToUtf8(shell.DataDir) << std::endl;
        return 2;
    }
    const std::vector<Size>& sizes =
        options.previewSizes.empty() ? CommonScreenSizes() : options.previewSizes;
    std::vector<PreviewShot> shots;
    // Each size gets its own fresh build, so no state carries over from one shot to the next.
    for (const Size size : sizes)
        shots.push_back(TakePreviewShot(size, options.previewScreen, programPath));
    // options.preview must hold a value; this function is only for --preview.
    const QString target = QString::fromStdString(*options.preview);
    if (!ContactSheet(shots).save(target, "PNG")) {
        std::cerr << "cannot write " << *options.preview << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace velmora
