#pragma once
// Conversions between engine values and Qt's, for the platform's Qt code only.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "platform/Controls.h"

namespace velmora {

QString toQString(const std::string& cp1251);
std::string fromQString(const QString& text);  // to code page 1251
// Scenario colours are 0x00BBGGRR; system colours take the classic desktop defaults, so a
// scene looks the same whatever theme the machine has.
QColor toQColor(Color color);
// Sizes are points at 96 pixels per inch, whatever the display reports.
QFont toQFont(const Font& font);
inline QRect toQRect(Rect r) {
    return QRect(r.left, r.top, r.width, r.height);
}

}  // namespace velmora
