#pragma once
// The error family that ends one event handler. Whatever the engine raises while it builds a
// scene or runs a click script derives from EngineError; the window's event dispatch catches it,
// shows its message in an error box and goes on with the next event.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {

// A line of a game's files: the file's path (engine text), the line's number (from 1) and the
// line as written. Line 0 stands for the file as a whole, such as a default picture that no
// record names.
struct ScenarioPlace {
    std::string path;
    int line = 0;
    std::string record;
};

class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // The line whose value was in use when the error was raised; none until the code that
    // used the value names it (see AtPlace).
    const std::optional<ScenarioPlace>& place() const { return place_; }
    // The innermost use names the place: a place once given is kept.
    void setPlaceIfUnknown(const ScenarioPlace& place) {
        if (!place_) place_ = place;
    }

  private:
    std::optional<ScenarioPlace> place_;
};

// Runs use(), which uses a value read from place: an EngineError it raises names that place,
// unless a use inside it has named its own. No place adds nothing. The error goes on unchanged
// otherwise, so what the player sees stays the same.
template <class Use>
decltype(auto) AtPlace(const std::optional<ScenarioPlace>& place, Use&& use) {
    try {
        return std::forward<Use>(use)();
    } catch (EngineError& error) {
        if (place) error.setPlaceIfUnknown(*place);
        throw;
    }
}

// A colour or number text that is neither a colour name nor a valid integer.
class ConversionError : public EngineError {
  public:
    explicit ConversionError(const std::string& text)
        : EngineError("'" + text + "' is not a valid integer value") {}
};

// A file that exists but cannot be read, or a result file that cannot be written.
class InOutError : public EngineError {
  public:
    using EngineError::EngineError;
};

// A picture file that cannot be loaded: unknown extension or damaged contents.
class PictureError : public EngineError {
  public:
    using EngineError::EngineError;
};

// A video that cannot be opened or decoded: the library's text and the code in hexadecimal.
class MediaError : public EngineError {
  public:
    using EngineError::EngineError;
};

// An operation applied to an element of the wrong kind (an answer check on a picture).
class TypecastError : public EngineError {
  public:
    TypecastError() : EngineError("Invalid class typecast") {}
};

// Not an error: unwinds the current handler when a fatal report ends the program.
struct ProgramEnding {};

}  // namespace velmora
