#include "platform/Picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <vector>

#include "desktop/FfmpegImage.h"
#include "desktop/FreshMemory.h"
#include "desktop/PictureQt.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace velmora {

struct Picture::Decoded {
    // RGB32 for an opaque picture, ARGB32_Premultiplied for one with its own alpha.
    QImage image;
    bool hasAlpha = false;
    std::once_flag keyedMade;
    QImage keyed;  // made by the first transparent paint of a picture without alpha
};

namespace {

enum class Decoder { Qt, FfmpegPcx, FfmpegTarga };

struct PictureFormat {
    Decoder decoder = Decoder::Qt;
    QByteArray qtFormat;  // the reader's format name, for Decoder::Qt
    std::string name;     // as error messages call it
};

// The formats Qt reads itself. Asking which formats the image plugins read loads every plugin
// and the libraries behind them, which costs more than decoding a scene's bitmaps; a plugin is
// never consulted for these formats, so they are known without asking.
bool isBuiltInQtFormat(const QByteArray& format) {
    return format == "bmp" || format == "png" || format == "pbm" || format == "pgm" ||
           format == "ppm" || format == "xbm" || format == "xpm";
}

// The raster formats of Qt's own readers and its image plugins. Vector formats are left out:
// a scene's pictures are pixel pictures with a natural size.
const std::set<QByteArray>& qtRasterFormats() {
    static const std::set<QByteArray> formats = [] {
        std::set<QByteArray> result;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            if (format != "svg" && format != "svgz" && format != "pdf") result.insert(format);
        }
        return result;
    }();
    return formats;
}

std::optional<PictureFormat> formatOfExtension(const std::string& writtenExtension) {
    const std::string extension = LowerCaseExtension(writtenExtension);
    const std::string name = PictureFormatName(extension);
    // Qt's TGA reader knows only uncompressed files; FFmpeg reads every kind, RLE included.
    if (extension == "pcx") return PictureFormat{Decoder::FfmpegPcx, {}, name};
    if (extension == "tga") return PictureFormat{Decoder::FfmpegTarga, {}, name};
    QByteArray qtFormat = QByteArray::fromStdString(extension);
    if (extension == "dib") qtFormat = "bmp";
    if (extension == "jpe" || extension == "jfif") qtFormat = "jpeg";
    if (!isBuiltInQtFormat(qtFormat) && !qtRasterFormats().contains(qtFormat)) return std::nullopt;
    return PictureFormat{Decoder::Qt, qtFormat, name};
}

PictureError damaged(const PictureFormat& format) {
    return PictureError(format.name + " image is not valid");
}

std::int64_t littleEndian(const std::string& bytes, std::size_t offset, int length) {
    std::uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int64_t>(value);
}

// Qt reads a bitmap whose pixel rows are cut off and leaves the missing rows undefined; such a
// file is damaged. Some writers leave out only the padding after the last row: that file is
// sound, and the bytes it lacks are counted here so they can be added. Nothing is returned for
// a damaged file.
std::optional<std::int64_t> missingBitmapPadding(const std::string& bytes) {
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return std::nullopt;
    const std::int64_t pixelsStart = littleEndian(bytes, 10, 4);
    const std::int64_t headerSize = littleEndian(bytes, 14, 4);
    std::int64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {  // the old OS/2 header with 16-bit sizes
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        bitsPerPixel = littleEndian(bytes, 24, 2);
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        width = static_cast<std::int32_t>(littleEndian(bytes, 18, 4));
        height = static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
        bitsPerPixel = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
    } else {
        return 0;  // a header Qt judges on its own
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed || width <= 0 || height == 0 || bitsPerPixel == 0) return 0;
    const std::int64_t rows = height < 0 ? -height : height;
    const std::int64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    const std::int64_t lastRow = (width * bitsPerPixel + 7) / 8;
    // Divided rather than multiplied: a damaged header may claim sizes whose product overflows.
    const std::int64_t afterLastRow =
        static_cast<std::int64_t>(bytes.size()) - pixelsStart - lastRow;
    if (afterLastRow < 0 || rows - 1 > afterLastRow / stride) return std::nullopt;
    return std::max<std::int64_t>(0, stride - lastRow - (afterLastRow - stride * (rows - 1)));
}

// A 32-bit TGA carries alpha only when its descriptor counts alpha bits; otherwise the fourth
// byte is padding, often zero, and the picture is opaque.
bool targaDeclaresAlpha(const std::string& bytes) {
    constexpr std::size_t kDescriptor = 17;
    return bytes.size() > kDescriptor && (static_cast<unsigned char>(bytes[kDescriptor]) & 0x0F);
}

// Where the pixels of a plain bitmap lie: 24 bits a pixel without compression, the commonest
// bitmap by far.
struct PlainBitmapLayout {
    int width = 0;
    int rows = 0;
    bool bottomUp = true;     // the first row in the file is the picture's bottom row
    std::int64_t stride = 0;  // bytes from one row to the next
    std::int64_t pixelsStart = 0;
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
};

constexpr std::int64_t kPlainBitmapHeaders = 14 + 40;

