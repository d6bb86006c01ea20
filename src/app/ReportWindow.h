#pragma once
// The missing-file report ("ERROR" window) the player sees.
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Reporting.h"
#include "session/InspectionLog.h"

class QDialog;
class QLabel;

namespace velmora {

class QtMainWindow;

struct ReportLayout {
    Rect window;  // outer bounds, frame included, in screen coordinates
    Rect label;   // within the window's client area
    int fontPoints;
};

// The report takes the middle quarter of the main window: half its width and height, a
// quarter in from its edges; the text fills the middle eight tenths of the report's width.
ReportLayout ReportLayoutFor(Size mainWindowOuter, int screenHeight);

// The player's report: a modal amber window that waits until it is closed.
class ReportWindow : public Reporter {
  public:
    ReportWindow(QtMainWindow& mainWindow, InspectionLog& log);
    ~ReportWindow() override;

    void ReportMissingFile(const std::string& path, Severity severity) override;
    QDialog* dialog() const;
    QLabel* label() const;

  private:
    // Gives the report these outer bounds, frame included, now and again once a window
    // manager has framed it.
    void placeOnceFramed(Rect outer);
    void place(Rect outer);

    QtMainWindow& mainWindow_;
    InspectionLog& log_;
    std::unique_ptr<QDialog> dialog_;
    QLabel* label_;
};

}  // namespace velmora
