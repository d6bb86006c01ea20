// The memory the window keeps its controls in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ControlArena.h"

namespace velmora {
namespace {

bool aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// Blocks of every size a control may have, and larger than a chunk, are aligned, writable and
// apart: each keeps what was written into it while the others are written.
TEST(ControlArena, BlocksAreAlignedAndApart) {
    ControlArena arena;
    struct Block {
        unsigned char* memory;
        std::size_t size;
    };
    std::vector<Block> blocks;
    for (std::size_t size : {1, 15, 16, 17, 48, 64, 80, 200, 4096, 70000, 3000000}) {
        for (int k = 0; k < 3; ++k) {
            auto* memory = static_cast<unsigned char*>(arena.allocate(size));
            ASSERT_TRUE(aligned(memory)) << size;
            std::memset(memory, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({memory, size});
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t at = 0; at < blocks[i].size; at += 997)
            ASSERT_EQ(blocks[i].memory[at], i & 0xff) << "block " << i << " of " << blocks[i].size;
}

// A freed block goes to the next block of its size, not to one of another size.
TEST(ControlArena, AFreedBlockIsTakenByTheNextOfItsSize) {
    ControlArena arena;
    void* first = arena.allocate(80);
    void* second = arena.allocate(80);
    arena.deallocate(first, 80);
    arena.deallocate(second, 80);
    void* larger = arena.allocate(200);
    EXPECT_NE(larger, first);
    EXPECT_NE(larger, second);
    EXPECT_EQ(arena.allocate(72), second) << "72 and 80 bytes round up to the same size";
    EXPECT_EQ(arena.allocate(80), first);
    EXPECT_NE(arena.allocate(80), first);
}

// Millions of tiles: the chunks grow past the largest size and every block stays apart.
TEST(ControlArena, MillionsOfBlocksFollowOneAnother) {
    ControlArena arena;
    constexpr std::size_t count = 2'000'000, size = 64;
    std::vector<std::uintptr_t> addresses(count);
    for (std::size_t i = 0; i < count; ++i) {
        void* block = arena.allocate(size);
        *static_cast<std::size_t*>(block) = i;
        addresses[i] = reinterpret_cast<std::uintptr_t>(block);
    }
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(*reinterpret_cast<const std::size_t*>(addresses[i]), i);
}

}  // namespace
}  // namespace velmora
