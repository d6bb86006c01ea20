// Reading aloud through the browser's speech synthesis.
#include "platform/Speech.h"

#include "platform/Encoding.h"
#include "web/Page.h"

namespace velmora {
namespace {

// Crosses the engine's code page 1251 texts to the page as UTF-8, and speaks only when the browser
// offers speech. `problem` always reports nothing.
class BrowserSpeech : public SpeechOutput {
  public:
    bool available() const override { return page::speechAvailable(); }
    void say(const std::string& text) override {
        if (available()) page::say(cp1251ToUtf8(text));
    }
    void stop() override { page::stopSpeech(); }
    bool busy() const override { return page::speaking(); }
    std::string problem() const override { return {}; }
};

}  // namespace

// The engine name is ignored; each call returns a new, stateless `BrowserSpeech`.
std::unique_ptr<SpeechOutput> createSystemSpeech(const std::string& /*engine*/) {
    return std::make_unique<BrowserSpeech>();
}

}  // namespace velmora
