/*
 * Converts text between code page 1251 and Qt strings by way of UTF-8, and turns engine colours
 * and fonts into Qt values.
 */
#include "desktop/QtSupport.h"

#include <cmath>

#include "platform/Encoding.h"
#include "platform/Palette.h"

namespace velmora {

QString toQString(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

std::string fromQString(const QString& text) {
    return utf8ToCp1251(text.toStdString());
}

QColor toQColor(Color color) {
    const std::optional<std::uint32_t> rgb = rgbOf(color);
    if (!rgb) return QColor(Qt::transparent);
    return QColor((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF);
}

QFont toQFont(const Font& font) {
    QFont q(toQString(font.name));
    // Rounded and at least 1: 12 pt gives lround(16.0) = 16 px, and 0 pt gives 1.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    q.setBold(font.bold);
    q.setStyleStrategy(QFont::PreferAntialias);
    return q;
}

}  // namespace velmora
