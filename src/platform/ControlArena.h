#pragma once
// Memory for the controls of one window. Blocks are cut one after the other from large chunks;
// a freed block waits for the next control of its size; everything goes back to the system
// when the arena goes. A scene of millions of tiles then costs a few instructions a control,
// and the large chunks are offered huge pages, so touching them first costs a few hundred page
// faults instead of tens of thousands.
#include <cstddef>
#include <vector>

namespace velmora {

class ControlArena {
  public:
    ControlArena() = default;
    ~ControlArena();
    ControlArena(const ControlArena&) = delete;
    ControlArena& operator=(const ControlArena&) = delete;

    // A block of at least size bytes, aligned for any control. Throws std::bad_alloc.
    void* allocate(std::size_t size);
    // Takes back a block allocate(size) gave, for the next block of that size.
    void deallocate(void* block, std::size_t size);

  private:
    struct Chunk {
        void* memory;
        std::size_t size;
    };
    struct FreeBlock {
        FreeBlock* next;
    };

    void addChunk(std::size_t atLeast);

    std::vector<Chunk> chunks_;
    std::byte* next_ = nullptr;  // the free rest of the newest chunk
    std::byte* end_ = nullptr;
    std::vector<FreeBlock*> freeBySize_;  // by size in units of the alignment
};

}  // namespace velmora
