// The bytes of a scenario file: its encoding (code page 1251, or UTF-8 that the engine converts
// as it reads it), characters that code page 1251 cannot hold, a byte-order mark, control
// characters, and text after a Ctrl-Z that ends the file early.
#include <cstdio>

#include "authoring/CheckContext.h"
#include "scenario/ScenarioText.h"

namespace velmora {

namespace {

// The three bytes of a UTF-8 byte-order mark; CheckEncoding reports them and drops them from the
// first line before classifying it, so the mark alone never makes a line count as UTF-8.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Ascii means no byte above 0x7F, Utf8 at least one well-formed multi-byte sequence, Other any
// byte that breaks the UTF-8 rules.
enum class LineBytes { Ascii, Utf8, Other };

// Whether the line is plain ASCII, well-formed UTF-8 with longer sequences, or neither (which
// code page 1251 text with Cyrillic letters always is, in practice).
LineBytes Classify(std::string_view line) {
    // Set once any sequence longer than one byte is seen; a line of plain ASCII is also valid
    // UTF-8 but stays Ascii, so it never counts toward a mix.
    bool multiByte = false;
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // The lead byte gives the sequence length: 0x80 to 0xC1 (continuation bytes and overlong
        // leads) and 0xF5 upward give 0; so 0xD0 0x9F is one two-byte character, while 0xD0
        // followed by a blank fails below.
        int length = byte < 0x80                    ? 1
                     : byte >= 0xC2 && byte <= 0xDF ? 2
                     : byte >= 0xE0 && byte <= 0xEF ? 3
                     : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                    : 0;
        // A bad lead byte, or a sequence cut off by the end of the line, makes the whole line
        // Other at once.
        if (length == 0 || i + length > line.size()) return LineBytes::Other;
        for (int k = 1; k < length; ++k) {
            // Each following byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return LineBytes::Other;
        }
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte ? LineBytes::Utf8 : LineBytes::Ascii;
}

void CheckLineEncodings(CheckContext& context, const CheckedFile& file, std::size_t skipFirst) {
    std::optional<std::size_t> firstUtf8, firstOther;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string_view line =
            std::string_view(file.lines[i]).substr(i == 0 ? skipFirst : 0);
        const LineBytes kind = Classify(line);
        if (kind == LineBytes::Utf8 && !firstUtf8) firstUtf8 = i;
        if (kind == LineBytes::Other && !firstOther) firstOther = i;
    }
    // A file wholly in UTF-8 is read as it is written; only a mixed one loses text.
    if (!firstUtf8 || !firstOther) return;
    context.diagnostics.Report(
        PlaceIn(file, *firstUtf8, 0), Finding::MixedEncoding,
        "this line is UTF-8 but line " + std::to_string(*firstOther + 1) +
            " is code page 1251: the file is read as code page 1251, so this line shows "
            "garbage; save the whole file in one encoding");
}

// "U+1F600" for a character of the message.
std::string CodePointName(char32_t character) {
    // Sixteen bytes hold "U+", up to eight hex digits and the terminator; %04X pads short values,
    // so 0x41 prints as "U+0041".
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

std::string UnmappableMessage(const std::u32string& characters) {
    std::string names;
    for (const char32_t character : characters)
        names += (names.empty() ? "" : " ") + CodePointName(character);
    const bool one = characters.size() == 1;
    return std::string(one ? "character " : "characters ") + names +
           (one ? " has" : " have") + " no place in code page 1251: the game reads \"" +
           std::string(characters.size(), '?') + "\" in " + (one ? "its" : "their") + " place";
}

// Reports at most one control character per line, the first, then break moves on to the next line.
void CheckControlCharacters(CheckContext& context, const CheckedFile& file) {
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        for (std::size_t p = 0; p < line.size(); ++p) {
            const auto byte = static_cast<unsigned char>(line[p]);
            // Tab is allowed; every byte of 32 and above, including all non-ASCII bytes, passes.
            if (byte >= 32 || byte == '\t') continue;
            context.diagnostics.Report(PlaceIn(file, i, p), Finding::ControlCharacter,
                                       "control character " + std::to_string(byte) +
                                           " in this line is read as part of it");
            break;
        }
    }
}

// Only a Ctrl-Z followed by something other than blanks, line ends or further Ctrl-Z is reported,
// so a lone Ctrl-Z at the end of a file is accepted.
void CheckEndOfFile(CheckContext& context, const CheckedFile& file) {
    const std::size_t end = file.bytes.find('\x1A');
    if (end == std::string::npos) return;
    if (file.bytes.find_first_not_of(" \t\r\n\x1A", end) == std::string::npos) return;
    const std::size_t lineIndex = file.lines.empty() ? 0 : file.lines.size() - 1;
    const std::size_t column = file.lines.empty() ? 0 : file.lines.back().size();
    RecordPlace place =
        file.lines.empty() ? RecordPlace{file.name, 1, 1, ""} : PlaceIn(file, lineIndex, column);
    context.diagnostics.Report(place, Finding::TextAfterEndOfFile,
                               "a Ctrl-Z (byte 26) ends the file here; nothing after it is read");
}

}  // namespace

// Runs on lines split from the raw bytes, before ReadAsTheEngineReads replaces them, so columns
// refer to the file as written; the four checks report independently of each other.
void CheckEncoding(CheckContext& context, const CheckedFile& file) {
    const bool marked = file.bytes.starts_with(ByteOrderMark);
    if (marked)
        context.diagnostics.Report(PlaceIn(file, 0, 0), Finding::ByteOrderMark,
                                   "file starts with a UTF-8 byte-order mark; save it "
                                   "without one");
    CheckLineEncodings(context, file, marked ? ByteOrderMark.size() : 0);
    CheckControlCharacters(context, file);
    CheckEndOfFile(context, file);
}

void CheckUnmappableCharacters(CheckContext& context, const CheckedFile& file) {
    // FindUnmappable gives 1-based places; they are shifted to the 0-based indices PlaceIn
    // expects, which turns them back, so a character found at 3:7 is reported at 3:7.
    for (const UnmappableText& found : FindUnmappable(file.bytes)) {
        const auto line = static_cast<std::size_t>(found.place.line - 1);
        const auto column = static_cast<std::size_t>(found.place.column - 1);
        context.diagnostics.Report(PlaceIn(file, line, column), Finding::UnmappableCharacter,
                                   UnmappableMessage(found.characters));
    }
}

}  // namespace velmora
