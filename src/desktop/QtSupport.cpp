#include "desktop/QtSupport.h"

#include <array>
#include <cmath>

#include "platform/Encoding.h"

namespace velmora {

QString toQString(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

std::string fromQString(const QString& text) {
    return utf8ToCp1251(text.toStdString());
}

QColor toQColor(Color color) {
    // The classic desktop palette, by system colour number.
    static constexpr std::array<std::uint32_t, 31> kSystem = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0};  // 0xRRGGBB
    if (color == colors::None) return QColor(Qt::transparent);
    if ((color & 0xFF000000) == colors::SystemBase) {
        const std::uint32_t index = color & 0xFF;
        const std::uint32_t rgb = index < kSystem.size() ? kSystem[index] : 0x000000;
        return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    if (color == colors::Default) return QColor(Qt::white);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont toQFont(const Font& font) {
    QFont q(toQString(font.name));
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    q.setBold(font.bold);
    q.setStyleStrategy(QFont::PreferAntialias);
    return q;
}

}  // namespace velmora
