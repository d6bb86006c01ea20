#pragma once
// The speech service: reads engine text aloud, one utterance after another. The system's
// implementation speaks through Qt's text-to-speech engines; tests use a recording fake.
#include <memory>
#include <string>

namespace velmora {

class SpeechOutput {
  public:
    virtual ~SpeechOutput() = default;
    // False when no engine can speak: what is said is then dropped.
    virtual bool available() const = 0;
    // Queues the text (code page 1251) after whatever is being said.
    virtual void say(const std::string& text) = 0;
    // Stops the current utterance and drops the queue.
    virtual void stop() = 0;
    // True while something is being said or waits to be.
    virtual bool busy() const = 0;
    // Why the last text could not be said, in UTF-8 ("no sound output: ..." when the engine
    // made the speech but nothing could play it); empty when nothing went wrong.
    virtual std::string problem() const = 0;
};

// The desktop's speech through Qt: the engine named (such as "flite"), or the first of
// speech-dispatcher and flite that works when the name is empty. Never fails: without a
// working engine the service is not available.
std::unique_ptr<SpeechOutput> createSystemSpeech(const std::string& engine = {});

}  // namespace velmora
