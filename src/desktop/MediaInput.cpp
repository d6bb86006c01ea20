#include "desktop/MediaInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace velmora {

namespace {

std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A WAVE file's chunks before its data are few: format, a fact or two, metadata.
constexpr int kChunksBeforeData = 64;

}  // namespace

long long WaveDataEnd(const std::function<std::string(long long offset, int count)>& read) {
    const std::string head = read(0, 12);
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return -1;
    long long offset = 12;
    for (int chunk = 0; chunk < kChunksBeforeData; ++chunk) {
        const std::string header = read(offset, 8);
        if (header.size() < 8) return -1;
        const std::uint32_t size = littleEndian32(header, 4);
        if (header.compare(0, 4, "data") == 0)
            return size == 0 || size == 0xFFFFFFFFu ? -1 : offset + 8 + size;
        offset += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return -1;
}

// The bytes of a file up to a given end, read through FFmpeg's custom input: the demuxer sees
// a file that ends there.
class MediaInput::BoundedFile {
  public:
    BoundedFile(int fd, long long end) : fd_(fd), end_(end) {}
    ~BoundedFile() {
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
        ::close(fd_);
    }
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // The input the demuxer reads through; nothing when memory runs out.
    AVIOContext* io() {
        constexpr int kBufferSize = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        if (!buffer) return nullptr;
        io_ = avio_alloc_context(buffer, kBufferSize, 0, this, &BoundedFile::read, nullptr,
                                 &BoundedFile::seek);
        if (!io_) av_free(buffer);
        return io_;
    }

  private:
    static int read(void* opaque, std::uint8_t* into, int size) {
        auto& file = *static_cast<BoundedFile*>(opaque);
        const long long left = file.end_ - file.position_;
        if (left <= 0) return AVERROR_EOF;
        ssize_t got = 0;
        do {
            got = ::pread(file.fd_, into, static_cast<std::size_t>(std::min<long long>(size, left)),
                          file.position_);
        } while (got < 0 && errno == EINTR);
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        file.position_ += got;
        return static_cast<int>(got);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto& file = *static_cast<BoundedFile*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE) return file.end_;
        const long long target = whence == SEEK_SET   ? offset
                                 : whence == SEEK_CUR ? file.position_ + offset
                                 : whence == SEEK_END ? file.end_ + offset
                                                      : -1;
        if (target < 0) return AVERROR(EINVAL);
        file.position_ = target;
        return target;
    }

    const int fd_;
    const long long end_;
    long long position_ = 0;
    AVIOContext* io_ = nullptr;
};

MediaInput::MediaInput() = default;
MediaInput::~MediaInput() = default;

namespace {

// The end of a WAVE file's sound data when bytes follow it in the file; else -1.
long long waveDataEndBefore(int fd, long long fileSize) {
    const long long end = WaveDataEnd([fd](long long offset, int count) {
        std::string bytes(static_cast<std::size_t>(count), '\0');
        const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), offset);
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    });
    return end > 0 && end < fileSize ? end : -1;
}

}  // namespace

int MediaInput::open(const std::string& path, AVIOInterruptCB interrupt) {
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) return AVERROR(ENOMEM);
    opened->interrupt_callback = interrupt;
    // Only a regular file is looked into: a named pipe would block here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (const long long end = waveDataEndBefore(fd, status.st_size); end > 0) {
            file_ = std::make_unique<BoundedFile>(fd, end);
            opened->pb = file_->io();
            if (!opened->pb) {
                avformat_free_context(opened);
                return AVERROR(ENOMEM);
            }
        }
    }
    if (fd >= 0 && !file_) ::close(fd);
    const int result = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (result < 0) return result;  // the context is freed on failure
    format_.reset(opened);
    return 0;
}

}  // namespace velmora
