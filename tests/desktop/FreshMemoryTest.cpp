#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "desktop/FreshMemory.h"

namespace velmora {
namespace {

struct ImageSize {
    const char* label;
    int width;
    int height;
};

void PrintTo(const ImageSize& row, std::ostream* out) {
    *out << row.label;
}

class PicturesToFill : public ::testing::TestWithParam<ImageSize> {};

// Whatever memory the pixels lie in, the picture behaves as any other: it keeps what is written,
// a copy changed on its own leaves the first as it was, and the last copy frees the memory (the
// sanitizers' build checks that).
TEST_P(PicturesToFill, HoldWhatIsWrittenAndCopyAsAnyPicture) {
    const ImageSize& row = GetParam();
    QImage image = ImageToFill(row.width, row.height, QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(row.width, row.height));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.bytesPerLine(), row.width * 4);
    for (int y = 0; y < row.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < row.width; ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }

    QImage copy = image;
    copy.setPixel(0, 0, qRgb(1, 2, 3));

    const int lastX = row.width - 1;
    const int lastY = row.height - 1;
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(lastX, lastY), qRgb(lastX & 0xFF, lastY & 0xFF, (lastX ^ lastY) & 0xFF));
    EXPECT_EQ(copy.pixel(lastX, lastY), image.pixel(lastX, lastY));
}

INSTANTIATE_TEST_SUITE_P(
    SmallAndBig, PicturesToFill,
    ::testing::Values(ImageSize{"a button, from the heap", 40, 30},
                      ImageSize{"just below a huge page", 1023, 512},
                      ImageSize{"exactly a huge page", 1024, 512},
                      ImageSize{"a full screen background", 1280, 1024},
                      ImageSize{"odd sizes", 1283, 1021}));

TEST(PictureToFill, ASizeWithoutPixelsIsANullPicture) {
    EXPECT_TRUE(ImageToFill(0, 1024, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(ImageToFill(1024, -1, QImage::Format_RGB32).isNull());
}

// Preparing memory for writing never changes what it holds, wherever the range starts and ends.
TEST(PrepareForWriting, KeepsWhatTheMemoryHolds) {
    std::vector<std::uint8_t> memory(3 * 1024 * 1024 + 123);
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 7);

    PrepareForWriting(memory.data() + 1001, memory.size() - 2002);
    PrepareForWriting(memory.data(), memory.size());

    for (std::size_t i = 0; i < memory.size(); ++i)
        ASSERT_EQ(memory[i], static_cast<std::uint8_t>(i * 7)) << "at byte " << i;
}

}  // namespace
}  // namespace velmora
