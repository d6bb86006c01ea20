// Click scripts and right answers: lines the click handler cannot cut into commands, command
// words it does not know, elements the screen will not have, files and programs that are
// missing, checks on elements that are no text windows, and answers no player can type.
#include <array>
#include <tuple>

#include "authoring/CheckContext.h"
#include "interaction/Commands.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "scenario/Convert.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"
#include "scene/Buttons.h"

namespace velmora {

namespace {

// The six characters that cut a click line into parts. ReportRepeatedMarker counts each of them in
// the text after the key, and the steps are read between pairs of them.
constexpr std::string_view Markers = "#^&+=~";

// The screen a click script runs on, with the files its elements come from.
struct ScreenFiles {
    std::string name;      // "the main scene", "the victory screen"
    std::string pictures;  // pictures, shapes (and buttons on outcome screens)
    std::string texts;
    std::string fields;  // empty on outcome screens
    std::string buttons;
    // True for the victory and loss screens. ElementBuilt then uses each kind's outcome limit
    // instead of its main-scene limit, and because fields stays empty, no text window counts as
    // built there.
    bool outcome = false;
};

// On the main scene, elements come from the shared data files. On an outcome screen, the checked
// file itself supplies both pictures and buttons, and its texts come from the matching outcome
// text file.
ScreenFiles ScreenOf(const CheckContext& context, const CheckedFile& file) {
    if (!file.isOutcome())
        return {"the main scene",
                context.DataFile("allbackpictures.txt"),
                context.DataFile("allbacktexts.txt"),
                context.DataFile("alltextwindows.txt"),
                context.DataFile("allbuttons.txt"),
                false};
    // Any outcome file whose name does not start with "victory" is taken as the loss screen. For
    // example, "victorypictures.txt" gives the victory screen and victorytexts.txt, while
    // "lostpictures.txt" gives the loss screen and losttexts.txt.
    const bool victory = file.name.starts_with("victory");
    return {victory ? "the victory screen" : "the loss screen",
            file.path,
            context.DataFile(victory ? "victorytexts.txt" : "losttexts.txt"),
            "",
            file.path,
            true};
}

// True only when the value under `key` is non-empty and names something fileExists finds in the
// scenario folder. An empty value never counts.
bool NamesExistingFile(const CheckContext& context, const std::string& file,
                       const std::string& key) {
    const std::string name = ReadRecordValue(file, key);
    return !name.empty() && fileExists(context.DataFile(name));
}

// Tries "*string1*" through "*string{LinesPerText}*" after the prefix and stops at the first line
// whose text before "#" is non-empty. For example, prefix "*text3" looks up "*text3*string1*",
// then "*text3*string2*", and so on. The text is not trimmed, so a lone blank counts as a line.
bool HasLine(const std::string& file, const std::string& prefix) {
    for (int k = 1; k <= LinesPerText; ++k) {
        const std::string key = prefix + "*string" + std::to_string(k) + "*";
        const std::string line = FindLine(file, key);
        if (!line.empty() && !TextBefore(TextAfter(line, key), "#").empty()) return true;
    }
    return false;
}

// Whether the screen's builders make element `number` of this kind, read as they read it.
bool ElementBuilt(const CheckContext& context, const ScreenFiles& screen, std::string_view word,
                  int number) {
    // The result is dereferenced unchecked, so `word` must be a kind FindNumberedKind knows. The
    // callers pass the six words ReadReference tries.
    const NumberedKind* kind = FindNumberedKind(word);
    const int limit = screen.outcome ? kind->outcomeLimit : kind->mainLimit;
    // Numbers below 1, such as a number that could not be read, and numbers above the screen's
    // limit never name a built element.
    if (number < 1 || number > limit) return false;
    // For example, "picture" and 2 give "*picture2"; each branch below appends the part of the key
    // it reads.
    const std::string prefix = "*" + std::string(word) + std::to_string(number);
    if (word == "picture") return NamesExistingFile(context, screen.pictures, prefix + "*name*");
    // A caption button is built whatever files exist. A picture button is built only when its
    // *name* names an existing file. Any other face counts as not built.
    if (word == "button") {
        const ButtonFace face = ReadButtonFace(screen.buttons, prefix);
        return face == ButtonFace::Caption ||
               (face == ButtonFace::Picture &&
                NamesExistingFile(context, screen.buttons, prefix + "*name*"));
    }
    // Only the presence of a form word is asked for here; whether the word is one the builder
    // knows is left to CheckShapeWord.
    if (word == "shape") {
        const std::string key = prefix + "*form*";
        return !TrimSpaces(TextBefore(TextAfter(FindLine(screen.pictures, key), key), "#")).empty();
    }
    // On outcome screens fields is empty, so no text window is ever found there. On the main
    // scene, any line starting with the prefix counts, whatever its letter case.
    if (word == "textwindow")
        return !screen.fields.empty() && CountLinesNoCase(screen.fields, prefix + "*") > 0;
    // Texts and lists are built from their first line's record, and exist once a line shows.
    return CountLinesNoCase(screen.texts, prefix + "*string1*") > 0 &&
           HasLine(screen.texts, prefix);
}

// The result of ReadReference. An empty word means the step names no element. "video" always comes
// with number 0 and counts as built.
struct Reference {
    std::string word;  // "picture", "video", or empty for no element
    int number = 0;
    bool built = false;
};

// Reads an element reference as the click handler does: a kind word in small letters and a
// number, "textwindow" before "text"; "video" in any case and with any tail.
std::optional<Reference> ReadReference(const CheckContext& context, const ScreenFiles& screen,
                                       const std::string& text) {
    // The order matters: "textwindow3" also starts with "text". With "text" tried first, it would
    // be read as a text whose number comes from "window3".
    static constexpr std::array<std::string_view, 6> words = {"textwindow", "text",   "picture",
                                                              "list",       "button", "shape"};
    // An empty element is a valid reference to no element. CheckStep then rejects commands that
    // need one.
    if (text.empty()) return Reference{};
    for (const std::string_view word : words) {
        // The match is case-sensitive. "Picture1" fails every word and ends in nullopt, which
        // CheckStep uses to suggest small letters.
        if (!text.starts_with(word)) continue;
        // The number is what remains once the kind word is removed: "picture12" becomes "12",
        // which reads as 12. A number that cannot be read is then judged by ElementBuilt's range
        // test.
        const int number = IntOrZero(ReplaceAll(word, "", text));
        return Reference{std::string(word), number, ElementBuilt(context, screen, word, number)};
    }
    if (LowerAscii(text).starts_with("video")) return Reference{"video", 0, true};
    return std::nullopt;
}

// One element#command pair of a click line.
struct Step {
    std::string element;
    std::string command;
};

// The text between the first `from` and the first `to` after it, trimmed; empty unless the line
// holds both markers (each searched from the line's start, as the click handler does).
std::string Between(std::string_view line, std::string_view from, std::string_view to) {
    if (line.find(from) == std::string_view::npos || line.find(to) == std::string_view::npos)
        return {};
    return TrimSpaces(TextBefore(TextAfter(line, from), to));
}

// The text after the first `length` characters, trimmed. `length` is the command word's size: 5
// for pause, 9 for playsound and playvideo, 12 for startprogram. For example, "pause 15" gives
// "15". Nothing after the word gives an empty string.
std::string Argument(const std::string& command, std::size_t length) {
    return command.size() > length ? TrimSpaces(std::string_view(command).substr(length)) : "";
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The first six words must equal the whole lowered command. The others need only appear somewhere
// in it. "playvideo " and "startprogram " carry a trailing blank, so a bare "playvideo" is
// unknown.
bool KnownCommand(const std::string& lower) {
    for (const char* word :
         {"visible", "invisible", "bringtofront", "checktext", "victory", "lost"})
        if (lower == word) return true;
    for (const char* word :
         {"textcolor", "backcolor", "pause", "playsound", "playvideo ", "startprogram "})
        if (Contains(lower, word)) return true;
    return false;
}

// A prefix match against every command that ScriptCommands marks as needing an element.
bool NeedsElement(const std::string& lower) {
    for (const ScriptCommand& command : ScriptCommands()) {
        if (command.needsElement && lower.starts_with(command.word)) return true;
    }
    return false;
}

// One checker per script record. The screen is worked out once in the constructor, and every
// step's element is read against it.
class ScriptChecker {
  public:
    ScriptChecker(CheckContext& context, const CheckedFile& file, const FoundRecord& record)
        : context_(context), file_(file), record_(record), screen_(ScreenOf(context, file)) {}

    // A line without "^" gets only that one finding. Otherwise the order is: repeated markers;
    // unclosed branches, on button click lines only; then the main step, whose element lies
    // between the key and "#" and whose command lies between "#" and "^". Click lines also check
    // the success step (^ & +) and the failure step (+ = ~).
    void Check() {
        const std::string_view line = record_.place.record;
        const std::string afterKey = TextAfter(line, record_.key);
        // The whole line is searched, key included, not only the text after the key.
        if (!Contains(line, "^")) {
            Report(Finding::LineWithoutCaret,
                   "click line has no \"^\" after its command, so nothing of it runs");
            return;
        }
        ReportRepeatedMarker(afterKey);
        // Only button click records carry success and failure branches. Other script records check
        // just their main step.
        const bool clickLine = record_.spec->pattern == "*button{N}*click*";
        if (clickLine) ReportUnclosedBranch(line);
        CheckStep({TrimSpaces(TextBefore(afterKey, "#")), Between(line, "#", "^")});
        if (!clickLine) return;
        CheckStep({Between(line, "^", "&"), Between(line, "&", "+")});
        CheckStep({Between(line, "+", "="), Between(line, "=", "~")});
    }

  private:
    // Findings here point at the start of the record, not at its value.
    void Report(Finding finding, std::string message) {
        context_.diagnostics.Report(record_.place, finding, std::move(message));
    }

    // At most one finding per line: the first marker in Markers order that stands two or more
    // times after the key. For example, "picture1#playsound a#b.wav^" holds "#" twice, so it is
    // reported once, and the loop ends.
    void ReportRepeatedMarker(const std::string& afterKey) {
        for (const char marker : Markers) {
            if (std::count(afterKey.begin(), afterKey.end(), marker) < 2) continue;
            Report(Finding::MarkerInText,
                   std::string("\"") + marker +
                       "\" stands more than once in this click line; "
                       "the first one ends a part, so a file name or text that holds it is cut "
                       "(the markers # ^ & + = ~ may appear nowhere else)");
            return;
        }
    }

    // A branch's command is cut out between two markers; without the second it never runs.
    void ReportUnclosedBranch(std::string_view line) {
        // Each branch is reported when its opening marker is present and its closing one is absent
        // anywhere in the line, so one line can get both findings.
        for (const auto& [open, close, branch] :
             {std::tuple{'&', '+', "success"}, std::tuple{'=', '~', "failure"}}) {
            if (!Contains(line, std::string(1, open)) || Contains(line, std::string(1, close)))
                continue;
            Report(Finding::UnclosedBranch, std::string("the ") + branch + " command after \"" +
                                                open + "\" never runs without a \"" + close +
                                                "\" after it");
        }
    }

    // The checks run in a fixed order: an empty command is skipped, then come an unreadable
    // element, an element not on this screen, an unknown command, and a missing element. Each
    // failure returns, so a step gets at most one of these findings before CheckCommand runs.
    void CheckStep(const Step& step) {
        if (step.command.empty()) return;
        const std::string lower = LowerAscii(step.command);
        const auto reference = ReadReference(context_, screen_, step.element);
        if (!reference) {
            std::string message = "\"" + step.element + "\" names no element, so \"" +
                                  step.command + "\" does nothing";
            // A second read in small letters tells a case slip from a wrong name. For example,
            // "Picture1" fails, "picture1" reads, and the hint is added.
            if (ReadReference(context_, screen_, LowerAscii(step.element)))
                message += "; write it in small letters: \"" + LowerAscii(step.element) + "\"";
            Report(Finding::MissingElement, message);
            return;
        }
        // A step with no element, or with "video", skips the built test.
        if (!reference->word.empty() && !reference->built) {
            Report(Finding::MissingElement, step.element + " is not on " + screen_.name +
                                                ", so \"" + step.command + "\" does nothing");
            return;
        }
        if (!KnownCommand(lower)) {
            ReportUnknownCommand(step.command);
            return;
        }
        if (NeedsElement(lower) && reference->word.empty()) {
            Report(Finding::CommandWithoutElement,
                   "\"" + step.command + "\" needs an element before its \"#\", such as picture1");
            return;
        }
        CheckCommand(step, lower, *reference);
    }

    void ReportUnknownCommand(const std::string& command) {
        std::vector<std::string> words;
        for (const ScriptCommand& known : ScriptCommands()) words.emplace_back(known.word);
        // Only the first word is compared with the known command words. For example, "playsond
        // x.wav" compares "playsond".
        const std::string word = TextBefore(LowerAscii(command), " ");
        std::string message = "unknown command \"" + command + "\"";
        if (const auto closest = ClosestMatch(word, words))
            message += "; did you mean \"" + *closest + "\"?";
        Report(Finding::UnknownCommand, message);
    }

    // None of these checks returns early, so one command can draw several findings. Matching uses
    // Contains on the lowered text, while arguments are cut from the command as written, keeping
    // file names' case.
    void CheckCommand(const Step& step, const std::string& lower, const Reference& reference) {
        // Colour arguments are checked only on texts, lists and text windows. On other elements
        // textcolor and backcolor pass here unchecked.
        const bool colored =
            reference.word == "text" || reference.word == "list" || reference.word == "textwindow";
        if (colored && (Contains(lower, "textcolor") || Contains(lower, "backcolor")))
            CheckCommandColor(lower);
        if (lower == "checktext" && reference.word != "textwindow")
            Report(Finding::CheckOnNonField,
                   "checktext on " + step.element +
                       ", which is not a text window: the click stops with \"Invalid class "
                       "typecast\"");
        if (Contains(lower, "pause")) {
            const std::string tenths = Argument(step.command, 5);
            // An empty argument is not reported. For example, "pause 1.5" gives "1.5", which is no
            // whole number, so it is reported.
            if (!tenths.empty() && !ParseScenarioInt(tenths))
                Report(Finding::BadNumber, "pause \"" + tenths +
                                               "\" is not a whole number of "
                                               "tenths of a second; it does not wait");
        }
        // A missing sound gets IgnoredMissingFile while a missing video gets MissingFile; both
        // also get decode checks when present.
        if (Contains(lower, "playsound"))
            CheckNamedFile(context_, record_.place, Argument(step.command, 9), ValueKind::Sound,
                           Finding::IgnoredMissingFile);
        if (Contains(lower, "playvideo "))
            CheckNamedFile(context_, record_.place, Argument(step.command, 9), ValueKind::Video,
                           Finding::MissingFile);
        if (Contains(lower, "startprogram ")) CheckProgram(Argument(step.command, 12));
        if (lower == "victory" || lower == "lost") CheckOutcomeFiles(lower == "victory");
    }

    void CheckCommandColor(const std::string& lower) {
        try {
            ColorFromText(CommandColorText(lower));
        } catch (const ConversionError& error) {
            Report(Finding::BadColor, std::string(error.what()) +
                                          ": the click stops here; write the colour as clRed "
                                          "or $0000FF after the command word");
        }
    }

    // The message shows the path as written. For the search, a leading "../" or "..\" is replaced
    // by startDir, and any other path not starting with "/" is put after startDir. startDir is
    // joined directly, with no separator added.
    void CheckProgram(std::string path) {
        const std::string written = path;
        // Programs are named relative to the scenario folder, whose parent is where the game runs.
        if (path.starts_with("..\\") || path.starts_with("../"))
            path = context_.startDir + path.substr(3);
        else if (!path.starts_with("/"))
            path = context_.startDir + path;
        // A Windows program missing here still leads on to the game whose folder lies beside it.
        if (fileExists(path) || nextGameName(path)) return;
        Report(Finding::MissingProgram, "program \"" + written + "\" to start does not exist");
    }

    // Each missing outcome file is named, joined by " and ", and the verb turns plural when both
    // are missing. For example, if only losttexts.txt is missing, the finding ends "but
    // losttexts.txt does not exist".
    void CheckOutcomeFiles(bool victory) {
        const char* pictures = victory ? "victorypictures.txt" : "lostpictures.txt";
        const char* texts = victory ? "victorytexts.txt" : "losttexts.txt";
        std::string missing;
        for (const char* name : {pictures, texts}) {
            if (context_.File(name)) continue;
            missing += missing.empty() ? name : std::string(" and ") + name;
        }
        if (missing.empty()) return;
        Report(Finding::MissingOutcomeFile,
               std::string(victory ? "victory" : "lost") + " shows a screen built from " +
                   pictures + " and " + texts + ", but " + missing +
                   (Contains(missing, " and ") ? " do" : " does") + " not exist");
    }

    // These four references belong to the caller, so the checker must not outlive the context,
    // file or record it was built with. screen_ is its own value.
    CheckContext& context_;
    const CheckedFile& file_;
    const FoundRecord& record_;
    ScreenFiles screen_;
};

// The folding of the answer check: ASCII lower-casing, punctuation stripped, Cyrillic lowered.
std::string LooseFold(std::string_view text) {
    // ASCII letters are lowered before punctuation is stripped, and Cyrillic letters are lowered
    // last.
    return LowerCyrillic(StripPunctuation(LowerAscii(text)));
}

// Whether typing `typed` into text window N would match the record's line, exactly as the
// answer check builds its key.
bool TypedMatches(const FoundRecord& record, const std::string& typed) {
    // "#" is appended before stripping and trimming. The blanks after "*" and before "#" are then
    // dropped, in that order. The key matches when its folded form occurs anywhere in the folded
    // record line. An empty fold never matches.
    const std::string answer = TrimSpaces(StripPunctuation(typed + "#"));
    std::string key = "textwindow" + std::to_string(record.number) + "*rightanswer*" + answer;
    key = ReplaceAll(" #", "#", ReplaceAll("* ", "*", key));
    const std::string folded = LooseFold(key);
    return !folded.empty() && LooseFold(record.place.record).find(folded) != std::string::npos;
}

// Returns the first reason that applies, in this order: no closing "#", blanks at the ends,
// punctuation at the ends, and otherwise the folding itself.
std::string WhyNeverMatches(const FoundRecord& record) {
    if (!record.closed) return "the record has no closing \"#\"";
    if (TrimSpaces(record.value) != record.value) return "it has blanks at its ends";
    if (TrimSpaces(StripPunctuation(record.value)) != record.value)
        return "punctuation at its ends is dropped from what the player types";
    return "the answer check folds letter case and punctuation";
}

// The value is tried three ways: as written, trimmed, and without punctuation. Any match ends the
// check silently. The suggested record is the key followed by the trimmed value without
// punctuation, closed with "#".
void CheckAnswer(CheckContext& context, const FoundRecord& record) {
    const std::string& value = record.value;
    for (const std::string& typed : {value, TrimSpaces(value), StripPunctuation(value)})
        if (TypedMatches(record, typed)) return;
    const std::string better = TrimSpaces(StripPunctuation(value));
    context.diagnostics.Report(
        record.place, Finding::AnswerNeverMatches,
        "right answer \"" + value + "\" can never match what a player types: " +
            WhyNeverMatches(record) + "; write \"" + record.key + better + "#\"");
}

// The text window whose answer a step of the click line checks, or 0.
int CheckedTextWindow(const std::string& line) {
    // The key ends at the last "*" before the first "#", so the main step's element lies between
    // them. Without either character, no window is found.
    const std::size_t firstMark = line.find('#');
    const std::size_t keyEnd = line.rfind('*', firstMark);
    if (firstMark == std::string::npos || keyEnd == std::string::npos) return 0;
    const std::vector<Step> steps = {
        {TrimSpaces(line.substr(keyEnd + 1, firstMark - keyEnd - 1)), Between(line, "#", "^")},
        {Between(line, "^", "&"), Between(line, "&", "+")},
        {Between(line, "+", "="), Between(line, "=", "~")},
    };
    // The first step whose command is "checktext" in any case, on an element written "textwindowN"
    // in small letters, gives N. For example, "*button1*click*textwindow3#checktext^" gives 3.
    for (const Step& step : steps) {
        if (LowerAscii(step.command) != "checktext" || !step.element.starts_with("textwindow"))
            continue;
        return IntOrZero(step.element.substr(std::string_view("textwindow").size()));
    }
    return 0;
}

bool IsAnswerFinding(const Diagnostic& finding, int textWindow) {
    if (finding.file != "alltextwindows.txt") return false;
    if (finding.finding != Finding::AnswerNeverMatches &&
        finding.finding != Finding::FieldWithoutAnswer)
        return false;
    // The closing "*" keeps window 1 from matching the records of window 12. Only the two answer
    // findings of alltextwindows.txt are taken.
    const std::string prefix = "*textwindow" + std::to_string(textWindow) + "*";
    return FoldCase(finding.record).find(prefix) != std::string::npos;
}

}  // namespace

// Indices into findings.All(), in list order, of every finding on this line. When the line
// checktexts a window, the answer findings of that window are added, so the reasons its check
// fails are gathered with it.
std::vector<std::size_t> FindingsOfClickLine(const DiagnosticList& findings,
                                             const std::string& file, int line,
                                             const std::string& record) {
    const int textWindow = CheckedTextWindow(record);
    std::vector<std::size_t> met;
    const std::vector<Diagnostic>& all = findings.All();
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Diagnostic& finding = all[index];
        const bool onLine = finding.file == file && finding.line == line;
        if (onLine || (textWindow > 0 && IsAnswerFinding(finding, textWindow)))
            met.push_back(index);
    }
    return met;
}

// A ScriptChecker runs for each record of the Script kind.
void CheckScripts(CheckContext& context, const CheckedFile& file) {
    for (const FoundRecord& record : file.records) {
        if (record.spec->kind == ValueKind::Script) ScriptChecker(context, file, record).Check();
    }
}

// With no alltextwindows.txt, nothing is checked. The first pass marks each window that has an
// answer record and checks that answer. The second reports each unanswered window once, at its
// first record. Both arrays are indexed by record number, so numbers must lie in
// 0..TextWindowLimit.
void CheckAnswers(CheckContext& context) {
    const CheckedFile* file = context.File("alltextwindows.txt");
    if (!file) return;
    std::vector<bool> answered(TextWindowLimit + 1, false);
    for (const FoundRecord& record : file->records) {
        if (record.spec->kind != ValueKind::Answer) continue;
        answered[record.number] = true;
        CheckAnswer(context, record);
    }
    std::vector<bool> reported(TextWindowLimit + 1, false);
    for (const FoundRecord& record : file->records) {
        if (record.spec->element != "textwindow" || answered[record.number] ||
            reported[record.number])
            continue;
        reported[record.number] = true;
        context.diagnostics.Report(record.place, Finding::FieldWithoutAnswer,
                                   "text window " + std::to_string(record.number) +
                                       " has no right answer (*textwindow" +
                                       std::to_string(record.number) +
                                       "*rightanswer*...#), so checktext on it never succeeds");
    }
}

}  // namespace velmora