// The layout of a plain bitmap from its headers (the first kPlainBitmapHeaders bytes) and the
// file's size; nothing for any other kind of bitmap, or one whose rows the file cannot hold.
std::optional<PlainBitmapLayout> plainBitmapLayout(const std::string& headers,
                                                   std::int64_t fileSize) {
    if (static_cast<std::int64_t>(headers.size()) < kPlainBitmapHeaders ||
        headers.compare(0, 2, "BM") != 0)
        return std::nullopt;
    const std::int64_t pixelsStart = littleEndian(headers, 10, 4);
    const std::int64_t width = static_cast<std::int32_t>(littleEndian(headers, 18, 4));
    const std::int64_t height = static_cast<std::int32_t>(littleEndian(headers, 22, 4));
    const bool plain = littleEndian(headers, 14, 4) == 40 && littleEndian(headers, 26, 2) == 1 &&
                       littleEndian(headers, 28, 2) == 24 && littleEndian(headers, 30, 4) == 0;
    const std::int64_t rows = height < 0 ? -height : height;
    constexpr std::int64_t kLargestSide = 32767;
    if (!plain || pixelsStart < kPlainBitmapHeaders || width <= 0 || width > kLargestSide ||
        rows == 0 || rows > kLargestSide ||
        width * rows * 4 > QImageReader::allocationLimit() * 1048576LL)
        return std::nullopt;
    // Rows are padded to four bytes; some writers leave out the last row's padding.
    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    if (fileSize < pixelsStart + (rows - 1) * stride + width * 3) return std::nullopt;
    return PlainBitmapLayout{static_cast<int>(width),
                             static_cast<int>(rows),
                             height > 0,
                             stride,
                             pixelsStart,
                             static_cast<std::int32_t>(littleEndian(headers, 38, 4)),
                             static_cast<std::int32_t>(littleEndian(headers, 42, 4))};
}

// One row of blue, green, red bytes as opaque pixels.
void convertPlainBitmapRow(const unsigned char* in, QRgb* out, int width) {
    // Blue, green, red and the next byte read as one little-endian word are the pixel with the
    // next byte where the alpha goes. The last pixel is read byte by byte: the last row may end
    // the file.
    for (int x = 0; x + 1 < width; ++x, in += 3)
        out[x] = qFromLittleEndian<quint32>(in) | 0xff000000u;
    out[width - 1] = qRgb(in[2], in[1], in[0]);
}

// A descriptor, closed when it goes.
struct OpenFile {
    explicit OpenFile(int fd) : fd(fd) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const int fd;
};

// Reads exactly size bytes at offset; false at the end of the file or an error.
bool readExactly(int fd, unsigned char* into, std::int64_t size, std::int64_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, static_cast<std::size_t>(size), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        size -= got;
        offset += got;
    }
    return true;
}

