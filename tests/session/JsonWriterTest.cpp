/*
 * Checks that JsonWriter, which turns engine text in code page 1251 into JSON written piece by
 * piece, gives exactly the text that QJsonDocument's indented output gives for the equivalent Qt
 * value. Calls follow document order: containers are opened and closed, key precedes each member's
 * value, and finish ends the document and reports whether every write succeeded; text returns what
 * was written in memory. A writer given an open FILE sends its output there in blocks, and the
 * tests check that the file matches the in-memory text and that a device refusing writes makes
 * finish fail.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "session/JsonWriter.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

// Reference texts: Qt's indented layout for an array or an object.
std::string qtText(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}
std::string qtText(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

QString fromEngineText(const std::string& cp1251) {
    return QString::fromStdString(cp1251ToUtf8(cp1251));
}

// Checks read the dump with Qt, and older dumps were written by it: every string is escaped
// exactly as QJsonDocument escapes it.
TEST(JsonWriterTest, StringsAreEscapedAsQtEscapesThem) {
    const struct {
        std::string cp1251;
        const char* what;
    } cases[] = {
        {"", "empty"},
        {"BP123456", "a tile's name: plain ASCII"},
        {"say \"yes\"", "quotes"},
        {"C:\\games\\quiz", "backslashes"},
        {"a/b", "a slash stays as it is"},
        {"tab\tline\nfeed\rreturn\bback\fform", "control characters with a letter"},
        {std::string("nul\0one\x01us\x1f", 10), "other control characters, NUL among them"},
        {"del\x7f", "DEL stays as it is"},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", "Cyrillic, written as UTF-8"},
        {"\x98", "the one byte code page 1251 leaves undefined"},
        {"\xab\xea\xe0\xe2\xfb\xf7\xea\xe8\xbb \x96 \x85", "typographic quotes, dash, ellipsis"},
    };
    // Each string is wrapped in a one-element array because Qt writes only arrays and objects as
    // documents.
    for (const auto& c : cases) {
        JsonWriter out;
        out.beginArray();
        out.string(c.cp1251);
        out.endArray();
        out.finish();
        EXPECT_EQ(out.text(), qtText(QJsonArray{fromEngineText(c.cp1251)})) << c.what;
    }
}

TEST(JsonWriterTest, EveryByteOfEngineTextIsWrittenAsQtWritesIt) {
    std::string everyByte;
    // All 256 byte values, NUL and the undefined 0x98 included, in one string.
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    JsonWriter out;
    out.string(everyByte);
    out.finish();
    // A lone string is no document for Qt: compare it as the only element of an array.
    const std::string qt = qtText(QJsonArray{fromEngineText(everyByte)});
    // Qt's text for a one-element array is "[\n" plus four blanks (6 characters), then the string,
    // then "\n]\n" (3 characters); cutting those leaves the string alone, which the writer ends
    // with a newline after finish.
    EXPECT_EQ(out.text(), qt.substr(6, qt.size() - 6 - 3) + "\n");
}

TEST(JsonWriterTest, NumbersBooleansAndNullAreWrittenAsQtWritesThem) {
    // A value above INT32_MAX, so it needs 64 bits; 2^53 is the edge of the integers a double
    // holds exactly.
    const qint64 systemColour = 0xFF000008;
    JsonWriter out;
    out.beginArray();
    for (std::int64_t n :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX},
          std::int64_t{systemColour}, std::int64_t{1} << 53})
        out.number(n);
    out.boolean(true);
    out.boolean(false);
    out.null();
    out.endArray();
    out.finish();
    EXPECT_EQ(out.text(), qtText(QJsonArray{0, -1, INT32_MIN, INT32_MAX, systemColour,
                                            qint64{1} << 53, true, false, QJsonValue()}));
}

// Empty containers keep a line break ("[\n    ]"), nesting indents four blanks a level, and
// members follow one another in the order given (callers give QJsonObject's sorted order).
TEST(JsonWriterTest, NestingIsLaidOutAsQtLaysItOut) {
    JsonWriter out;
    out.beginObject();
    out.key("a");
    out.beginArray();
    out.endArray();
    out.key("b");
    out.beginObject();
    out.endObject();
    out.key("c");
    out.beginArray();
    out.beginArray();
    out.number(1);
    out.number(2);
    out.endArray();
    out.beginArray();
    out.endArray();
    out.beginObject();
    out.key("d");
    // These bytes are written as UTF-8 without the 1251 conversion; the expected value reads the
    // same bytes with fromUtf8.
    out.utf8String("\xd0\xbf");
    out.endObject();
    out.endArray();
    out.key("e");
    out.null();
    out.endObject();
    out.finish();

    // QJsonObject sorts its keys, and the writer was given a to e in that order, so both texts
    // list the members alike.
    const QJsonObject qt{{"a", QJsonArray{}},
                         {"b", QJsonObject{}},
                         {"c", QJsonArray{QJsonArray{1, 2}, QJsonArray{},
                                          QJsonObject{{"d", QString::fromUtf8("\xd0\xbf")}}}},
                         {"e", QJsonValue()}};
    EXPECT_EQ(out.text(), qtText(qt));

    JsonWriter empty;
    empty.beginObject();
    empty.endObject();
    empty.finish();
    EXPECT_EQ(empty.text(), qtText(QJsonObject{}));
}

// A file receives the text in large blocks; what reaches it is the text kept in memory.
TEST(JsonWriterTest, AFileGetsTheSameTextAcrossManyBlocks) {
    // Returns finish's result so the file writer's success can be checked.
    const auto write = [](JsonWriter& out) {
        out.beginArray();
        for (int i = 0; i < 200000; ++i) out.string("BP" + std::to_string(i));
        out.endArray();
        return out.finish();
    };
    JsonWriter inMemory;
    write(inMemory);
    // 2 << 20 is 2,097,152 bytes; 200000 indented strings exceed it, so the file writer must pass
    // on several blocks.
    ASSERT_GT(inMemory.text().size(), std::size_t{2} << 20) << "several blocks";

    TempDir dir;
    const std::string path = dir.file("out.json");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    // The writer does not open or close the file: the test closes it after finish, before reading
    // it back.
    JsonWriter toFile(file);
    EXPECT_TRUE(write(toFile));
    std::fclose(file);
    EXPECT_EQ(*readWholeFile(path), inMemory.text());
}

TEST(JsonWriterTest, AFullDiskIsAFailure) {
    // On Linux /dev/full opens for writing, but every write to it fails with ENOSPC.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_TRUE(full);
    JsonWriter out(full);
    out.beginArray();
    // Enough output that blocks must reach the device, so the refused writes have to surface in
    // finish's result.
    for (int i = 0; i < 300000; ++i) out.string("BP" + std::to_string(i));
    out.endArray();
    EXPECT_FALSE(out.finish());
    std::fclose(full);
}

}  // namespace
}  // namespace velmora
