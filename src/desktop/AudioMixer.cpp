#include "desktop/AudioMixer.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>

namespace velmora {

AudioVoice::AudioVoice(std::size_t capacityInSeconds)
    : ring_(capacityInSeconds * MixRate * MixChannels) {}

bool AudioVoice::push(const float* samples, std::size_t count) {
    std::unique_lock lock(mutex_);
    while (count > 0) {
        roomFreed_.wait(lock, [&] { return cancelled_ || queued_ < ring_.size(); });
        if (cancelled_) return false;
        const std::size_t writePosition = (readPosition_ + queued_) % ring_.size();
        const std::size_t run =
            std::min({count, ring_.size() - queued_, ring_.size() - writePosition});
        std::copy_n(samples, run, ring_.begin() + writePosition);
        queued_ += run;
        samples += run;
        count -= run;
    }
    return true;
}

void AudioVoice::finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
}

void AudioVoice::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        queued_ = 0;
    }
    roomFreed_.notify_all();
}

bool AudioVoice::drained() const {
    std::lock_guard lock(mutex_);
    return cancelled_ || (finished_ && queued_ == 0);
}

void AudioVoice::mixInto(float* out, std::size_t count) {
    {
        std::lock_guard lock(mutex_);
        std::size_t taken = std::min(count, queued_);
        while (taken > 0) {
            const std::size_t run = std::min(taken, ring_.size() - readPosition_);
            for (std::size_t i = 0; i < run; ++i) out[i] += ring_[readPosition_ + i];
            out += run;
            readPosition_ = (readPosition_ + run) % ring_.size();
            queued_ -= run;
            taken -= run;
        }
    }
    roomFreed_.notify_one();
}

namespace {
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void fillDeviceBuffer(void* mixer, Uint8* stream, int length) {
    static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                         static_cast<std::size_t>(length) / sizeof(float));
}
}  // namespace

AudioMixer::AudioMixer(const NoticeSink& notice) {
    // SDL is used for its audio output only; the Qt event loop owns the process's signals, and
    // the program writes no log (SDL would announce, for one, that a test's disk driver runs).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    // ALSA writes its own complaints to standard error when it finds no sound card.
    snd_lib_error_set_handler(ignoreAlsaMessage);
    if (openDevice()) return;

    // No sound device: the game plays on through a silent output that takes the samples at the
    // device's pace, so sounds and videos last as long as they would with a sound card.
    const std::string reason = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool silentOutput = openDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next mixer tries the real device again
    if (silentOutput && notice) notice("no sound device (" + reason + "); playing without sound");
}

bool AudioMixer::openDevice() {
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemStarted_) return false;

    SDL_AudioSpec wanted{};
    wanted.freq = MixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = MixChannels;
    wanted.samples = 1024;
    wanted.callback = fillDeviceBuffer;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so voices always carry
    // the one format above.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    return device_ != 0;
}

AudioMixer::~AudioMixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioVoice> AudioMixer::addVoice(std::size_t capacityInSeconds) {
    if (!hasDevice()) return nullptr;
    auto voice = std::make_shared<AudioVoice>(capacityInSeconds);
    std::lock_guard lock(voicesMutex_);
    voices_.push_back(voice);
    return voice;
}

void AudioMixer::removeVoice(const std::shared_ptr<AudioVoice>& voice) {
    std::lock_guard lock(voicesMutex_);
    std::erase(voices_, voice);
}

void AudioMixer::mix(float* out, std::size_t count) {
    std::fill_n(out, count, 0.0f);
    {
        std::lock_guard lock(voicesMutex_);
        for (const auto& voice : voices_) voice->mixInto(out, count);
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace velmora
