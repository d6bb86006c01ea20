// The picture loader and its streaming bitmap reader: the input's first byte chooses the file's
// extension, the rest is written as the picture file and loaded as a scene loads it. A bitmap
// the loader reads is compared pixel for pixel with Qt's own reading of the same bytes.
#include <QImage>

#include "FuzzSupport.h"
#include "desktop/PictureQt.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

namespace velmora::fuzz {
namespace {

constexpr const char* Extensions[] = {"bmp", "png", "gif", "jpg", "pcx", "tga", "ico", "BMP"};

// Qt's reading of a bitmap's bytes. Zero bytes are added at the end: the loader accepts a file
// whose last row lacks its padding, and Qt would take the missing bytes as a damaged file.
QImage QtBitmap(std::string_view bytes) {
    QByteArray padded(bytes.data(), static_cast<qsizetype>(bytes.size()));
    padded.append(4, '\0');
    return QImage::fromData(padded, "BMP").convertToFormat(QImage::Format_RGB32);
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = length; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// A 24-bit uncompressed bitmap with the usual header and its pixels after it: the kind the
// streaming reader reads, and Qt reads its pixels from where the file says they start. Other
// kinds are left out of the comparison: Qt reads their pixels from after the headers and the
// colour table even where the file says they start earlier, and leaves rows it cannot read
// undefined, which the loader does not yet take into account.
bool PlainKind(std::string_view bytes) {
    return bytes.size() >= 54 && LittleEndian(bytes, 14, 4) == 40 &&
           LittleEndian(bytes, 28, 2) == 24 && LittleEndian(bytes, 30, 4) == 0 &&
           LittleEndian(bytes, 10, 4) >= 54;
}

void CheckPicture(const Picture& picture, std::string_view extension, std::string_view bytes) {
    const QImage& opaque = pictureImage(picture, false);
    const QImage& keyed = pictureImage(picture, true);
    const Size size = picture.size();
    Require(size.width > 0 && size.height > 0, "a loaded picture has pixels");
    Require(opaque.width() == size.width && opaque.height() == size.height, "natural size");
    Require(keyed.size() == opaque.size(), "the keyed picture has the picture's size");
    Require(opaque.format() == (picture.hasAlpha() ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32),
            "a picture is drawn without conversion");
    if ((extension == "bmp" || extension == "BMP") && !picture.hasAlpha()) {
        const QImage expected = QtBitmap(bytes);
        Require(expected.isNull() || !PlainKind(bytes) || expected == opaque,
                "a bitmap reads as Qt reads it");
    }
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    if (size == 0) return 0;
    const std::string_view extension = Extensions[data[0] % std::size(Extensions)];
    const std::string_view bytes = AsText(data + 1, size - 1);
    const std::string name = "picture." + std::string(extension);
    Scratch().write(name, std::string(bytes));
    try {
        const std::shared_ptr<const Picture> picture = pictureLoader().load(Scratch().file(name));
        CheckPicture(*picture, extension, bytes);
    } catch (const PictureError&) {
        // A damaged file is reported to the author; nothing else may escape.
    }
    return 0;
}
