#pragma once
// The error family that ends one event handler. Whatever the engine raises while it builds a
// scene or runs a click script derives from EngineError; the window's event dispatch catches it,
// shows its message in an error box and goes on with the next event.
#include <stdexcept>
#include <string>

namespace velmora {

class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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
