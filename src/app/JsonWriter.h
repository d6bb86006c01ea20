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
    const std::string& text() const { return buffer_; }

  private:
    void startValue();
    void closeContainer(char bracket);
    void indent(std::size_t depth);
    void raw(std::string_view bytes) { buffer_.append(bytes); }
    void escaped(std::string_view utf8);
    void flushIfFull();

    std::FILE* file_;
    std::string buffer_;
    // One entry a nesting level: whether the array or object already holds an element.
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
    bool failed_ = false;
};

}  // namespace velmora
