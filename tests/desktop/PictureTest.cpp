/*
 * Exercises PictureLoader end to end: each test writes a picture file into a temporary folder,
 * loads it by path, and checks the decoded QImage that pictureImage returns. Files come from Qt's
 * own writers through qtBytes, or from the byte-level encoders here for PCX, TGA, GIF and plain
 * 24-bit bitmaps. All of them are built from small sample pictures whose known corner colours
 * reveal flips, offsets and lost transparency. Parameterised suites pair a file name, whose
 * extension picks the decoder, with an encoder and expectations, and PrintTo overloads give each
 * case a readable name. Further groups cover error messages, keyed versus file alpha, and the
 * loader's cache of shared pictures.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/PictureQt.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

// Colours in QRgb form with alpha in the top byte, so an opaque pixel read back from an RGB32
// image compares equal to them directly.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;

// ---- Picture files written byte by byte, for the formats Qt cannot write ----

void putLittleEndian32(std::string& out, std::int32_t value) {
    // Lowest byte first; the cast to unsigned keeps negative values well defined: -21 becomes
    // 0xFFFFFFEB and goes out as EB FF FF FF, the form a top-down bitmap's height takes.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
}

// Two bytes, lowest first: 300 goes out as 2C 01.
void putLittleEndian16(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Appends a run of `count` equal bytes in PCX's run-length form.
void putPcxRun(std::string& out, unsigned char value, int count) {
    // A count byte holds at most 63 in its low six bits, so a longer run is split: 70 bytes of 5
    // become 0xC0|63 = 0xFF then 5, and 0xC0|7 = 0xC7 then 5.
    while (count > 0) {
        const int length = std::min(count, 63);
        // A single byte is written bare unless its own top two bits are set, since a bare 0xC5
        // would be read as a count; such a byte gets the prefix 0xC1.
        if (length > 1 || value >= 0xC0) out += static_cast<char>(0xC0 | length);
        out += static_cast<char>(value);
        count -= length;
    }
}

void putPcxLine(std::string& out, const std::vector<unsigned char>& line) {
    // Splits the line into maximal runs of equal bytes: {7, 7, 7, 2} goes out as a run of three 7s
    // and then a single 2.
    for (std::size_t i = 0; i < line.size();) {
        std::size_t end = i;
        while (end < line.size() && line[end] == line[i]) ++end;
        putPcxRun(out, line[i], static_cast<int>(end - i));
        i = end;
    }
}

// TrueColour writes three planes a line; Palette writes one plane of indexes and then the palette
// after all lines.
enum class PcxKind { TrueColour, Palette };

// Version 5 PCX, run-length encoded: three colour planes, or one plane of palette indexes
// with the 256-colour palette after the pixels.
std::string pcxBytes(const QImage& image, PcxKind kind) {
    // A width of 37 gives 38 bytes a plane line; the extra byte stays zero in every plane.
    const int bytesPerLine = (image.width() + 1) / 2 * 2;  // always even
    // The header's first four bytes; the fields after them give the window from 0, 0 to width - 1,
    // height - 1 and a resolution of 72 both ways.
    std::string out = {10, 5, 1, 8};
    putLittleEndian16(out, 0);
    putLittleEndian16(out, 0);
    putLittleEndian16(out, image.width() - 1);
    putLittleEndian16(out, image.height() - 1);
    putLittleEndian16(out, 72);
    putLittleEndian16(out, 72);
    out.append(48, '\0');  // the 16-colour palette, unused
    out += '\0';
    // Number of colour planes: 3 for red, green and blue, or 1 for palette indexes.
    out += static_cast<char>(kind == PcxKind::TrueColour ? 3 : 1);
    putLittleEndian16(out, bytesPerLine);
    putLittleEndian16(out, 1);
    // Zero-fills the rest, so the pixel data starts at byte 128, where the fixed-size header ends.
    out.append(128 - out.size(), '\0');

    // Colours in order of first appearance; a colour's position is its index, so the first colour
    // met, at the top left, gets index 0.
    std::vector<QRgb> palette;
    for (int y = 0; y < image.height(); ++y) {
        if (kind == PcxKind::TrueColour) {
            // Shifts of 16, 8 and 0 pick red, green and blue in that order, and each plane is
            // encoded as a line of its own.
            for (int shift : {16, 8, 0}) {
                std::vector<unsigned char> plane(bytesPerLine, 0);
                for (int x = 0; x < image.width(); ++x)
                    plane[x] = (image.pixel(x, y) >> shift) & 0xFF;
                putPcxLine(out, plane);
            }
            continue;
        }
        std::vector<unsigned char> indexes(bytesPerLine, 0);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            auto found = std::find(palette.begin(), palette.end(), colour);
            // A colour not yet seen is appended, so with cornerPattern red becomes index 0 and
            // blue index 1.
            if (found == palette.end()) found = palette.insert(palette.end(), colour);
            indexes[x] = static_cast<unsigned char>(found - palette.begin());
        }
        putPcxLine(out, indexes);
    }
    if (kind == PcxKind::Palette) {
        // The marker byte that precedes the palette; padding the list to 256 zero entries makes
        // the palette exactly 768 bytes of red, green, blue.
        out += '\x0C';
        palette.resize(256, 0);
        for (QRgb colour : palette) {
            out += static_cast<char>(qRed(colour));
            out += static_cast<char>(qGreen(colour));
            out += static_cast<char>(qBlue(colour));
        }
    }
    return out;
}

// Uncompressed24 stores pixels as they are; the Rle kinds go through putTgaPackets with 3 or 4
// bytes a pixel.
enum class TgaKind { Uncompressed24, Rle24, Rle32WithAlpha, Rle32WithoutAlphaBits };

// Bytes a pixel and whether the fourth byte carries alpha; putTgaPixel and the header's descriptor
// byte both read it.
struct TgaPixelLayout {
    int bitsPerPixel = 24;
    bool alphaBits = false;  // without them, the fourth byte is written as zero padding
};

// Pixel bytes in blue, green, red order, then for 32 bits either the alpha or a zero byte.
void putTgaPixel(std::string& out, QRgb colour, TgaPixelLayout layout) {
    out += static_cast<char>(qBlue(colour));
    out += static_cast<char>(qGreen(colour));
    out += static_cast<char>(qRed(colour));
    if (layout.bitsPerPixel == 32) out += static_cast<char>(layout.alphaBits ? qAlpha(colour) : 0);
}

// Run-length packets: a run of equal pixels becomes one repeated pixel, other pixels go out
// in raw packets; at most 128 pixels a packet.
void putTgaPackets(std::string& out, const std::vector<QRgb>& pixels, TgaPixelLayout layout) {
    for (std::size_t i = 0; i < pixels.size();) {
        // Counts how many pixels from i on equal pixels[i], stopping at 128, the largest count a
        // packet header holds.
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            // The high bit marks a run packet and the low seven bits hold count - 1: a run of 128
            // gives 0xFF.
            out += static_cast<char>(0x80 | (run - 1));
            putTgaPixel(out, pixels[i], layout);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A raw packet grows while the next pixel differs from the one after it, so two equal
        // neighbours are left to begin a run: A B C C goes out as a raw packet of A, B with header
        // 1, then a run of two Cs with header 0x81.
        while (i + raw < pixels.size() && raw < 128 &&
               (i + raw + 1 >= pixels.size() || pixels[i + raw] != pixels[i + raw + 1]))
            ++raw;
        out += static_cast<char>(raw - 1);
        for (std::size_t k = 0; k < raw; ++k) putTgaPixel(out, pixels[i + k], layout);
        i += raw;
    }
}

// A true-colour TGA with its rows stored from the bottom up, the format's usual order.
std::string tgaBytes(const QImage& image, TgaKind kind) {
    const bool rle = kind != TgaKind::Uncompressed24;
    const TgaPixelLayout layout{
        kind == TgaKind::Rle32WithAlpha || kind == TgaKind::Rle32WithoutAlphaBits ? 32 : 24,
        kind == TgaKind::Rle32WithAlpha};
    // Zero-length image ID, no colour map, then image type 10 for run-length true colour or 2 for
    // uncompressed.
    std::string out = {0, 0, static_cast<char>(rle ? 10 : 2)};
    out.append(9, '\0');  // colour map and origin
    putLittleEndian16(out, image.width());
    putLittleEndian16(out, image.height());
    out += static_cast<char>(layout.bitsPerPixel);
    // The descriptor byte holds the number of alpha bits, 8 or 0; its origin bit stays clear,
    // which marks rows as stored bottom first.
    out += static_cast<char>(layout.alphaBits ? 8 : 0);
    std::vector<QRgb> pixels;
    // Rows go from the last to the first to match that origin, so the red top-left corner lands
    // near the end of the data.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
    }
    // Packets run across row ends because pixels is one flat list: 300 blue pixels in a row go out
    // as packets of at most 128.
    if (rle) {
        putTgaPackets(out, pixels, layout);
    } else {
        for (QRgb colour : pixels) putTgaPixel(out, colour, layout);
    }
    return out;
}

// Bits of LZW codes, least significant first, in sub-blocks of at most 255 bytes.
class GifCodeWriter {
  public:
    // codeWidth is the number of bits every code takes; it never changes after construction.
    explicit GifCodeWriter(int codeWidth) : codeWidth_(codeWidth) {}
    void put(int code) {
        for (int bit = 0; bit < codeWidth_; ++bit) {
            // Packs bits from the least significant up into the current byte: with width 3, put(4)
            // then put(1) sets bits 2 and 3, giving 0x0C.
            if ((code >> bit) & 1) current_ |= static_cast<unsigned char>(1 << used_);
            // A full byte moves to bytes_ at once, so current_ never holds more than seven pending
            // bits between calls.
            if (++used_ == 8) flushByte();
        }
    }
    // Call once, after the last put: it pads the last partial byte with zero bits and cuts the
    // codes into sub-blocks.
    std::string finish() {
        if (used_ > 0) flushByte();
        std::string out;
        // Each sub-block is prefixed by its length: 600 bytes become blocks of 255, 255 and 90.
        for (std::size_t i = 0; i < bytes_.size(); i += 255) {
            const std::string block = bytes_.substr(i, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        // The zero-length block ends the image data.
        return out + '\0';
    }

  private:
    void flushByte() {
        bytes_ += static_cast<char>(current_);
        current_ = 0;
        used_ = 0;
    }
    int codeWidth_;
    std::string bytes_;
    // The byte being filled; used_ counts its filled bits, from 0 to 7 between puts.
    unsigned char current_ = 0;
    int used_ = 0;
};

// A GIF of at most four colours. Every pixel code follows a clear code, so the decoder's
// table never grows and the codes keep their width: large, but valid LZW.
std::string gifBytes(const QImage& image, std::optional<QRgb> transparentColour) {
    // Palette built in order of first appearance, as in pcxBytes; indexes holds each pixel's
    // palette position, row by row.
    std::vector<QRgb> palette;
    std::vector<int> indexes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            auto found = std::find(palette.begin(), palette.end(), colour);
            if (found == palette.end()) found = palette.insert(palette.end(), colour);
            indexes.push_back(static_cast<int>(found - palette.begin()));
        }
    }
    // Padded with opaque black to exactly four entries, the size the header's table field
    // declares.
    palette.resize(4, 0xFF000000);
    std::string out = "GIF89a";
    putLittleEndian16(out, image.width());
    putLittleEndian16(out, image.height());
    // 0x81 sets the global-table flag with a size field of 1, meaning 2^(1+1) = 4 entries;
    // background index and aspect bytes are zero.
    out += {'\x81', 0, 0};  // a global table of 4 colours
    for (QRgb colour : palette)
        out += {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    if (transparentColour) {
        // For withClearPixel's picture the palette is green, red, then the cleared 0x00000000, so
        // the index is 2; the opaque black padding never matches it.
        const auto index =
            std::find(palette.begin(), palette.end(), *transparentColour) - palette.begin();
        // Graphic control extension: introducer, label, block size 4, flags with only the
        // transparency bit, zero delay, the index, and the block terminator.
        out += {'\x21', '\xF9', 4, 1, 0, 0, static_cast<char>(index), 0};
    }
    // Image descriptor: the image covers the whole canvas from 0, 0, and the zero flags byte means
    // no local table and no interlace.
    out += ',';
    putLittleEndian16(out, 0);
    putLittleEndian16(out, 0);
    putLittleEndian16(out, image.width());
    putLittleEndian16(out, image.height());
    out += '\0';
    // With a minimum code size of 2, the clear code is 2^2 = 4 and the end code 5, and codes start
    // 3 bits wide; pixel indexes 0 to 3 fit those bits.
    constexpr int kMinimumCodeSize = 2, kClear = 4, kEnd = 5;
    out += static_cast<char>(kMinimumCodeSize);
    GifCodeWriter codes(kMinimumCodeSize + 1);
    for (int index : indexes) {
        // A clear before every pixel resets the decoder's table, so nothing it could add pushes
        // the width past 3 bits.
        codes.put(kClear);
        codes.put(index);
    }
    codes.put(kEnd);
    // ';' is the GIF trailer after the last block.
    return out + codes.finish() + ';';
}

std::string qtBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // ADD_FAILURE marks the test failed but carries on, so the caller gets whatever bytes were
    // written, possibly none.
    if (!image.save(&buffer, format)) ADD_FAILURE() << "Qt cannot write " << format;
    return bytes.toStdString();
}

// ---- Sample pictures ----

// Blue with a red 16 x 16 square in the top left corner: shows orientation, and survives lossy
// formats because the square fills whole JPEG blocks.
QImage cornerPattern(int width, int height) {
    // RGB32 keeps every pixel opaque, so reads compare directly against the opaque constants.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlue);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) image.setPixel(x, y, kRed);
    }
    return image;
}

// Green in the bottom left corner and along the top edge, red elsewhere: a keyed picture shows
// only the red.
QImage greenKeyPattern(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(kRed);
    // The whole top row turns green and one green pixel sits in the bottom left; the keyed tests
    // take the key from there and expect the top row to vanish with it.
    for (int x = 0; x < width; ++x) image.setPixel(x, 0, kGreen);
    image.setPixel(0, height - 1, kGreen);
    return image;
}

bool closeTo(QRgb actual, QRgb expected) {
    // Checked per channel, inclusive: 0xFFE01010 against kRed differs by 31 in red and 16 in green
    // and blue, and passes.
    constexpr int kLossyTolerance = 40;
    return std::abs(qRed(actual) - qRed(expected)) <= kLossyTolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= kLossyTolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= kLossyTolerance &&
           std::abs(qAlpha(actual) - qAlpha(expected)) <= kLossyTolerance;
}

// Base 16 without zero padding, e.g. ffff0000, printed after a failed pixel check.
std::string hex(QRgb colour) {
    return QString::number(colour, 16).toStdString();
}

// Only PictureError is caught; any other exception leaves the test. The fixed text on success lets
// EXPECT_EQ show that no error came.
std::string messageOfLoading(PictureLoader& loader, const std::string& path) {
    try {
        loader.load(path);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(no error)";
}

// ---- Natural size and decoding of every format ----

struct FormatCase {
    // Name written in the temporary folder; its extension picks the decoder.
    const char* fileName;
    std::function<std::string(const QImage&)> encode;
    int width;
    int height;
    // Whether the loaded picture must report alpha of its own; only the icon case sets it.
    bool ownAlpha = false;
};

// gtest calls it to print the case by its file name instead of dumping the struct's bytes.
void PrintTo(const FormatCase& row, std::ostream* out) {
    *out << row.fileName;
}

class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

// A red corner anywhere but the top left means rows or columns came out mirrored; the blue corners
// show the picture was not cropped or shifted.
TEST_P(PictureFormats, DecodesAtNaturalSizeTheRightWayUp) {
    const FormatCase& row = GetParam();
    TempDir dir;
    dir.write(row.fileName, row.encode(cornerPattern(row.width, row.height)));
    PictureLoader loader;

    const auto picture = loader.load(dir.file(row.fileName));

    EXPECT_EQ(picture->size(), (Size{row.width, row.height}));
    EXPECT_EQ(picture->hasAlpha(), row.ownAlpha);
    EXPECT_EQ(picture->path(), dir.file(row.fileName));
    // False asks for the image without keying, so the corner colours are the file's own.
    const QImage& image = pictureImage(*picture, false);
    // For 37 x 21 this gives right 36 and bottom 20.
    const int right = row.width - 1, bottom = row.height - 1;
    EXPECT_TRUE(closeTo(image.pixel(0, 0), kRed)) << hex(image.pixel(0, 0));
    EXPECT_TRUE(closeTo(image.pixel(right, 0), kBlue)) << hex(image.pixel(right, 0));
    EXPECT_TRUE(closeTo(image.pixel(0, bottom), kBlue)) << hex(image.pixel(0, bottom));
    EXPECT_TRUE(closeTo(image.pixel(right, bottom), kBlue)) << hex(image.pixel(right, bottom));
}

// Adapters that give every FormatCase one function of the image, whatever encoder and option it
// uses.
auto withQt(const char* format) {
    return [format](const QImage& image) { return qtBytes(image, format); };
}
auto asPcx(PcxKind kind) {
    return [kind](const QImage& image) { return pcxBytes(image, kind); };
}
auto asTga(TgaKind kind) {
    return [kind](const QImage& image) { return tgaBytes(image, kind); };
}
// Some writers leave out the padding after a bitmap's last row.
std::string asBitmapWithoutLastPadding(const QImage& image) {
    std::string bytes = qtBytes(image, "bmp");
    // Drops the file's last byte; when rows hold three bytes a pixel, 37 pixels take 111 bytes
    // padded to 112, so that byte is the last row's padding.
    bytes.pop_back();
    return bytes;
}
std::string asIndexedBitmap(const QImage& image) {
    // Indexed8 turns the picture into palette indexes before Qt writes it, giving a bitmap with a
    // colour table.
    return qtBytes(image.convertToFormat(QImage::Format_Indexed8), "bmp");
}
std::string asGif(const QImage& image) {
    return gifBytes(image, std::nullopt);
}

// Each case both names the file and sets its size; odd widths exercise row padding and the
// 300-wide TGA needs several packets a row.
INSTANTIATE_TEST_SUITE_P(
    EveryKindAGameFolderHolds, PictureFormats,
    ::testing::Values(
        FormatCase{"odd.bmp", withQt("bmp"), 37, 21},  // rows padded to 4 bytes
        FormatCase{"capitals.BMP", withQt("bmp"), 32, 40},
        FormatCase{"unpadded.bmp", asBitmapWithoutLastPadding, 37, 21},
        FormatCase{"palette.bmp", asIndexedBitmap, 19, 17},
        FormatCase{"photo.jpg", withQt("jpeg"), 48, 32},
        FormatCase{"photo.Jpeg", withQt("jpeg"), 32, 48},
        FormatCase{"plain.png", withQt("png"), 35, 17},
        FormatCase{"portable.ppm", withQt("ppm"), 23, 17},
        FormatCase{"drawn.xpm", withQt("xpm"), 18, 30},
        FormatCase{"few-colours.gif", asGif, 33, 18},
        FormatCase{"scan.tif", withQt("tiff"), 40, 20},
        FormatCase{"web.webp", withQt("webp"), 48, 32},
        FormatCase{"icon.ico", withQt("ico"), 32, 32, true},           // icons carry a mask
        FormatCase{"planes.pcx", asPcx(PcxKind::TrueColour), 37, 19},  // odd width: padded lines
        FormatCase{"indexed.PCX", asPcx(PcxKind::Palette), 20, 30},
        FormatCase{"packed.tga", asTga(TgaKind::Rle24), 300, 20},  // runs longer than a packet
        FormatCase{"raw.tga", asTga(TgaKind::Uncompressed24), 21, 33},
        FormatCase{"padding.tga", asTga(TgaKind::Rle32WithoutAlphaBits), 17, 17}));

// ---- 24-bit bitmaps without compression: the pixels Qt's own reader gives ----

struct PlainBitmapCase {
    const char* label;
    int width;
    int height;
    // Stores a negative height, so rows run top first.
    bool topDown = false;
    int gap = 0;  // bytes between the headers and the pixels
    // Drops the final row's padding bytes from the file.
    bool lastPaddingLeftOut = false;
};

void PrintTo(const PlainBitmapCase& row, std::ostream* out) {
    *out << row.label;
}

// Bytes a 24-bit row takes, rounded up to a multiple of 4: width 37 gives 111 bytes stored in 112,
// width 1 gives 3 stored in 4.
int bitmapStride(int width) {
    return (width * 3 + 3) / 4 * 4;
}

// A bitmap of varied pixels, written byte by byte as the file format has it.
std::string plainBitmap(const PlainBitmapCase& row) {
    const int stride = bitmapStride(row.width);
    // 54 is the 14-byte file header plus the 40-byte info header; the gap pushes the pixels
    // further, and the offset field written next tells a reader where they start.
    const int pixelsStart = 54 + row.gap;
    std::string out = "BM";
    // File size field: headers, gap and every padded row.
    putLittleEndian32(out, pixelsStart + stride * row.height);
    putLittleEndian32(out, 0);
    putLittleEndian32(out, pixelsStart);
    // Info header size 40, width, then the height, negated for top-down rows.
    for (const std::int32_t field : {40, row.width, row.topDown ? -row.height : row.height})
        putLittleEndian32(out, field);
    putLittleEndian16(out, 1);   // planes
    putLittleEndian16(out, 24);  // bits a pixel
    // No compression, the pixel data size, then pixels per metre across and down; the two differ,
    // so reading one for the other fails the resolution checks.
    for (const std::int32_t field : {0, stride * row.height, 2835, 3780, 0, 0})
        putLittleEndian32(out, field);
    out.append(static_cast<std::size_t>(row.gap), '\x5A');
    for (int y = 0; y < row.height; ++y) {
        // Every byte gets a value from x and y, e.g. x = 1, y = 1 gives 138, so a pixel read from
        // the wrong place or row shows up.
        for (int x = 0; x < row.width * 3; ++x) out += static_cast<char>((x * 37 + y * 101) & 0xFF);
        out.append(static_cast<std::size_t>(stride - row.width * 3), '\0');
    }
    // Cuts the padding of the row written last, the bottom row unless topDown; for width 5, 15
    // bytes padded to 16, one byte goes.
    if (row.lastPaddingLeftOut) out.resize(out.size() - (stride - row.width * 3));
    return out;
}

class PlainBitmaps : public ::testing::TestWithParam<PlainBitmapCase> {};

TEST_P(PlainBitmaps, DecodeToThePixelsOfQtsReader) {
    const PlainBitmapCase& row = GetParam();
    const std::string bytes = plainBitmap(row);
    TempDir dir;
    dir.write("plain.bmp", bytes);
    PictureLoader loader;

    const auto picture = loader.load(dir.file("plain.bmp"));
    const QImage& decoded = pictureImage(*picture, false);

    QByteArray whole = QByteArray::fromStdString(bytes);
    // The padding is put back first, so Qt's reader gets a complete file: for width 5, one zero
    // byte.
    if (row.lastPaddingLeftOut) whole.append(bitmapStride(row.width) - row.width * 3, '\0');
    const QImage expected = QImage::fromData(whole, "BMP");
    ASSERT_FALSE(expected.isNull());
    // The decoded picture must equal Qt's result, converted to RGB32, pixel for pixel.
    EXPECT_TRUE(decoded == expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
}

INSTANTIATE_TEST_SUITE_P(
    EveryRowPadding, PlainBitmaps,
    ::testing::Values(PlainBitmapCase{"one pixel", 1, 1}, PlainBitmapCase{"two wide", 2, 3},
                      PlainBitmapCase{"three wide", 3, 2}, PlainBitmapCase{"four wide", 4, 5},
                      PlainBitmapCase{"odd", 37, 21}, PlainBitmapCase{"top down", 37, 21, true},
                      PlainBitmapCase{"gap before the pixels", 5, 4, false, 12},
                      PlainBitmapCase{"last padding left out", 5, 4, false, 0, true},
                      PlainBitmapCase{"top down, last padding left out", 6, 3, true, 0, true},
                      // Read some rows at a time: rows across several reads, and rows wider
                      // than one read.
                      PlainBitmapCase{"many reads", 701, 97, false, 0, true},
                      PlainBitmapCase{"many reads, top down", 701, 97, true, 7},
                      PlainBitmapCase{"rows wider than a read", 23000, 3, false, 0, true},
                      // Pixels in memory of their own, as a big background's are.
                      PlainBitmapCase{"full screen", 1280, 1024},
                      PlainBitmapCase{"full screen, top down", 1283, 1024, true, 0, true}));

// The smallest possible picture still loads and keeps its size.
TEST(PictureLoading, OnePixelPicture) {
    TempDir dir;
    dir.writePicture("dot.bmp", 1, 1, colors::White);
    PictureLoader loader;
    EXPECT_EQ(loader.load(dir.file("dot.bmp"))->size(), (Size{1, 1}));
}

// ---- Errors ----

struct ErrorCase {
    const char* fileName;
    std::string contents;  // empty: no file is written
    // The exact what() text expected.
    const char* message;
};

void PrintTo(const ErrorCase& row, std::ostream* out) {
    *out << row.fileName;
}

class PictureErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PictureErrors, RaisesPictureErrorWithMessage) {
    const ErrorCase& row = GetParam();
    TempDir dir;
    // With empty contents the file stays absent, so the missing-file message comes unless the
    // extension is rejected first.
    if (!row.contents.empty()) dir.write(row.fileName, row.contents);
    PictureLoader loader;
    EXPECT_EQ(messageOfLoading(loader, dir.file(row.fileName)), row.message);
}

std::string cutOffBitmap() {
    const std::string whole = qtBytes(cornerPattern(32, 32), "bmp");
    // Drops the last 200 bytes, so the pixel data ends before the size the headers declare.
    return whole.substr(0, whole.size() - 200);
}

// Text no decoder accepts, stored under each extension.
const std::string kGarbage = "this is no picture at all, just some text";

INSTANTIATE_TEST_SUITE_P(
    UnknownOrDamaged, PictureErrors,
    ::testing::Values(
        // The extension is judged before the file is looked for.
        ErrorCase{"cat.xyz", "", "Unknown picture file extension (.xyz)"},
        ErrorCase{"cat.XyZ", kGarbage, "Unknown picture file extension (.XyZ)"},
        ErrorCase{"readme.txt", kGarbage, "Unknown picture file extension (.txt)"},
        // Without an extension the message keeps its dot.
        ErrorCase{"noextension", kGarbage, "Unknown picture file extension (.)"},
        ErrorCase{"dir.v2/noextension", kGarbage, "Unknown picture file extension (.)"},
        ErrorCase{"trailing-dot.", kGarbage, "Unknown picture file extension (.)"},
        ErrorCase{"vector.svg", kGarbage, "Unknown picture file extension (.svg)"},
        ErrorCase{"broken.bmp", kGarbage, "Bitmap image is not valid"},
        ErrorCase{"BROKEN.BMP", kGarbage, "Bitmap image is not valid"},
        ErrorCase{"cut.bmp", cutOffBitmap(), "Bitmap image is not valid"},
        ErrorCase{"broken.png", kGarbage, "PNG image is not valid"},
        ErrorCase{"broken.jpg", kGarbage, "JPEG image is not valid"},
        ErrorCase{"broken.gif", kGarbage, "GIF image is not valid"},
        ErrorCase{"broken.pcx", kGarbage, "PCX image is not valid"},
        ErrorCase{"broken.tga", kGarbage, "TGA image is not valid"},
        // A picture in another format than its extension says is judged by the extension.
        ErrorCase{"really-a-png.bmp", qtBytes(cornerPattern(20, 20), "png"),
                  "Bitmap image is not valid"},
        ErrorCase{"really-a-jpeg.png", qtBytes(cornerPattern(20, 20), "jpeg"),
                  "PNG image is not valid"},
        ErrorCase{"really-a-bmp.ppm", qtBytes(cornerPattern(20, 20), "bmp"),
                  "PPM image is not valid"}));

// A well-formed plain bitmap of the given size, written straight to the file: its pixels are
// never held in memory.
void writeBlackBitmap(const std::string& path, int width, int height) {
    // In 32-bit unsigned arithmetic, 6000 pixels give 18000 bytes, already a multiple of 4, and
    // 6000 rows 108,000,000 pixel bytes.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(height);
    std::string header;
    // Appends value in `bytes` bytes, lowest first.
    const auto put = [&header](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    header += "BM";
    // File header: total size, reserved zero, pixels at offset 54.
    put(54 + pixels, 4), put(0, 4), put(54, 4);
    // Info header: size 40, width, a positive height so rows run bottom up, one plane, 24 bits a
    // pixel, no compression, pixel data size.
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(24, 2), put(0, 4), put(pixels, 4);
    // 2835 pixels per metre both ways and zero colour counts.
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    std::ofstream out(path, std::ios::binary);
    out << header;
    // One zero row written height times, so the file streams out without building the pixels.
    const std::string row(stride, '\0');
    for (int y = 0; y < height; ++y) out << row;
}

// Qt's reader refuses a picture that needs more memory than its limit; the error says so, not
// that the picture is damaged.
TEST(PictureLoading, APictureTooLargeForTheReaderSaysSo) {
    TempDir dir;
    writeBlackBitmap(dir.file("huge.bmp"), 6000, 6000);
    PictureLoader loader;
    // The expected 138 matches 6000 x 6000 x 4 bytes, 144,000,000, over 1,048,576, which is 137.3
    // rounded up; the limit comes from Qt, so the text follows its setting.
    EXPECT_EQ(messageOfLoading(loader, dir.file("huge.bmp")),
              "Bitmap image is too large: 6000 x 6000 pixels take 138 MB, more than the " +
                  std::to_string(QImageReader::allocationLimit()) + " MB a picture may take");
}

TEST(PictureLoading, MissingFileIsAPictureErrorNamingThePath) {
    TempDir dir;
    PictureLoader loader;
    // The message names the full path as given to load.
    EXPECT_EQ(messageOfLoading(loader, dir.file("absent.bmp")),
              "Picture file not found: " + dir.file("absent.bmp"));
}

TEST(PictureLoading, PathsInCodePage1251AndWithBackslashes) {
    TempDir dir;
    // The folder and file are created under the UTF-8 form of the names.
    dir.write("\xD0\xB8\xD1\x81/\xD0\xBA\xD0\xBE\xD1\x82.bmp",
              qtBytes(cornerPattern(20, 20), "bmp"));
    PictureLoader loader;
    // The loader is given the code page 1251 form with a backslash in place of the slash, and must
    // still reach that same file.
    const std::string enginePath =
        dir.path() + "\xE8\xF1\\\xEA\xEE\xF2.bmp";  // Cyrillic "is\kot.bmp"
    EXPECT_EQ(loader.load(enginePath)->size(), (Size{20, 20}));
}

// ---- Transparency ----

struct KeyedCase {
    const char* fileName;
    std::function<std::string(const QImage&)> encode;
};

void PrintTo(const KeyedCase& row, std::ostream* out) {
    *out << row.fileName;
}

class KeyedTransparency : public ::testing::TestWithParam<KeyedCase> {};

// Without file alpha, the keyed image clears every pixel of the bottom left pixel's colour,
// wherever it appears.
TEST_P(KeyedTransparency, BottomLeftColourIsNotDrawn) {
    const KeyedCase& row = GetParam();
    TempDir dir;
    dir.write(row.fileName, row.encode(greenKeyPattern(6, 4)));
    PictureLoader loader;
    const auto picture = loader.load(dir.file(row.fileName));
    // A file with alpha of its own would skip keying, so the test stops if the decoder reports
    // one.
    ASSERT_FALSE(picture->hasAlpha());

    const QImage& keyed = pictureImage(*picture, true);
    // 0 is a fully transparent pixel with no colour left.
    EXPECT_EQ(keyed.pixel(0, 3), 0u) << "the bottom left pixel itself";
    EXPECT_EQ(keyed.pixel(5, 0), 0u) << "the same colour elsewhere";
    EXPECT_EQ(keyed.pixel(3, 2), kRed);

    // The unkeyed image keeps the green.
    const QImage& opaque = pictureImage(*picture, false);
    EXPECT_EQ(opaque.pixel(0, 3), kGreen);
    // Asking twice gives the same object, so the keyed image is made once and kept with the
    // picture.
    EXPECT_EQ(&pictureImage(*picture, true), &keyed) << "the keyed image is made once";
}

// The GIF here has no transparent index, the PCX uses its palette kind and the TGA its 24-bit
// run-length kind, so none carries alpha.
INSTANTIATE_TEST_SUITE_P(PicturesWithoutAlpha, KeyedTransparency,
                         ::testing::Values(KeyedCase{"key.bmp", withQt("bmp")},
                                           KeyedCase{"key.png", withQt("png")},
                                           KeyedCase{"key.gif", asGif},
                                           KeyedCase{"key.pcx", asPcx(PcxKind::Palette)},
                                           KeyedCase{"key.tga", asTga(TgaKind::Rle24)}));

struct AlphaCase {
    const char* fileName;
    // Builds the file's bytes when the case runs.
    std::function<std::string()> bytes;
    QPoint seeThrough;  // a pixel the file makes transparent
};

void PrintTo(const AlphaCase& row, std::ostream* out) {
    *out << row.fileName;
}

class OwnAlpha : public ::testing::TestWithParam<AlphaCase> {};

// In these files the bottom left pixel is green and opaque; their own alpha decides.
TEST_P(OwnAlpha, FileAlphaIsUsedAndNothingIsKeyed) {
    const AlphaCase& row = GetParam();
    TempDir dir;
    dir.write(row.fileName, row.bytes());
    PictureLoader loader;
    const auto picture = loader.load(dir.file(row.fileName));
    ASSERT_TRUE(picture->hasAlpha());

    // Both image kinds must come out alike: the green bottom left stays, the file's clear pixel
    // stays clear, in premultiplied ARGB.
    for (bool transparent : {false, true}) {
        const QImage& image = pictureImage(*picture, transparent);
        EXPECT_EQ(image.pixel(0, 3), kGreen) << "transparent " << transparent;
        EXPECT_EQ(qAlpha(image.pixel(row.seeThrough)), 0) << "transparent " << transparent;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    }
}

QImage withClearPixel(QImage::Format format) {
    QImage image = greenKeyPattern(6, 4, format);
    // Clears the pixel at 3, 2, inside the red area, to alpha 0.
    image.setPixel(3, 2, 0x00000000);
    return image;
}

// The GIF names 0x00000000 as its transparent colour, the palette entry of the cleared pixel; the
// TGA keeps 8 alpha bits.
INSTANTIATE_TEST_SUITE_P(
    PicturesWithAlpha, OwnAlpha,
    ::testing::Values(
        AlphaCase{"alpha.png",
                  [] { return qtBytes(withClearPixel(QImage::Format_ARGB32), "png"); },
                  {3, 2}},
        AlphaCase{"clear.gif",
                  [] { return gifBytes(withClearPixel(QImage::Format_ARGB32), 0x00000000); },
                  {3, 2}},
        AlphaCase{
            "alpha.tga",
            [] { return tgaBytes(withClearPixel(QImage::Format_ARGB32), TgaKind::Rle32WithAlpha); },
            {3, 2}}));

TEST(PictureAlpha, HalfTransparentPngKeepsItsAlpha) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 128));
    TempDir dir;
    dir.write("half.png", qtBytes(image, "png"));
    PictureLoader loader;
    const auto picture = loader.load(dir.file("half.png"));
    const QImage& drawn = pictureImage(*picture, true);
    // Half alpha must survive rather than round to opaque or clear; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(qAlpha(drawn.pixel(0, 1)), 128, 1);
}

// ---- Sharing and the cache ----

TEST(PictureCache, SamePathSharesOneDecodedPicture) {
    TempDir dir;
    dir.writePicture("dot.bmp", 1, 1, colors::White);
    PictureLoader loader;

    const auto first = loader.load(dir.file("dot.bmp"));
    const auto second = loader.load(dir.file("dot.bmp"));

    // Two loads of one path must hand out the same Picture and the same image object.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(&pictureImage(*first, false), &pictureImage(*second, false));
}

TEST(PictureCache, FileChangedOnDiskIsDecodedAnew) {
    TempDir dir;
    dir.writePicture("face.png", 10, 10, colors::White);
    PictureLoader loader;
    const auto before = loader.load(dir.file("face.png"));

    // The loader notices the rewritten file and decodes it again; the Picture still held keeps its
    // old size.
    dir.writePicture("face.png", 20, 15, colors::Black);
    const auto after = loader.load(dir.file("face.png"));

    EXPECT_NE(before.get(), after.get());
    EXPECT_EQ(after->size(), (Size{20, 15}));
    EXPECT_EQ(before->size(), (Size{10, 10})) << "controls showing the old picture keep it";
    // After the change the cache hands out the new picture again.
    EXPECT_EQ(loader.load(dir.file("face.png")).get(), after.get());
}

TEST(PictureCache, PictureIsFreedWhenNoHolderIsLeft) {
    TempDir dir;
    dir.writePicture("dot.bmp", 1, 1, colors::White);
    PictureLoader loader;
    auto picture = loader.load(dir.file("dot.bmp"));
    // weak_ptr observes without owning; it expires only when the loader keeps no strong reference
    // of its own.
    const std::weak_ptr<const Picture> watch = picture;

    picture.reset();

    EXPECT_TRUE(watch.expired());
    // A load after expiry decodes the file again.
    EXPECT_EQ(loader.load(dir.file("dot.bmp"))->size(), (Size{1, 1}));
}

}  // namespace
}  // namespace velmora
