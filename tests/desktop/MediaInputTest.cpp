// Where a WAV file's sound data ends, found from its chunk headers: the demuxer is shown the file
// only up to there.
#include <gtest/gtest.h>

#include <string>

#include "desktop/MediaInput.h"

namespace velmora {
namespace {

// Builds one RIFF chunk: the four-character id, the declared size as four little-endian bytes,
// then `bytes` filler bytes. The declared size and the real body length are separate, so a case
// can declare a size its body does not match. For example, chunk("data", 100, 100) is 8 + 100 =
// 108 bytes.
std::string chunk(const std::string& id, std::uint32_t size, std::size_t bytes) {
    std::string header = id;
    for (int i = 0; i < 4; ++i) header += static_cast<char>((size >> (8 * i)) & 0xFF);
    return header + std::string(bytes, 'x');
}

// The reader returns an empty string for reads at or past the end of the file, and substr shortens
// a read that crosses the end. WaveDataEnd therefore sees a file that ends exactly where the
// string ends.
long long dataEndOf(const std::string& file) {
    return WaveDataEnd([&](long long offset, int count) {
        return offset >= static_cast<long long>(file.size())
                   ? std::string()
                   : file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    });
}

TEST(WaveDataEnd, IsTheEndOfTheDataChunk) {
    const std::string riff = chunk("RIFF", 0, 0) + "WAVE";
    struct Case {
        const char* what;
        std::string file;
        long long end;
    };
    // Each expected end adds 12 for "RIFF", its size and "WAVE", then 8 plus the body for each
    // chunk. The LIST chunk declares 5 bytes but carries 6, the padded length. A data size of 0 or
    // 0xFFFFFFFF, a missing data chunk, or a form other than WAVE gives -1.
    const std::vector<Case> cases = {
        {"format and data", riff + chunk("fmt ", 16, 16) + chunk("data", 100, 100), 12 + 24 + 108},
        {"zeros after the data",
         riff + chunk("fmt ", 16, 16) + chunk("data", 4, 4) + std::string(64, '\0'), 12 + 24 + 12},
        {"an odd chunk before the data is padded", riff + chunk("LIST", 5, 6) + chunk("data", 2, 2),
         12 + 14 + 10},
        {"data of streamed size 0", riff + chunk("data", 0, 8), -1},
        {"data of streamed size 0xFFFFFFFF", riff + chunk("data", 0xFFFFFFFFu, 8), -1},
        {"no data chunk", riff + chunk("fmt ", 16, 16), -1},
        {"zeros where the chunks should be", riff + std::string(4096, '\0'), -1},
        {"no WAVE file", chunk("RIFF", 0, 0) + "AVI " + chunk("data", 4, 4), -1},
        {"a few bytes", "RIF", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(dataEndOf(c.file), c.end) << c.what;
}

}  // namespace
}  // namespace velmora
