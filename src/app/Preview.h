#pragma once
// The preview of screen sizes: the scene (or an outcome screen) built headless at several
// screen sizes, side by side on one contact sheet with what each build reported.
#include <QImage>
#include <string>
#include <vector>

#include "session/Options.h"

namespace velmora {

// The screens players commonly have.
const std::vector<Size>& CommonScreenSizes();
// The client area loses a title bar's height to the window frame on a player's desktop.
inline constexpr int TitleBarHeight = 28;

struct PreviewShot {
    Size screen;
    QImage image;                       // the client area
    std::vector<std::string> problems;  // error messages, then missing-file reports (UTF-8)
};

// Builds the game of the current directory and program name afresh at this screen size.
PreviewShot TakePreviewShot(Size screen, Options::PreviewScreen which,
                            const std::string& programPath);

// One cell per shot, in order, three to a row: the size above, the picture scaled into the
// cell, the problems below.
QImage ContactSheet(const std::vector<PreviewShot>& shots);

// --preview: writes the sheet; returns the exit code (2 without a game folder, 1 when the sheet
// cannot be written).
int WritePreview(const Options& options, const std::string& programPath);

}  // namespace velmora
