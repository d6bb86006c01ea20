// The missing-file report: its text, its place in the middle quarter of the main window, and
// its font size from the screen height.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "app/ReportWindow.h"
#include "desktop/QtWindow.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

// Inputs are the main window's size and the screen height; the expected label rect is compared
// only by its left edge and width, so its top and height stay zero.
struct LayoutCase {
    Size main;
    int screenHeight;
    Rect window;
    Rect label;
    int fontPoints;
};

class ReportLayoutRules : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReportLayoutRules, TakeTheMiddleQuarterOfTheMainWindow) {
    const LayoutCase& c = GetParam();
    const ReportLayout layout = ReportLayoutFor(c.main, c.screenHeight);
    EXPECT_EQ(layout.window, c.window);
    EXPECT_EQ(layout.label.left, c.label.left);
    EXPECT_EQ(layout.label.width, c.label.width);
    EXPECT_EQ(layout.fontPoints, c.fontPoints);
}

// The font follows the screen height, not the main window: in the third case 768 / 45 gives 17
// points where 735 / 45 would give 16. The label is 683 / 10 = 68 in and 68 * 8 = 544 wide, not
// 683 * 8 / 10 = 546.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLayoutRules,
    ::testing::Values(
        // 1920 x 1080: 24 points; the label is a tenth in and eight tenths wide.
        LayoutCase{{1920, 1080}, 1080, {480, 270, 960, 540}, {96, 0, 768, 0}, 24},
        // 1024 x 768: 17 points; the divisions drop their remainders.
        LayoutCase{{1024, 768}, 768, {256, 192, 512, 384}, {51, 0, 408, 0}, 17},
        LayoutCase{{1366, 735}, 768, {341, 183, 683, 367}, {68, 0, 544, 0}, 17}));

TEST(ReportWindow, ShowsThePathAfterTwoBlanksAndWaitsUntilClosed) {
    QtMainWindow main(WindowGeometry{Size{1024, 768}, Size{1024, 768}});
    main.show();
    InspectionLog log;
    ReportWindow report(main, log);
    bool wasVisible = false;
    QRect shownAt;
    // ReportMissingFile shows the dialog modally and returns only once it is closed, so the checks
    // and the close are queued to run inside its event loop.
    QTimer::singleShot(0, [&] {
        wasVisible = report.dialog()->isVisible();
        shownAt = report.dialog()->frameGeometry();
        report.dialog()->close();
    });
    report.ReportMissingFile("/games/data_quiz/cat.bmp", Severity::NotFatal);
    EXPECT_TRUE(wasVisible);
    const QRect outer = main.widget()->frameGeometry();
    EXPECT_EQ(shownAt,
              QRect(outer.width() / 4, outer.height() / 4, outer.width() / 2, outer.height() / 2));
    EXPECT_EQ(report.label()->font().pixelSize(), 23)
        << "768 / 45 = 17 points, 23 pixels at 96 per inch";
    // The inset and width come from half the main window's frame width, as in the layout cases.
    EXPECT_EQ(report.label()->x(), outer.width() / 2 / 10);
    EXPECT_EQ(report.label()->width(), outer.width() / 2 / 10 * 8);
    // Two blanks separate the words from the path, and the log receives the same text.
    EXPECT_EQ(report.label()->text().toStdString(), "Can't find file  /games/data_quiz/cat.bmp");
    EXPECT_EQ(report.dialog()->windowTitle().toStdString(), "ERROR");
    EXPECT_TRUE(report.label()->font().bold());
    EXPECT_TRUE(report.label()->wordWrap()) << "a long path wraps onto several lines";
    EXPECT_EQ(log.reports, std::vector<std::string>{"Can't find file  /games/data_quiz/cat.bmp"});
}

TEST(ReportWindow, AFatalReportEndsTheProgramWhenClosed) {
    QtMainWindow main(WindowGeometry{Size{800, 600}, Size{800, 600}});
    main.show();
    InspectionLog log;
    ReportWindow report(main, log);
    QTimer::singleShot(0, [&] { report.dialog()->close(); });
    // A fatal report still waits for its dialog to close, then throws ProgramEnding out of
    // ReportMissingFile.
    EXPECT_THROW(report.ReportMissingFile("/games/data_quiz/", Severity::Fatal), ProgramEnding);
}

// No dialog is shown here, so no close is queued; the fatal report is logged before the throw, as
// the second entry shows.
TEST(RecordingReporter, RecordsAndGoesOnAtOnce) {
    InspectionLog log;
    RecordingReporter reporter(log);
    reporter.ReportMissingFile("cat.bmp", Severity::NotFatal);
    EXPECT_THROW(reporter.ReportMissingFile("/g/data_x/", Severity::Fatal), ProgramEnding);
    EXPECT_EQ(log.reports, (std::vector<std::string>{"Can't find file  cat.bmp",
                                                     "Can't find file  /g/data_x/"}));
}

}  // namespace
}  // namespace velmora
