#include "platform/ControlArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace velmora {
namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{64} << 20;

std::size_t roundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// Blocks of one class have the same size, in units of the alignment.
std::size_t sizeClassOf(std::size_t size) {
    return roundUp(std::max<std::size_t>(size, 1), kAlignment) / kAlignment;
}

}  // namespace

ControlArena::~ControlArena() {
    for (const Chunk& chunk : chunks_) munmap(chunk.memory, chunk.size);
}

void* ControlArena::allocate(std::size_t size) {
    const std::size_t sizeClass = sizeClassOf(size);
    if (sizeClass < freeBySize_.size()) {
        if (FreeBlock* reused = freeBySize_[sizeClass]) {
            freeBySize_[sizeClass] = reused->next;
            return reused;
        }
    }
    const std::size_t blockSize = sizeClass * kAlignment;
    if (static_cast<std::size_t>(end_ - next_) < blockSize) addChunk(blockSize);
    void* block = next_;
    next_ += blockSize;
    return block;
}

void ControlArena::deallocate(void* block, std::size_t size) {
    const std::size_t sizeClass = sizeClassOf(size);
    if (freeBySize_.size() <= sizeClass) freeBySize_.resize(sizeClass + 1, nullptr);
    freeBySize_[sizeClass] = new (block) FreeBlock{freeBySize_[sizeClass]};
}

void ControlArena::addChunk(std::size_t atLeast) {
    // Each chunk twice the last: few chunks for millions of controls, little waste for a few.
    std::size_t size =
        chunks_.empty() ? kFirstChunk : std::min(2 * chunks_.back().size, kLargestChunk);
    size = std::max(size, atLeast);
    // The kernel places a mapping of whole huge pages on a huge page boundary.
    if (size >= kHugePage) size = roundUp(size, kHugePage);
    chunks_.reserve(chunks_.size() + 1);
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    if (size >= kHugePage) madvise(memory, size, MADV_HUGEPAGE);  // advice: may be refused
    chunks_.push_back({memory, size});
    // The rest of the previous chunk is left unused: at most one control's size.
    next_ = static_cast<std::byte*>(memory);
    end_ = next_ + size;
}

}  // namespace velmora
