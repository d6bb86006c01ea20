#include "app/ReportWindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "desktop/DisplayServer.h"
#include "desktop/QtSupport.h"
#include "desktop/QtWindow.h"
#include "platform/Errors.h"

namespace velmora {
namespace {
constexpr Color kAmber = 0x55C6F7;
// The label's distance from the top: 24 pixels designed at 120 pixels per inch, shown at 96.
constexpr int kLabelTop = 24 * 96 / 120;
// How long the report waits for the window manager's frame, and how often it looks.
constexpr int kFrameBoundMs = 1000;
constexpr int kFramePollMs = 10;
}  // namespace

ReportLayout ReportLayoutFor(Size mainWindowOuter, int screenHeight) {
    const int width = mainWindowOuter.width / 2;
    const int height = mainWindowOuter.height / 2;
    ReportLayout layout;
    layout.window = {mainWindowOuter.width / 4, mainWindowOuter.height / 4, width, height};
    layout.label = {width / 10, kLabelTop, (width / 10) * 8, 0};
    layout.fontPoints = screenHeight / 45;
    return layout;
}

ReportWindow::ReportWindow(QtMainWindow& mainWindow, InspectionLog& log)
    : mainWindow_(mainWindow), log_(log), dialog_(std::make_unique<QDialog>(mainWindow.widget())) {
    dialog_->setWindowTitle("ERROR");
    dialog_->setModal(true);
    QPalette palette = dialog_->palette();
    palette.setColor(QPalette::Window, toQColor(kAmber));
    dialog_->setPalette(palette);
    dialog_->setAutoFillBackground(true);
    label_ = new QLabel(dialog_.get());
    label_->setWordWrap(true);
}

ReportWindow::~ReportWindow() = default;

QDialog* ReportWindow::dialog() const {
    return dialog_.get();
}
QLabel* ReportWindow::label() const {
    return label_;
}

void ReportWindow::ReportMissingFile(const std::string& path, Severity severity) {
    const std::string text = missingFileText(path);
    log_.reports.push_back(text);
    label_->setText(toQString(text));

    const QWidget* main = mainWindow_.widget();
    const ReportLayout layout =
        ReportLayoutFor({main->frameGeometry().width(), main->frameGeometry().height()},
                        mainWindow_.screenSize().height);
    label_->setFont(toQFont(Font{"Arial", layout.fontPoints, true, colors::WindowText}));
    label_->setGeometry(layout.label.left, layout.label.top, layout.label.width, 0);
    label_->adjustSize();
    label_->setFixedWidth(layout.label.width);
    label_->setFixedHeight(label_->heightForWidth(layout.label.width));
    dialog_->show();
    placeOnceFramed(layout.window);
    dialog_->exec();
    if (severity == Severity::Fatal) throw ProgramEnding{};
}

void ReportWindow::place(Rect outer) {
    // Outer bounds are asked for: the frame comes off the client area, and move() places the
    // frame's corner.
    const QSize frame = dialog_->frameGeometry().size() - dialog_->size();
    dialog_->resize(outer.width - frame.width(), outer.height - frame.height());
    dialog_->move(outer.left, outer.top);
}

void ReportWindow::placeOnceFramed(Rect outer) {
    place(outer);
    if (!windowManagerDecides()) return;
    // A window manager frames the report a moment after it is shown; until then its frame
    // counts as nothing. The report is placed again once the frame is there.
    auto* poll = new QTimer(dialog_.get());
    poll->setInterval(kFramePollMs);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, dialog_.get(), [this, poll, waited, outer] {
        const bool framed = dialog_->frameGeometry().size() != dialog_->size();
        if (!framed && waited.elapsed() < kFrameBoundMs) return;
        poll->stop();
        poll->deleteLater();
        place(outer);
    });
    poll->start();
}

}  // namespace velmora
