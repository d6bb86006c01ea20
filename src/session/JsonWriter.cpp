#include "session/JsonWriter.h"

#include <algorithm>
#include <charconv>

#include "platform/Encoding.h"

namespace velmora {
namespace {

// The buffer goes to the file whenever it holds this much: few, large writes.
constexpr std::size_t kBlockSize = 1 << 20;

// A byte JSON text may hold as it is: not a control character, a quote or a backslash. Bytes of
// UTF-8 sequences pass too, as Qt writes non-ASCII text unescaped.
bool isPlain(unsigned char byte) {
    return byte >= 0x20 && byte != '"' && byte != '\\';
}

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && isPlain(byte);
    });
}

char hexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

}  // namespace

JsonWriter::JsonWriter(std::FILE* file) : file_(file), buffer_(kBlockSize, '\0') {}

void JsonWriter::beginObject() {
    startValue();
    raw("{\n");
    hasElement_.push_back(false);
}

void JsonWriter::endObject() {
    closeContainer('}');
}

void JsonWriter::beginArray() {
    startValue();
    raw("[\n");
    hasElement_.push_back(false);
}

void JsonWriter::endArray() {
    closeContainer(']');
}

void JsonWriter::key(std::string_view name) {
    separateAndIndent();
    char* at = room(name.size() + 4);
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    std::memcpy(at + name.size(), "\": ", 3);
    afterKey_ = true;
}

void JsonWriter::string(std::string_view cp1251) {
    // Most names are ASCII ("BP123456"): they need neither conversion nor escapes.
    if (isPlainAscii(cp1251)) {
        startValue();
        char* at = room(cp1251.size() + 2);
        *at = '"';
        std::memcpy(at + 1, cp1251.data(), cp1251.size());
        at[cp1251.size() + 1] = '"';
        return;
    }
    utf8String(cp1251ToUtf8(std::string(cp1251)));
}

void JsonWriter::utf8String(std::string_view utf8) {
    startValue();
    raw("\"");
    escaped(utf8);
    raw("\"");
}

void JsonWriter::number(std::int64_t value) {
    startValue();
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    raw(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void JsonWriter::boolean(bool value) {
    startValue();
    raw(value ? "true" : "false");
}

void JsonWriter::null() {
    startValue();
    raw("null");
}

bool JsonWriter::finish() {
    raw("\n");
    if (!file_) return true;
    writeBuffer();
    return std::fflush(file_) == 0 && !std::ferror(file_) && !failed_;
}

// Separates a value from the one before it and indents it, unless it follows its key.
void JsonWriter::startValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasElement_.empty()) return;  // the document itself
    separateAndIndent();
}

// The comma after the element before, if any, and the indent of the next one.
void JsonWriter::separateAndIndent() {
    if (hasElement_.back()) raw(",\n");
    hasElement_.back() = true;
    indent();
}

void JsonWriter::indent() {
    const std::size_t blanks = 4 * hasElement_.size();
    std::memset(room(blanks), ' ', blanks);
}

// An empty array or object keeps its line break: "[\n    ]", as Qt writes it.
void JsonWriter::closeContainer(char bracket) {
    const bool any = hasElement_.back();
    hasElement_.pop_back();
    if (any) raw("\n");
    indent();
    *room(1) = bracket;
}

// Escapes exactly what QJsonDocument escapes: quotes, backslashes and control characters, the
// common ones by letter ("\n", "\t") and the rest as "\u00XX" in lower-case hexadecimal. "/",
// DEL and non-ASCII bytes stay as they are.
void JsonWriter::escaped(std::string_view utf8) {
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (isPlain(byte)) continue;
        raw(utf8.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        switch (byte) {
            case '"':
                raw("\\\"");
                break;
            case '\\':
                raw("\\\\");
                break;
            case '\b':
                raw("\\b");
                break;
            case '\f':
                raw("\\f");
                break;
            case '\n':
                raw("\\n");
                break;
            case '\r':
                raw("\\r");
                break;
            case '\t':
                raw("\\t");
                break;
            default: {
                const char code[] = {
                    '\\', 'u', '0', '0', hexDigit(byte >> 4), hexDigit(byte & 0xF)};
                raw(std::string_view(code, sizeof code));
            }
        }
    }
    raw(utf8.substr(plainFrom));
}

// With a file, the full buffer goes to it; without, the text grows.
void JsonWriter::makeRoom(std::size_t size) {
    if (file_) writeBuffer();
    if (used_ + size > buffer_.size()) buffer_.resize(std::max(2 * buffer_.size(), used_ + size));
}

void JsonWriter::writeBuffer() {
    // After a failed write (a full disk) the rest is dropped: the dump has failed already.
    if (!failed_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
    used_ = 0;
}

}  // namespace velmora
