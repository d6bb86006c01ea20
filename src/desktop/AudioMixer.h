#pragma once
// The one audio output device of the media system and the voices mixed into it. A voice is a
// queue of samples in the device's format (interleaved stereo floats at 44100 Hz) that one
// decoding thread fills and the device's thread drains. For Media.cpp and MediaStream.cpp.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Media.h"

namespace velmora {

inline constexpr int MixRate = 44100;
inline constexpr int MixChannels = 2;

class AudioVoice {
  public:
    explicit AudioVoice(std::size_t capacityInSeconds);

    // Producer side. push waits while the queue is full and returns false, dropping the rest,
    // once the voice is cancelled. finish says no more samples will come.
    bool push(const float* samples, std::size_t count);
    void finish();
    // Stops the voice for good and wakes a producer waiting in push.
    void cancel();
    // True once every sample pushed before finish has been played, or the voice was cancelled.
    bool drained() const;

    // Device side: adds up to count queued samples to out.
    void mixInto(float* out, std::size_t count);

  private:
    mutable std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::vector<float> ring_;
    std::size_t readPosition_ = 0;
    std::size_t queued_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
};

class AudioMixer {
  public:
    // Opens the default output device through SDL (driver chosen by SDL_AUDIODRIVER). When no
    // device can be opened it opens SDL's silent driver instead and says so, in one line, to
    // notice; when not even that opens, the mixer hands out no voices.
    explicit AudioMixer(const NoticeSink& notice = nullptr);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool hasDevice() const { return device_ != 0; }
    // A new voice, already heard; null without a device.
    std::shared_ptr<AudioVoice> addVoice(std::size_t capacityInSeconds);
    // After this returns, the device takes no further sample from the voice.
    void removeVoice(const std::shared_ptr<AudioVoice>& voice);

    // Called by the device's thread for each buffer it needs.
    void mix(float* out, std::size_t count);

  private:
    bool openDevice();

    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::mutex voicesMutex_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;
};

}  // namespace velmora