// A plain bitmap read straight from its file into the picture, some rows at a time. The file's
// bytes are never held whole: a big background's megabytes of fresh memory cost more than
// reading it. Qt's reader takes several times as long again. Nothing is returned for any other
// kind of bitmap, one this reader doubts, or a file that changes under it; the caller then
// reads the file whole.
std::optional<QImage> readPlainBitmapFile(const std::string& enginePath) {
    const OpenFile file(::open(nativePath(enginePath).c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = file.fd;
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::string headers(kPlainBitmapHeaders, '\0');
    if (::fstat(fd, &status) != 0 ||
        !readExactly(fd, reinterpret_cast<unsigned char*>(headers.data()), kPlainBitmapHeaders, 0))
        return std::nullopt;
    const std::optional<PlainBitmapLayout> layout = plainBitmapLayout(headers, status.st_size);
    if (!layout) return std::nullopt;

    QImage image = ImageToFill(layout->width, layout->rows, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    constexpr std::int64_t kBlockBytes = 64 * 1024;
    const int rowsPerBlock =
        static_cast<int>(std::max<std::int64_t>(1, kBlockBytes / layout->stride));
    std::vector<unsigned char> block(static_cast<std::size_t>(rowsPerBlock * layout->stride));
    for (int first = 0; first < layout->rows; first += rowsPerBlock) {
        const int count = std::min(rowsPerBlock, layout->rows - first);
        // The last row of the file may lack its padding.
        const std::int64_t bytes = (count - 1) * layout->stride + layout->width * 3;
        if (!readExactly(fd, block.data(), bytes, layout->pixelsStart + first * layout->stride))
            return std::nullopt;
        for (int row = 0; row < count; ++row) {
            const int fileRow = first + row;
            const int y = layout->bottomUp ? layout->rows - 1 - fileRow : fileRow;
            convertPlainBitmapRow(block.data() + row * layout->stride,
                                  reinterpret_cast<QRgb*>(image.scanLine(y)), layout->width);
        }
    }
    image.setDotsPerMeterX(layout->dotsPerMeterX);
    image.setDotsPerMeterY(layout->dotsPerMeterY);
    return image;
}

// Qt's reader refuses a picture whose pixels would take more memory than its allocation limit
// and says why only on standard error; the author is told here, in the error itself.
void throwIfTooLarge(QSize size, const PictureFormat& format) {
    if (!size.isValid()) return;
    const std::int64_t megabytes =
        (static_cast<std::int64_t>(size.width()) * size.height() * 4 + 1048575) / 1048576;
    if (megabytes <= QImageReader::allocationLimit()) return;
    throw PictureError(format.name + " image is too large: " + std::to_string(size.width()) +
                       " x " + std::to_string(size.height()) + " pixels take " +
                       std::to_string(megabytes) + " MB, more than the " +
                       std::to_string(QImageReader::allocationLimit()) + " MB a picture may take");
}

QImage readQtFormat(const std::string& bytes, const PictureFormat& format) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (format.qtFormat == "bmp") {
        const std::optional<std::int64_t> missingPadding = missingBitmapPadding(bytes);
        if (!missingPadding) return {};
        if (*missingPadding > 0) data.append(static_cast<qsizetype>(*missingPadding), '\0');
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.qtFormat);
    // Left on, the reader would load every plugin to ask whether it also reads this format.
    if (isBuiltInQtFormat(format.qtFormat)) reader.setAutoDetectImageFormat(false);
    throwIfTooLarge(reader.size(), format);
    return reader.read();
}

std::unique_ptr<Picture::Decoded> decode(const std::string& bytes, const PictureFormat& format) {
    auto decoded = std::make_unique<Picture::Decoded>();
    switch (format.decoder) {
        case Decoder::Qt:
            decoded->image = readQtFormat(bytes, format);
            decoded->hasAlpha = decoded->image.hasAlphaChannel();
            break;
        case Decoder::FfmpegPcx:
            decoded->image = decodeFfmpegPicture(bytes, FfmpegPictureCodec::Pcx).image;
            decoded->hasAlpha = false;  // PCX has no transparency; palettes come out opaque
            break;
        case Decoder::FfmpegTarga: {
            FfmpegPicture targa = decodeFfmpegPicture(bytes, FfmpegPictureCodec::Targa);
            decoded->image = std::move(targa.image);
            decoded->hasAlpha = targa.decodedWithAlpha && targaDeclaresAlpha(bytes);
            break;
        }
    }
    if (decoded->image.isNull()) throw damaged(format);
    decoded->image = std::move(decoded->image)
                         .convertToFormat(decoded->hasAlpha ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    return decoded;
}

QImage keyOutBottomLeftColour(const QImage& opaque) {
    QImage keyed = opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = opaque.pixel(0, opaque.height() - 1) | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        std::replace(row, row + keyed.width(), key, QRgb{0});
    }
    return keyed;
}

// The picture in the file, decoded. A plain bitmap is read straight into the picture.
std::unique_ptr<Picture::Decoded> readAndDecode(const std::string& enginePath,
                                                const PictureFormat& format) {
    if (format.qtFormat == "bmp") {
        if (std::optional<QImage> plain = readPlainBitmapFile(enginePath)) {
            auto decoded = std::make_unique<Picture::Decoded>();
            decoded->image = std::move(*plain);
            return decoded;
        }
    }
    const std::optional<std::string> bytes = readWholeFile(enginePath);
    if (!bytes) throw MissingPictureFile(enginePath);
    return decode(*bytes, format);
}

// The format of a picture file by its extension, or PictureError.
PictureFormat FormatOf(const std::string& enginePath) {
    const std::string extension = PictureExtension(enginePath);
    const std::optional<PictureFormat> format = formatOfExtension(extension);
    if (!format) throw UnknownPictureExtension(extension);
    return *format;
}

}  // namespace

Picture::Picture(std::string enginePath, std::unique_ptr<Decoded> decoded)
    : path_(std::move(enginePath)), decoded_(std::move(decoded)) {}

Picture::~Picture() = default;

Size Picture::size() const {
    return {decoded_->image.width(), decoded_->image.height()};
}

bool Picture::hasAlpha() const {
    return decoded_->hasAlpha;
}

bool Picture::hasTransparentPixels() const {
    const QImage& image = decoded_->image;
    if (!decoded_->hasAlpha) return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) < 255) return true;
    }
    return false;
}

const QImage& pictureImage(const Picture& picture, bool transparent) {
    Picture::Decoded& decoded = picture.decoded();
    if (!transparent || decoded.hasAlpha) return decoded.image;
    std::call_once(decoded.keyedMade,
                   [&decoded] { decoded.keyed = keyOutBottomLeftColour(decoded.image); });
    return decoded.keyed;
}

void WritePictureAsPng(const std::string& enginePath, const std::string& target) {
    const std::shared_ptr<const Picture> picture = DecodePictureFile(enginePath);
    if (!picture->decoded().image.save(QString::fromStdString(target), "PNG"))
        throw InOutError("Cannot write " + utf8ToCp1251(target));
}

void CheckPictureExtension(const std::string& enginePath) {
    FormatOf(enginePath);
}

std::shared_ptr<const Picture> DecodePictureFile(const std::string& enginePath) {
    return std::make_shared<const Picture>(enginePath,
                                           readAndDecode(enginePath, FormatOf(enginePath)));
}

}  // namespace velmora
