/*
 * Holds the catalogue of findings the scenario check can report, each with its code, severity,
 * title, a faulty example and advice, and turns reported diagnostics into text or JSON. Report
 * stores a window of the offending record around its column. FormatDiagnostic later uses that
 * window and its starting column to put a caret under the right character. SortByPlace orders
 * diagnostics by a given file order, then by line and column; Count, SummaryLine and
 * DiagnosticsJson tally them by severity. Scenario text stays in code page 1251 and becomes UTF-8
 * only as output is built.
 */
#include "authoring/Diagnostics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "platform/Encoding.h"

namespace velmora {

namespace {

using S = DiagnosticSeverity;

// Messages, records and folders are code page 1251 text; JSON strings must be Unicode, so each
// goes through UTF-8 into a QString.
QString Utf8(const std::string& engineText) {
    return QString::fromStdString(cp1251ToUtf8(engineText));
}

// Any count but 1 takes the "s": 0 gives "0 errors", 1 gives "1 error".
std::string Plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

// A function-local static, built once on first call and kept for the program's life, so references
// from InfoOf stay valid. Codes group by hundreds: VC1xx records and keys, VC2xx values, VC3xx
// named files, VC4xx click commands, VC5xx answers, VC6xx a file's bytes and characters.
const std::vector<FindingInfo>& Findings() {
    static const std::vector<FindingInfo> findings = {
        {Finding::UnknownKey, "VC101", S::Warning, "unknown key", "*picutre1*name*sun.bmp#",
         "spell the key as the reference lists it: *picture1*name*sun.bmp#"},
        {Finding::KeyLetterCase, "VC102", S::Warning, "key in other letter case",
         "*Picture1*name*sun.bmp#", "write keys in small letters: *picture1*name*sun.bmp#"},
        {Finding::NumberBeyondLimit, "VC103", S::Warning, "element number beyond its kind's limit",
         "*picture51*name*sun.bmp#", "use numbers from 1 to the limit the reference gives"},
        {Finding::DuplicateRecord, "VC104", S::Warning, "later duplicate of a record",
         "*screencolor*clRed# on two lines", "keep one record; the first line wins"},
        {Finding::NoClosingMark, "VC105", S::Warning, "record without its closing \"#\"",
         "*picture1*name*sun.bmp", "end every record with \"#\": *picture1*name*sun.bmp#"},
        {Finding::SwitchWithoutBlank, "VC106", S::Warning, "switch without the blank after \"#\"",
         "*picture1visible*no# at the end of a line (the blank stripped)",
         "keep a blank or a comment after the \"#\": *picture1visible*no# hidden at first"},
        {Finding::SwitchNotFound, "VC107", S::Warning, "switch in a form that is not found",
         "*picture1transparent*yes please#",
         "write the switch exactly: *picture1transparent*yes# "},
        {Finding::KeyInOtherFile, "VC108", S::Warning, "key in a file that does not read it",
         "*text1*string1*Hi# in allbackpictures.txt", "move the record to the file that reads it"},
        {Finding::RecordOfOtherButtonKind, "VC109", S::Warning,
         "record that the button's kind does not read",
         "*button1fontcolor*clRed# on a button with *button1*name*ok.bmp#",
         "a button with a *name* record shows its picture; for a text button remove the "
         "*name* record, else remove the caption's records"},
        {Finding::BadNumber, "VC201", S::Warning, "value that is no number",
         "*picture1*leftinpixels*40px#", "write a whole number: *picture1*leftinpixels*40#"},
        {Finding::BadDivision, "VC202", S::Warning, "division value that gives nothing",
         "*picture1*widthindivision*0#3#",
         "write divisions and count: *picture1*widthindivision*12#3#"},
        {Finding::BadColor, "VC203", S::Error, "value that is no colour", "*screencolor*navy#",
         "write a colour name or $00BBGGRR: *screencolor*clNavy#"},
        {Finding::UnknownShape, "VC204", S::Warning, "unknown shape form", "*shape1*form*triangle#",
         "write circle, ellipse, square, rectangle, roundrect or roundsquare"},
        {Finding::MissingFile, "VC301", S::Error, "named file that does not exist",
         "*picture1*name*dgo.bmp#", "name a file of the game folder: *picture1*name*dog.bmp#"},
        {Finding::UndecodableFile, "VC302", S::Error,
         "file that cannot be decoded as what it must be",
         "*picture1*name*cat.bmp# holding a PNG picture",
         "save the file in the format its extension names, or rename it"},
        {Finding::IgnoredMissingFile, "VC303", S::Warning,
         "named file that does not exist, left out without a report", "*sound*chme.wav#",
         "name a file of the game folder: *sound*chime.wav#"},
        {Finding::UnplayableSound, "VC304", S::Warning, "sound that cannot be played (silence)",
         "*sound*notes.txt#", "save the sound as WAV, MP3 or OGG"},
        {Finding::TransparentWithAlpha, "VC305", S::Warning,
         "transparency switch on a picture with its own alpha channel",
         "*picture1transparent*yes# for a PNG with an alpha channel",
         "make the background transparent in the paint program, or take the alpha channel "
         "out: convert cow.png -alpha off cow.png"},
        {Finding::LineWithoutCaret, "VC401", S::Warning, "click line without \"^\"",
         "*button1*click*picture1#visible",
         "end the command with \"^\": *button1*click*picture1#visible^"},
        {Finding::UnknownCommand, "VC402", S::Warning, "unknown command word",
         "*button1*click*picture1#visble^", "use a command of the reference: visible"},
        {Finding::MissingElement, "VC403", S::Warning,
         "reference to an element the screen does not have",
         "*button1*click*picture9#visible^ with no picture 9",
         "refer to an element that the screen builds, in small letters: picture3"},
        {Finding::MarkerInText, "VC404", S::Warning, "marker inside a command that cuts it",
         "*button1*click*#playsound do^re.wav^", "rename the file without # ^ & + = ~"},
        {Finding::MissingProgram, "VC405", S::Error, "program to start that does not exist",
         "*button1*click*#startprogram ..\\next.exe^", "name a program that exists"},
        {Finding::CheckOnNonField, "VC406", S::Error,
         "checktext on an element that is not a text window", "*button1*click*picture1#checktext^",
         "check a text window: textwindow1#checktext^"},
        {Finding::MissingOutcomeFile, "VC407", S::Warning,
         "outcome screen without its scenario file", "#victory^ with no victorypictures.txt",
         "write victorypictures.txt and victorytexts.txt"},
        {Finding::CommandWithoutElement, "VC408", S::Warning,
         "command that needs an element but has none", "*button1*click*#visible^",
         "name the element before \"#\": picture1#visible^"},
        {Finding::UnclosedBranch, "VC409", S::Warning, "branch command without its closing marker",
         "*button1*click*textwindow1#checktext^picture1&visible",
         "close the branch: ...^picture1&visible+picture2=visible~"},
        {Finding::AnswerNeverMatches, "VC501", S::Warning, "right answer that can never match",
         "*textwindow1*rightanswer* cat #", "write the answer without outer blanks or marks: cat#"},
        {Finding::FieldWithoutAnswer, "VC502", S::Warning, "text window without a right answer",
         "*textwindow2*topinpixels*40# and no *textwindow2*rightanswer*",
         "add *textwindow2*rightanswer*...# records"},
        {Finding::ByteOrderMark, "VC602", S::Warning, "byte-order mark at the start of the file",
         "a file saved \"with BOM\"", "save without a byte-order mark"},
        {Finding::MixedEncoding, "VC603", S::Warning, "file mixing UTF-8 and code page 1251",
         "lines pasted from another editor",
         "save the whole file in one encoding, UTF-8 or code page 1251"},
        {Finding::ControlCharacter, "VC604", S::Warning, "control character in a line",
         "a tab before a file name", "remove the character"},
        {Finding::TextAfterEndOfFile, "VC605", S::Warning,
         "text after a Ctrl-Z, which ends the file", "records after byte 26", "remove the Ctrl-Z"},
        {Finding::TrailingBlanks, "VC606", S::Warning, "blanks at the end of a value without \"#\"",
         "*text1*string1*Hello   ", "end the value with \"#\": *text1*string1*Hello#"},
        {Finding::UnmappableCharacter, "VC607", S::Warning,
         "character that code page 1251 cannot hold, shown as \"?\"",
         "*text1*string1*Well done \xF0\x9F\x98\x80# in a UTF-8 file",
         "leave it out, or write a character of code page 1251 (see Encodings)"},
    };
    return findings;
}

// Codes no longer reported, each with the reason. They are kept apart from Findings, so InfoOf
// never returns one.
const std::vector<RetiredFinding>& RetiredFindings() {
    static const std::vector<RetiredFinding> retired = {
        {"VC601", "file saved as UTF-8", "a UTF-8 file is read as it is written"},
    };
    return retired;
}

// A linear search whose result is dereferenced unchecked, so every Finding value must have an
// entry in Findings.
const FindingInfo& InfoOf(Finding finding) {
    const auto& all = Findings();
    return *std::find_if(all.begin(), all.end(),
                         [finding](const FindingInfo& info) { return info.finding == finding; });
}

namespace {

// A third of the excerpt shows what comes before the column, the rest what follows it.
std::size_t ExcerptStart(const RecordPlace& place) {
    // Records that fit in MaxRecordExcerpt whole, or columns at or before the first, are shown
    // from their start.
    if (place.record.size() <= MaxRecordExcerpt || place.column <= 1) return 0;
    const std::size_t column = static_cast<std::size_t>(place.column - 1);
    // Starts a third of MaxRecordExcerpt before the 0-based column, clamped at 0: column 5 gives 4
    // - min(4, MaxRecordExcerpt / 3), which is 0 whenever a third of the excerpt reaches back past
    // the record's start.
    const std::size_t start = column - std::min(column, MaxRecordExcerpt / 3);
    // The start is never so late that fewer than MaxRecordExcerpt characters remain, so the
    // excerpt is always full length near a long record's end.
    return std::min(start, place.record.size() - MaxRecordExcerpt);
}

}  // namespace

// The stored record column is the 1-based column where the excerpt begins. Column minus it is the
// caret's byte offset inside the excerpt; substr stops the excerpt at the record's end.
void DiagnosticList::Report(const RecordPlace& place, Finding finding, std::string message) {
    const std::size_t start = ExcerptStart(place);
    diagnostics_.push_back({place.file, place.line, place.column, finding, std::move(message),
                            std::string(place.record.substr(start, MaxRecordExcerpt)),
                            static_cast<int>(start) + 1});
}

void DiagnosticList::SortByPlace(const std::vector<std::string>& fileOrder) {
    // A file missing from fileOrder gets rank fileOrder.size(), since find returns end. All such
    // files therefore sort after the listed ones and tie among themselves.
    const auto rank = [&](const std::string& file) {
        const auto it = std::find(fileOrder.begin(), fileOrder.end(), file);
        return it - fileOrder.begin();
    };
    // stable_sort keeps diagnostics that share a rank, line and column in the order they were
    // reported.
    std::stable_sort(diagnostics_.begin(), diagnostics_.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) {
                         const auto ra = rank(a.file), rb = rank(b.file);
                         if (ra != rb) return ra < rb;
                         if (a.line != b.line) return a.line < b.line;
                         return a.column < b.column;
                     });
}

// Severity is not stored but read from each diagnostic, so the counts follow the catalogue's
// severities.
int DiagnosticList::Count(DiagnosticSeverity severity) const {
    return static_cast<int>(
        std::count_if(diagnostics_.begin(), diagnostics_.end(),
                      [severity](const Diagnostic& d) { return d.severity() == severity; }));
}

// Gives "data_quiz/allbacktexts.txt:3:13: error: ... [VC203]" and, when asked for, the excerpt
// with a caret under it on the next two lines.
std::string FormatDiagnostic(const Diagnostic& d, const std::string& gameFolder, CaretView caret) {
    std::string place = cp1251ToUtf8(gameFolder + "/" + d.file);
    if (d.line > 0) place += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
    std::string text = place + ": " + (d.severity() == S::Error ? "error" : "warning") + ": " +
                       cp1251ToUtf8(d.message) + " [" + std::string(d.code()) + "]\n";
    if (caret == CaretView::On && d.line > 0 && !d.record.empty()) {
        text += "    " + cp1251ToUtf8(d.record) + "\n";
        // The caret stands under the column's character, counted in characters of the output.
        const std::string before = cp1251ToUtf8(d.record.substr(
            0, std::min<std::size_t>(d.record.size(), static_cast<std::size_t>(std::max(
                                                          0, d.column - d.recordColumn)))));
        // Counted in QString's UTF-16 units, not in bytes. Twelve Cyrillic bytes of code page 1251
        // become 24 UTF-8 bytes but twelve units, so the caret gets twelve blanks.
        const auto width = QString::fromStdString(before).size();
        text += "    " + std::string(static_cast<std::size_t>(width), ' ') + "^\n";
    }
    return text;
}

// Gives "data_quiz: no problems found" when there is nothing, or else both counts, even a zero
// one: "1 error and 0 warnings in data_quiz".
std::string SummaryLine(const DiagnosticList& list, const std::string& gameFolder) {
    const int errors = list.Count(S::Error);
    const int warnings = list.Count(S::Warning);
    const std::string folder = cp1251ToUtf8(gameFolder);
    if (errors == 0 && warnings == 0) return folder + ": no problems found\n";
    return Plural(errors, "error") + " and " + Plural(warnings, "warning") + " in " + folder + "\n";
}

// Each diagnostic becomes one object in "diagnostics", with its file joined to the game folder by
// "/" as in the text form. Line and column are JSON numbers.
std::string DiagnosticsJson(const DiagnosticList& list, const std::string& gameFolder) {
    QJsonArray items;
    for (const Diagnostic& d : list.All()) {
        items.append(QJsonObject{
            {"file", Utf8(gameFolder + "/" + d.file)},
            {"line", d.line},
            {"column", d.column},
            {"severity", d.severity() == S::Error ? "error" : "warning"},
            {"code", QString::fromStdString(std::string(d.code()))},
            {"message", Utf8(d.message)},
            {"record", Utf8(d.record)},
        });
    }
    // QJsonObject keeps its keys sorted, so both here and in each item the output lists fields
    // alphabetically, not in the order written.
    const QJsonObject document{
        {"game", Utf8(gameFolder)},
        {"errors", list.Count(S::Error)},
        {"warnings", list.Count(S::Warning)},
        {"diagnostics", items},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace velmora
