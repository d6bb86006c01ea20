#pragma once
// Memory that is about to be written whole: a window's pixels at its first paint, a big
// picture as it is decoded. The system hands out fresh memory a page at a time, on the first
// touch of each 4 KB; on a virtual machine every such fault costs microseconds, and a full-screen
// picture is more than a thousand pages. Asked for at once, the pages cost a fraction of that.
#include <QImage>
#include <cstddef>

namespace velmora {

// Has the system back every page of [start, start + bytes) with writable memory now rather than
// page by page as it is touched. A hint: a system that does not know it goes on as before.
void PrepareForWriting(const void* start, std::size_t bytes);

// A 32-bit picture of width x height whose every pixel the caller is about to write. A big one
// lies in memory of its own, prepared at once and in huge pages where the system offers them.
// Null where the memory cannot be had.
QImage ImageToFill(int width, int height, QImage::Format format);

}  // namespace velmora
