// Code page 1251 and UTF-8: the input is read as scenario text, as code page 1251 and as UTF-8.
// The strict UTF-8 test is compared with Qt's decoder, which keeps exactly the valid sequences
// as they are, and the conversions are held to their round trips.
#include <QString>
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/Encoding.h"
#include "scenario/ScenarioText.h"

namespace velmora::fuzz {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char UnassignedByte = '\x98';  // the one byte code page 1251 gives no character

// A letter goes first: Qt drops a byte-order mark at the start.
bool QtKeepsAsUtf8(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString("a" + bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

void CheckScenarioText(const std::string& raw) {
    const ScenarioText text = DecodeScenarioText(raw);
    const std::string unmarked =
        raw.starts_with(ByteOrderMark) ? raw.substr(ByteOrderMark.size()) : raw;
    if (!text.convertedFromUtf8) {
        Require(text.bytes == unmarked && text.unmappable == 0, "text not converted stays as read");
        return;
    }
    Require(IsValidUtf8(unmarked), "only valid UTF-8 is converted");
    Require(text.bytes.size() <= unmarked.size(), "one byte a character");
    std::size_t unmappable = 0;
    Require(utf8ToCp1251(unmarked, unmappable) == text.bytes && unmappable == text.unmappable,
            "conversion of scenario text");
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::string input(AsText(data, size));

    Require(IsValidUtf8(input) == QtKeepsAsUtf8(input), "IsValidUtf8 agrees with Qt");
    CheckScenarioText(input);

    // Code page 1251 to UTF-8 and back gives every byte back but the unassigned one.
    const std::string utf8 = cp1251ToUtf8(input);
    Require(IsValidUtf8(utf8), "cp1251ToUtf8 writes valid UTF-8");
    std::string expected = input;
    std::replace(expected.begin(), expected.end(), UnassignedByte, '?');
    std::size_t unmappable = 0;
    Require(utf8ToCp1251(utf8, unmappable) == expected, "code page 1251 round trip");
    Require(unmappable == static_cast<std::size_t>(std::count(input.begin(), input.end(),
                                                              UnassignedByte)),
            "only the unassigned byte is unmappable");

    // Any bytes read as UTF-8 give at most one byte a byte, of code page 1251 that survives the
    // way to UTF-8 and back.
    const std::string narrowed = utf8ToCp1251(input);
    Require(narrowed.size() <= input.size(), "utf8ToCp1251 writes at most one byte a byte");
    Require(utf8ToCp1251(cp1251ToUtf8(narrowed)) == narrowed, "narrowed text round trips");
    return 0;
}
