#include "platform/Speech.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <deque>

#include "desktop/MediaModule.h"
#include "desktop/QtSupport.h"

namespace velmora {
namespace {

// speech-dispatcher's engine connects to its daemon without a time limit, and a daemon that
// cannot reach a sound card never answers: the game would freeze. It is used only when a
// daemon is already running and answers within a second.
bool speechDispatcherAnswers() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QLocalSocket socket;
    socket.connectToServer(folder + "/speech-dispatcher/speechd.sock");
    if (!socket.waitForConnected(500)) return false;
    socket.write("SET SELF CLIENT_NAME velmora:probe:main\r\n");
    const bool answered = socket.waitForReadyRead(1000) && socket.readLine().startsWith('2');
    socket.write("QUIT\r\n");
    socket.waitForBytesWritten(200);
    return answered;
}

// Speaks its queue one text at a time: Qt's engines interrupt what they are saying when asked
// to say something new.
class QtSpeech : public SpeechOutput {
  public:
    explicit QtSpeech(const std::string& engine) {
        for (const QString& name : candidates(engine)) {
            auto speech = std::make_unique<QTextToSpeech>(name);
            if (speech->state() == QTextToSpeech::Error) continue;
            speech_ = std::move(speech);
            break;
        }
        if (!speech_) return;
        QObject::connect(speech_.get(), &QTextToSpeech::stateChanged, speech_.get(),
                         [this](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Ready) sayNext();
                             // An engine that fails (no sound output) does not speak the rest.
                             if (state == QTextToSpeech::Error) queue_.clear();
                         });
        QObject::connect(speech_.get(), &QTextToSpeech::errorOccurred, speech_.get(),
                         [this](QTextToSpeech::ErrorReason reason, const QString& message) {
                             const bool playback = reason == QTextToSpeech::ErrorReason::Playback;
                             problem_ =
                                 (playback ? "no sound output: " : "") + message.toStdString();
                         });
    }

    bool available() const override { return speech_ != nullptr; }

    void say(const std::string& text) override {
        if (!speech_ || text.empty()) return;
        queue_.push_back(toQString(text));
        // An engine that failed before tries again with the new text.
        if (speech_->state() != QTextToSpeech::Speaking) sayNext();
    }

    void stop() override {
        queue_.clear();
        if (speech_) speech_->stop();
    }

    std::string problem() const override { return problem_; }

    bool busy() const override {
        return speech_ && (!queue_.empty() || speech_->state() == QTextToSpeech::Speaking);
    }

  private:
    // flite speaks inside the program; speech-dispatcher only through a daemon that answers.
    static QStringList candidates(const std::string& engine) {
        if (!engine.empty()) return {QString::fromStdString(engine)};
        const QStringList installed = QTextToSpeech::availableEngines();
        if (installed.contains("flite")) return {"flite"};
        if (installed.contains("speechd") && speechDispatcherAnswers()) return {"speechd"};
        return {};
    }

    void sayNext() {
        if (queue_.empty()) return;
        const QString text = queue_.front();
        queue_.pop_front();
        problem_.clear();
        speech_->say(text);
    }

    std::unique_ptr<QTextToSpeech> speech_;
    std::deque<QString> queue_;
    std::string problem_;
};

}  // namespace

std::unique_ptr<SpeechOutput> openSystemSpeech(const std::string& engine) {
    return std::make_unique<QtSpeech>(engine);
}

}  // namespace velmora
