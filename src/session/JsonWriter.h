#pragma once
// Writes indented JSON piece by piece, laid out exactly as QJsonDocument::toJson(Indented) lays
// out the same document: four blanks a level, "key": value, strings escaped as Qt escapes them
// and UTF-8 written as it is. A dump of millions of controls is then neither held in memory nor
// formatted through temporary objects.
//
// The writer does not sort keys: QJsonObject writes its members in the sorted order of their
// keys, so callers give the members of each object in that order.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class JsonWriter {
  public:
    // Writes to file in large blocks; with no file, keeps the whole text (see text()).
    explicit JsonWriter(std::FILE* file = nullptr);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member of the object being written; its value follows. name is plain ASCII.
    void key(std::string_view name);

    // Values: the next element of an array, the value of a key, or the whole document.
    void string(std::string_view cp1251);  // engine text, written as UTF-8
    void utf8String(std::string_view utf8);
    void number(std::int64_t value);
    void boolean(bool value);
    void null();

    // Ends the document with its line feed and hands everything to the file. True when every
    // byte reached it.
    bool finish();
    // The text written so far, when there is no file.
    std::string_view text() const { return {buffer_.data(), used_}; }

  private:
    void startValue();
    void separateAndIndent();
    void indent();  // four blanks for each open array or object
    void closeContainer(char bracket);
    void escaped(std::string_view utf8);
    // Space for size more bytes at the end of the text; the bytes are counted as written.
    char* room(std::size_t size) {
        if (used_ + size > buffer_.size()) makeRoom(size);
        char* at = buffer_.data() + used_;
        used_ += size;
        return at;
    }
    void makeRoom(std::size_t size);
    void raw(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    }
    void writeBuffer();

    std::FILE* file_;
    std::string buffer_;  // its first used_ bytes are written and not yet in the file
    std::size_t used_ = 0;
    // One entry a nesting level: whether the array or object already holds an element.
    std::vector<char> hasElement_;
    bool afterKey_ = false;
    bool failed_ = false;
};

}  // namespace velmora
