/*
 * Turns the program's arguments into Options. parseOptions reads them left to right, and an option
 * that takes a value consumes the next argument through a lambda that advances the loop's index.
 * The first mistake ends the reading and comes back as text in ParsedOptions, beside whatever
 * options were set before it. Sizes go through parseSize and then beyondAnyScreen, which bounds
 * each side by MaxScreenSide. ReadCommandLine drops argv[0], parses the rest and, on a mistake,
 * prints it with the usage text and leaves the options empty.
 */
#include "session/Options.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "session/Shell.h"

namespace velmora {
namespace {

// "1024x768" with both sides above zero; nothing for any other text.
std::optional<Size> parseSize(const std::string& text) {
    // Only the first x splits the text: in 10x20x30 the height part 20x30 stops parsing at its x,
    // so afterHeight falls short of end and the text is refused.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    Size size;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading blanks or plus sign but does take a minus, so -5x10 parses a
    // width of -5, which the check below refuses as not above zero; an empty side, as in x20, is
    // an invalid_argument error.
    const auto [afterWidth, widthError] = std::from_chars(begin, begin + x, size.width);
    const auto [afterHeight, heightError] = std::from_chars(begin + x + 1, end, size.height);
    // The end pointers must land exactly on the x and on the end of the text, so 10px20 and
    // 10x20px are refused; a side too large for int comes back as result_out_of_range.
    if (widthError != std::errc() || heightError != std::errc() || afterWidth != begin + x ||
        afterHeight != end || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

// Why a size no screen has is refused; empty for a size a screen may have.
std::string beyondAnyScreen(const std::string& option, Size size) {
    // A side equal to MaxScreenSide passes: 8192x8192 gives an empty text, while 8193x100 gives a
    // message such as "--screen 8193x100 is larger than any screen".
    if (size.width <= MaxScreenSide && size.height <= MaxScreenSide) return {};
    return option + " " + SizeText(size) + " is larger than any screen: each side may be at most " +
           std::to_string(MaxScreenSide) + " pixels";
}

// "800x600,1024x768": every size valid, at least one.
std::optional<std::vector<Size>> parseSizes(const std::string& text) {
    std::vector<Size> sizes;
    std::size_t start = 0;
    // The loop runs while start is at most the length, so a trailing comma yields one more, empty
    // piece: "800x600," fails on it, and an empty text fails on its single empty piece, which is
    // what demands at least one size.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        // For the last piece comma is npos; substr clamps the count to the characters left, so the
        // piece runs to the end of the text.
        const auto size = parseSize(text.substr(start, comma - start));
        if (!size) return std::nullopt;
        sizes.push_back(*size);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return sizes;
}

}  // namespace

std::string SizeText(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    // The index is also moved by value(), so the loop's own increment then steps past the argument
    // the option consumed.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument as the value whatever it looks like, even one starting with a
        // dash; with no argument left it returns nothing and leaves i alone, and the option then
        // reports its own message.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--speak") {
            options.speak = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--choose") {
            options.choose = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--client" || argument == "--screen") {
            const auto text = value();
            const auto size = text ? parseSize(*text) : std::nullopt;
            if (!size) {
                parsed.error = argument + " needs a size such as 1024x768";
                return parsed;
            }
            // The error is assigned even when the size fits; an empty text keeps the result valid,
            // so only a refusal returns here.
            parsed.error = beyondAnyScreen(argument, *size);
            if (!parsed.error.empty()) return parsed;
            (argument == "--client" ? options.client : options.screen) = size;
        } else if (argument == "--script" || argument == "--dump") {
            const auto text = value();
            if (!text || text->empty()) {
                parsed.error = argument + " needs a file name";
                return parsed;
            }
            (argument == "--script" ? options.script : options.dump) = *text;
        } else if (argument == "--check") {
            options.check = true;
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            // The nine characters of --format= are cut off, so --format=json gives json; --format=
            // alone gives an empty value, refused like any other word.
            const auto text = argument == "--format" ? value() : argument.substr(9);
            if (!text || (*text != "text" && *text != "json")) {
                parsed.error = "--format needs text or json";
                return parsed;
            }
            options.format = *text;
        } else if (argument == "--watch") {
            options.watch = true;
        } else if (argument == "--test") {
            options.test = true;
        } else if (argument == "--results" || argument == "--preview") {
            const auto text = value();
            if (!text || text->empty()) {
                parsed.error = argument + " needs a file name";
                return parsed;
            }
            (argument == "--results" ? options.results : options.preview) = *text;
        } else if (argument == "--export-web") {
            const auto text = value();
            if (!text || text->empty()) {
                parsed.error = argument + " needs a folder";
                return parsed;
            }
            options.exportWeb = *text;
        } else if (argument == "--write-only-in") {
            const auto text = value();
            if (!text || text->empty()) {
                parsed.error = argument + " needs a folder";
                return parsed;
            }
            options.writeOnlyIn = *text;
        } else if (argument == "--preview-sizes") {
            const auto text = value();
            const auto sizes = text ? parseSizes(*text) : std::nullopt;
            if (!sizes) {
                parsed.error = "--preview-sizes needs sizes such as 800x600,1024x768";
                return parsed;
            }
            for (const Size size : *sizes) {
                parsed.error = beyondAnyScreen(argument, size);
                if (!parsed.error.empty()) return parsed;
            }
            options.previewSizes = *sizes;
        } else if (argument == "--preview-outcome") {
            const auto text = value();
            // An empty optional compares unequal to both words, so a missing value also ends in
            // the error.
            if (text == "victory" || text == "lost") {
                options.previewScreen = *text == "victory" ? Options::PreviewScreen::Victory
                                                           : Options::PreviewScreen::Lost;
            } else {
                parsed.error = "--preview-outcome needs victory or lost";
                return parsed;
            }
        } else if (options.test && argument.ends_with(".walk")) {
            options.testScripts.push_back(argument);
        } else if (!argument.starts_with("-") && !options.game) {
            options.game = argument;
        } else {
            parsed.error = argument.starts_with("-") ? "unknown option " + argument
                                                     : "more than one game named: " + argument;
            return parsed;
        }
    }
    // Checked after the loop because --format may come before --check; the options read so far
    // stay in parsed beside the error.
    if (options.format && !options.check) parsed.error = "--format goes with --check";
    return parsed;
}

std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [options] [GAME]\n"
           "Plays the game in the folder data_<program name> of the current directory, or GAME:\n"
           "a scenario folder data_<name>, the folder holding one, or <name>.exe beside it.\n\n"
           "  --client WxH     show the window with a client area of exactly W x H pixels\n"
           "  --screen WxH     the screen size the game uses for fonts, outlines and backgrounds\n"
           "  --headless       run without a display and with a silent audio output;\n"
           "                   needs --script or --dump\n"
           "  --speak          read the game aloud (F2 switches it on and off while playing)\n"
           "  --script FILE    run the walkthrough steps of FILE, then close and exit\n"
           "  --dump FILE      write the inspection JSON to FILE ('-': standard output)\n"
           "  --check          check the game's scenario files and every file they name, without\n"
           "                   playing; prints file:line:column: severity: message for each\n"
           "                   mistake; exit code 0 without errors, 1 with errors\n"
           "  --format=json    with --check: write the findings as JSON\n"
           "  --export-web OUT  write the game as a web site into the folder OUT: the web\n"
           "                   player, the game's files (videos and sounds a browser cannot\n"
           "                   play converted) and every game its chain leads to; any web\n"
           "                   server serves OUT, also from a path below the site's root\n"
           "  --watch          rebuild the screen shown when a file of the game folder is saved,\n"
           "                   and on F5; list the check's findings and the game's errors in a\n"
           "                   panel; F6, F7 and F8 show the victory screen, the loss screen\n"
           "                   (no mark is written) and the main scene\n"
           "  --test [SCRIPT...]  run walkthrough scripts (default: every tests/*.walk of\n"
           "                   the game folder), each in a fresh game; exit 0 when all pass\n"
           "  --results FILE   write failed expectations of --script to FILE\n"
           "  --write-only-in DIR  let the dump and screenshot steps of --script write only\n"
           "                   inside DIR (--test runs every script so)\n"
           "  --preview OUT.png  write a contact sheet of the scene at common screen sizes\n"
           "  --preview-sizes WxH,WxH,...  the sizes of the contact sheet\n"
           "  --preview-outcome victory|lost  preview that outcome screen instead\n"
           "  --demo           play the demo game installed with the program\n"
           "  --choose         without GAME, choose the game in a window: one of the last games\n"
           "                   played, or any folder\n"
           "  --verbose        say on standard error what the program falls back on\n"
           "  --help           show this text\n"
           "  --version        show the version\n";
}

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine read;
    read.programPath = argc > 0 ? argv[0] : "velmora";
    read.name = ProgramFileName(read.programPath);
    // min(argc, 1) skips argv[0] when there is one, so with argc of zero the vector is empty and
    // the path is velmora.
    const ParsedOptions parsed =
        parseOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    // On a mistake options stays empty, which tells the caller the command line was refused.
    if (parsed.error.empty())
        read.options = parsed.options;
    else
        std::cerr << read.name << ": " << parsed.error << "\n" << usageText(read.name);
    return read;
}

}  // namespace velmora
