#include "desktop/FreshMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace velmora {
namespace {

// The size of a huge page on the machines the program runs on; below it, a picture's memory
// comes from the ordinary heap.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

struct Mapping {
    void* start;
    std::size_t bytes;
};

void unmapPixels(void* mapping) {
    const auto* pixels = static_cast<Mapping*>(mapping);
    ::munmap(pixels->start, pixels->bytes);
    delete pixels;
}

}  // namespace

void PrepareForWriting(const void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // A kernel older than 5.14 refuses the advice; its pages then come as they are touched.
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}

QImage ImageToFill(int width, int height, QImage::Format format) {
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || bytes < kHugePageBytes) return QImage(width, height, format);
    // Room to start the pixels on a huge page's boundary; the pages around them are never
    // touched and cost no memory.
    const std::size_t mapped = bytes + kHugePageBytes;
    void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return {};
    auto* pixels = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePageBytes - 1) & ~(kHugePageBytes - 1));
#ifdef MADV_HUGEPAGE
    ::madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    PrepareForWriting(pixels, bytes);
    return QImage(pixels, width, height, static_cast<qsizetype>(rowBytes), format, unmapPixels,
                  new Mapping{start, mapped});
}

}  // namespace velmora
