#pragma once
// A media file opened for FFmpeg's demuxers, as playback and the playability probe open it. A
// WAV file is shown to the demuxer only up to the end of its sound data: whatever follows (the
// zeros of a pre-allocated or half-copied file) would otherwise be stepped through eight bytes
// at a time while the file is opened, and again when its sound ends. Every other file is opened
// by FFmpeg itself, as it is.
#include <functional>
#include <memory>
#include <string>

#include "desktop/FfmpegHandles.h"

namespace velmora {

class MediaInput {
  public:
    MediaInput();
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    // Opens the file at the native path; 0 or FFmpeg's error code. interrupt, when it answers
    // non-zero, ends a read that blocks.
    int open(const std::string& path, AVIOInterruptCB interrupt = {nullptr, nullptr});

    AVFormatContext* get() const { return format_.get(); }
    AVFormatContext* operator->() const { return format_.get(); }
    AVFormatContext& operator*() const { return *format_; }

  private:
    class BoundedFile;
    std::unique_ptr<BoundedFile> file_;  // declared first, so it outlives the format that reads it
    ffmpeg::InputPtr format_;
};

// Where the sound data of a RIFF WAVE file ends: the end of its "data" chunk, found by walking
// the chunk headers before it. read(offset, count) gives the file's bytes there (fewer at its
// end). -1 when the file is no WAVE file, the chunk's size is not known (the "streamed" sizes 0
// and 0xFFFFFFFF) or no "data" chunk is found among the first chunks.
long long WaveDataEnd(const std::function<std::string(long long offset, int count)>& read);

}  // namespace velmora
