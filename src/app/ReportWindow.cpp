#include "app/ReportWindow.h"

#include <QDialog>
#include <QLabel>

#include "platform/Errors.h"
#include "platform/QtSupport.h"
#include "platform/QtWindow.h"

namespace velmora {
namespace {
constexpr Color kAmber = 0x55C6F7;
// The label's distance from the top: 24 pixels designed at 120 pixels per inch, shown at 96.
constexpr int kLabelTop = 24 * 96 / 120;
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
    // Outer bounds are asked for: the frame, known once the window is shown, comes off the
    // client area, and move() places the frame's corner.
    dialog_->show();
    const QSize frame = dialog_->frameGeometry().size() - dialog_->size();
    dialog_->resize(layout.window.width - frame.width(), layout.window.height - frame.height());
    dialog_->move(layout.window.left, layout.window.top);
    dialog_->exec();
    if (severity == Severity::Fatal) throw ProgramEnding{};
}

void RecordingReporter::ReportMissingFile(const std::string& path, Severity severity) {
    log_.reports.push_back(missingFileText(path));
    if (severity == Severity::Fatal) throw ProgramEnding{};
}

}  // namespace velmora
