#include "authoring/WebExport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "authoring/GameCheck.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Launcher.h"
#include "platform/MediaConvert.h"
#include "platform/Picture.h"
#include "session/JsonWriter.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// The list of the site's files, which the page reads before the game starts.
constexpr const char* ManifestName = "game.json";
// The games' files one after another, which the page downloads in one request: a browser fetches
// at most six files at a time from a host, and a game has dozens of small ones.
constexpr const char* PackName = "game.pack";
// Where an earlier export kept the games' files one by one.
constexpr const char* EarlierGamesFolder = "game";
// Where the files converted for the browser are written before they go into the pack.
constexpr const char* ConvertingFolder = ".converting";

enum class Conversion { None, Png, Wav, Webm };

struct SiteFile {
    fs::path source;
    std::string
        path;  // as the engine opens it, from the folder holding the games: "data_demo/a.bmp"
    Conversion conversion = Conversion::None;
    // A video's size as the program opens it, which the page takes without waiting for the
    // browser to read the video.
    std::optional<Size> video;
};

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string extensionOf(const fs::path& file) {
    const std::string extension = lowerAscii(file.extension().string());
    return extension.empty() ? extension : extension.substr(1);
}

bool isOneOf(const std::string& extension, std::initializer_list<const char*> extensions) {
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool isMediaFile(const fs::path& file) {
    return isOneOf(extensionOf(file),
                   {"wav", "mp3", "ogg", "oga", "opus", "avi", "mpg", "mpeg", "mp4", "m4a", "webm",
                    "mkv", "wmv", "wma", "mov", "flv", "aac", "flac"});
}

// What a browser needs done to a file of the game before it can use it.
Conversion conversionOf(const fs::path& file, const std::string& enginePath) {
    const std::string extension = extensionOf(file);
    if (isMediaFile(file)) {
        switch (BrowserMediaOf(file.string())) {
            case BrowserMedia::AsWav:
                return Conversion::Wav;
            case BrowserMedia::AsWebm:
                return Conversion::Webm;
            default:
                return Conversion::None;
        }
    }
    // Pictures of the kinds every browser decodes go as they are; the engine's other kinds (PCX,
    // TGA, TIFF...) as PNG.
    if (isOneOf(extension, {"bmp", "dib", "png", "jpg", "jpeg", "jpe", "gif", "webp", "ico"}))
        return Conversion::None;
    try {
        CheckPictureExtension(enginePath);
        return Conversion::Png;
    } catch (const PictureError&) {
        return Conversion::None;  // no picture at all
    }
}

// The name a converted file is written under before it goes into the pack: its name with the new
// kind's added, which tells the converter what to write.
std::string convertedName(const SiteFile& file) {
    switch (file.conversion) {
        case Conversion::Png:
            return file.path + ".png";
        case Conversion::Wav:
            return file.path + ".wav";
        case Conversion::Webm:
            return file.path + ".webm";
        case Conversion::None:
            break;
    }
    return file.path;
}

// Every byte but letters, digits, "-._~" and "/" as %XX, as a URL's path takes a file name.
std::string urlPath(const std::string& name) {
    std::string url;
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

// The programs the startprogram commands of a scenario text name, as written.
std::vector<std::string> startedPrograms(const std::string& text) {
    static const std::string command = "startprogram ";
    const std::string lower = lowerAscii(text);
    std::vector<std::string> programs;
    for (std::size_t at = lower.find(command); at != std::string::npos;
         at = lower.find(command, at + command.size())) {
        const std::size_t begin = at + command.size();
        const std::size_t end = text.find_first_of("^#\r\n", begin);
        std::string program = text.substr(begin, end == std::string::npos ? end : end - begin);
        while (!program.empty() && program.back() == ' ') program.pop_back();
        if (!program.empty()) programs.push_back(program);
    }
    return programs;
}

std::vector<fs::path> scenarioFiles(const fs::path& dataFolder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error))
        if (entry.is_regular_file(error) && extensionOf(entry.path()) == "txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path dataFolderOf(const std::string& startDir, const std::string& programName) {
    return fs::path(startDir) / ("data_" + programName);
}

// The games' files, folders first in name order, so a site is the same at every export.
std::vector<SiteFile> gameFiles(const std::string& startDir,
                                const std::vector<std::string>& games) {
    std::vector<SiteFile> files;
    for (const std::string& game : games) {
        const fs::path folder = dataFolderOf(startDir, game);
        std::vector<fs::path> found;
        std::error_code error;
        for (auto entry = fs::recursive_directory_iterator(folder, error);
             !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
            if (entry->is_regular_file(error)) found.push_back(entry->path());
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) {
            const std::string path =
                fs::path("data_" + game) / file.lexically_relative(folder).generic_string();
            files.push_back({file, fs::path(path).generic_string(),
                             conversionOf(file, utf8ToCp1251(path)),
                             isMediaFile(file) ? VideoSizeOf(file.string()) : std::nullopt});
        }
    }
    return files;
}

bool isInside(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// Makes the output folder ready: a new or empty folder, or one an export wrote before (whose
// game files are replaced). Never a folder of the games.
fs::path prepareOutput(const WebExportRequest& request, const std::vector<std::string>& games) {
    const fs::path output = fs::weakly_canonical(fs::absolute(request.output));
    for (const std::string& game : games) {
        const fs::path folder = fs::weakly_canonical(dataFolderOf(request.startDir, game));
        if (output == folder || isInside(output, folder))
            throw WebExportError(output.string() + " lies in the game folder " + folder.string() +
                                 ", which an export never writes: choose another folder");
    }
    std::error_code error;
    if (fs::exists(output, error)) {
        if (!fs::is_directory(output, error))
            throw WebExportError(output.string() + " is not a folder");
        if (!fs::is_empty(output, error) && !fs::exists(output / ManifestName, error))
            throw WebExportError(output.string() +
                                 " is not empty and holds no exported game: choose a new or "
                                 "empty folder");
        fs::remove_all(output / EarlierGamesFolder, error);
        fs::remove_all(output / ConvertingFolder, error);
    }
    fs::create_directories(output, error);
    if (error) throw WebExportError("cannot make " + output.string() + ": " + error.message());
    return output;
}

void copyInto(const fs::path& source, const fs::path& target) {
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) throw WebExportError("cannot write " + target.string() + ": " + error.message());
}

// The player's own files, as they are.
std::vector<std::string> copyPlayer(const fs::path& player, const fs::path& output) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(player, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string name = entry->path().lexically_relative(player).generic_string();
        copyInto(entry->path(), output / name);
        names.push_back(name);
    }
    if (error) throw WebExportError("cannot read the web player in " + player.string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file whose bytes go into the pack for a game file: the file itself, or its conversion for
// the browser written into the folder converting. A conversion that fails leaves the file as it
// was and says why.
fs::path browserFile(const SiteFile& file, const fs::path& converting,
                     const std::function<void(double)>& fraction, WebExportResult& result) {
    if (file.conversion == Conversion::None) return file.source;
    const fs::path target = converting / convertedName(file);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    try {
        switch (file.conversion) {
            case Conversion::Png:
                WritePictureAsPng(utf8ToCp1251(file.source.string()), target.string());
                break;
            case Conversion::Wav:
                ConvertForBrowser(file.source.string(), target.string(), BrowserMedia::AsWav,
                                  fraction);
                break;
            case Conversion::Webm:
                ConvertForBrowser(file.source.string(), target.string(), BrowserMedia::AsWebm,
                                  fraction);
                break;
            case Conversion::None:
                break;
        }
        ++result.converted;
        return target;
    } catch (const EngineError& failure) {
        fs::remove(target, error);
        result.problems.push_back(file.path + ": cannot convert it for the browser (" +
                                  cp1251ToUtf8(failure.what()) + "); it is copied as it is");
        return file.source;
    }
}

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Where a game file lies in the pack.
struct PackedFile {
    std::string path;  // as the engine opens it, from the folder holding the games
    std::uint64_t at = 0;
    std::uint64_t bytes = 0;
    std::optional<Size> video;
};

// The pack as it is written: each file's bytes after the last one's, and a hash of them all, so
// that a game changed in any byte is a new version of the site.
class PackWriter {
  public:
    explicit PackWriter(const fs::path& file)
        : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
        if (!out_) throw WebExportError("cannot write " + file.string());
    }

    PackedFile append(const std::string& path, const fs::path& source) {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw WebExportError("cannot read " + source.string());
        PackedFile packed{path, size_, 0, std::nullopt};
        std::vector<char> buffer(1 << 16);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            const std::string_view chunk(buffer.data(), static_cast<std::size_t>(in.gcount()));
            out_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            hash_ = fnv1a(chunk, hash_);
            packed.bytes += chunk.size();
        }
        if (!out_) throw WebExportError("cannot write " + file_.string());
        size_ += packed.bytes;
        return packed;
    }

    void finish() {
        if (!out_.flush()) throw WebExportError("cannot write " + file_.string());
    }
    std::uint64_t size() const { return size_; }
    std::uint64_t hash() const { return hash_; }

  private:
    fs::path file_;
    std::ofstream out_;
    std::uint64_t size_ = 0;
    std::uint64_t hash_ = fnv1a("");
};

std::string jsonText(const std::function<void(JsonWriter&)>& write) {
    JsonWriter out;
    write(out);
    out.finish();
    return std::string(out.text());
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw WebExportError("cannot write " + file.string());
}

std::string manifestText(const std::string& name, const std::vector<std::string>& games,
                         const std::vector<PackedFile>& files, std::uint64_t packBytes,
                         const std::vector<std::string>& fonts) {
    return jsonText([&](JsonWriter& out) {
        out.beginObject();
        out.key("files");
        out.beginArray();
        for (const PackedFile& file : files) {
            out.beginObject();
            out.key("at");
            out.number(static_cast<std::int64_t>(file.at));
            out.key("bytes");
            out.number(static_cast<std::int64_t>(file.bytes));
            out.key("path");
            out.utf8String(file.path);
            if (file.video) {
                out.key("video");
                out.beginObject();
                out.key("height");
                out.number(file.video->height);
                out.key("width");
                out.number(file.video->width);
                out.endObject();
            }
            out.endObject();
        }
        out.endArray();
        out.key("fonts");
        out.beginArray();
        for (const std::string& font : fonts) out.utf8String(urlPath(font));
        out.endArray();
        out.key("games");
        out.beginArray();
        for (const std::string& game : games) out.utf8String(game);
        out.endArray();
        out.key("name");
        out.utf8String(name);
        out.key("pack");
        out.beginObject();
        out.key("bytes");
        out.number(static_cast<std::int64_t>(packBytes));
        out.key("url");
        out.utf8String(PackName);
        out.endObject();
        out.endObject();
    });
}

// What a phone or tablet needs to add the game to its home screen.
std::string webAppManifestText(const std::string& name, bool hasIcon) {
    return jsonText([&](JsonWriter& out) {
        out.beginObject();
        out.key("background_color");
        out.utf8String("#000000");
        out.key("display");
        out.utf8String("fullscreen");
        if (hasIcon) {
            out.key("icons");
            out.beginArray();
            out.beginObject();
            out.key("sizes");
            out.utf8String("any");
            out.key("src");
            out.utf8String("icon.svg");
            out.key("type");
            out.utf8String("image/svg+xml");
            out.endObject();
            out.endArray();
        }
        out.key("name");
        out.utf8String(name);
        out.key("scope");
        out.utf8String(".");
        out.key("short_name");
        out.utf8String(name);
        out.key("start_url");
        out.utf8String(".");
        out.endObject();
    });
}

// Keeps every file of the site in the browser's cache at the first visit, and answers from it
// after: the game plays offline. A new export is a new cache; the caches of other sites on the
// same host are left alone.
std::string serviceWorkerText(const std::vector<std::string>& urls, std::uint64_t version) {
    std::string list;
    for (const std::string& url : urls) list += "  \"" + url + "\",\n";
    char versionText[17];
    std::snprintf(versionText, sizeof versionText, "%016llx",
                  static_cast<unsigned long long>(version));
    return "// Keeps the game's site for playing offline. Written by velmora --export-web.\n"
           "const PREFIX = \"velmora \" + self.registration.scope + \" \";\n"
           "const CACHE = PREFIX + \"" +
           std::string(versionText) +
           "\";\n"
           "const FILES = [\n  \"./\",\n" +
           list +
           "];\n"
           "self.addEventListener(\"install\", (event) => {\n"
           "  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))\n"
           "    .then(() => self.skipWaiting()));\n"
           "});\n"
           "self.addEventListener(\"activate\", (event) => {\n"
           "  event.waitUntil(caches.keys().then((keys) => Promise.all(keys\n"
           "    .filter((key) => key.startsWith(PREFIX) && key !== CACHE)\n"
           "    .map((key) => caches.delete(key)))).then(() => self.clients.claim()));\n"
           "});\n"
           "self.addEventListener(\"fetch\", (event) => {\n"
           "  event.respondWith(caches.open(CACHE)\n"
           "    .then((cache) => cache.match(event.request, { ignoreSearch: true }))\n"
           "    .then((kept) => kept || fetch(event.request)));\n"
           "});\n";
}

// The families of faces the games' captions are drawn in: Sans, which draws every name no other
// family claims, and those of the fonts their scenes name.
std::set<FaceFamily> familiesNamed(const std::string& startDir,
                                   const std::vector<std::string>& games) {
    std::set<FaceFamily> families{FaceFamily::Sans};
    for (const std::string& game : games) {
        const std::string dataDir = utf8ToCp1251(dataFolderOf(startDir, game).string()) + "/";
        for (const std::string& name : RecordValuesOf(dataDir, ValueKind::FontName))
            families.insert(FaceFamilyOf(name));
    }
    return families;
}

// Copies the fonts of the families into the site; their names there, "fonts/x.ttf". A font the
// games never ask for would only lengthen every first visit.
std::vector<std::string> copyFonts(const std::vector<ExportFont>& fonts,
                                   const std::set<FaceFamily>& families, const fs::path& output) {
    std::vector<std::string> names;
    for (const ExportFont& font : fonts) {
        if (!families.contains(font.family)) continue;
        const std::string name = "fonts/" + fs::path(font.path).filename().string();
        copyInto(font.path, output / name);
        names.push_back(name);
    }
    return names;
}

// The font a line of the player's page asks for ("fonts/x.ttf"), if it names one.
std::optional<std::string> fontAskedFor(std::string_view line) {
    constexpr std::string_view kAddress = "href=\"";
    const std::size_t at = line.find(std::string(kAddress) + "fonts/");
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + kAddress.size();
    return std::string(line.substr(from, line.find('"', from) - from));
}

// The player's page preloads every font it knows; the site's page keeps the lines of those the
// site holds, as asking for a file the site lacks is an error in the browser's console.
void keepPreloadsOf(const std::vector<std::string>& fonts, const fs::path& page) {
    const std::string text = readFile(page);
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        const std::string_view line(text.data() + start, end - start);
        start = end;
        const std::optional<std::string> font = fontAskedFor(line);
        if (!font || std::find(fonts.begin(), fonts.end(), *font) != fonts.end()) kept += line;
    }
    writeText(page, kept);
}

}  // namespace

std::vector<std::string> GameChain(const std::string& startDir, const std::string& programName) {
    std::vector<std::string> games{programName};
    std::set<std::string> seen{lowerAscii(programName)};
    const std::string engineStart = utf8ToCp1251(startDir) + "/";
    for (std::size_t next = 0; next < games.size(); ++next) {
        for (const fs::path& scenario : scenarioFiles(dataFolderOf(startDir, games[next]))) {
            for (std::string program : startedPrograms(readFile(scenario))) {
                // Written relative to the scenario folder, whose parent holds the games, or to
                // that parent, where the game plays.
                if (program.starts_with("..\\") || program.starts_with("../"))
                    program = engineStart + program.substr(3);
                else if (!program.starts_with("/"))
                    program = engineStart + program;
                const std::optional<std::string> game = nextGameName(program);
                if (game && seen.insert(lowerAscii(*game)).second) games.push_back(*game);
            }
        }
    }
    return games;
}

WebExportResult ExportWebSite(const WebExportRequest& request, const ExportProgress& progress) {
    std::error_code error;
    if (!fs::is_regular_file(fs::path(request.player) / "index.html", error))
        throw WebExportError("no web player in " + request.player);
    WebExportResult result;
    result.games = GameChain(request.startDir, request.programName);
    const fs::path output = prepareOutput(request, result.games);
    std::vector<std::string> siteFiles = copyPlayer(request.player, output);
    const std::vector<std::string> fonts =
        copyFonts(request.fonts, familiesNamed(request.startDir, result.games), output);
    keepPreloadsOf(fonts, output / "index.html");

    const std::vector<SiteFile> files = gameFiles(request.startDir, result.games);
    const fs::path converting = output / ConvertingFolder;
    PackWriter pack(output / PackName);
    std::vector<PackedFile> packed;
    ExportStep step;
    step.total = files.size();
    for (const SiteFile& file : files) {
        step.file = file.path;
        step.fraction = 0.0;
        if (progress) progress(step);
        const auto fraction = [&](double done) {
            step.fraction = done;
            if (progress) progress(step);
        };
        packed.push_back(pack.append(file.path, browserFile(file, converting, fraction, result)));
        packed.back().video = file.video;
        ++step.done;
    }
    pack.finish();
    fs::remove_all(converting, error);
    result.files = files.size();

    const std::string manifest =
        manifestText(request.programName, result.games, packed, pack.size(), fonts);
    writeText(output / ManifestName, manifest);
    const bool hasIcon = fs::exists(output / "icon.svg", error);
    writeText(output / "app.webmanifest", webAppManifestText(request.programName, hasIcon));

    std::vector<std::string> urls;
    for (const std::string& name : siteFiles) urls.push_back(urlPath(name));
    for (const std::string& font : fonts) urls.push_back(urlPath(font));
    urls.push_back(PackName);
    urls.push_back(ManifestName);
    urls.push_back("app.webmanifest");
    std::uint64_t version = fnv1a(manifest, pack.hash());
    for (const std::string& name : siteFiles) version = fnv1a(readFile(output / name), version);
    writeText(output / "sw.js", serviceWorkerText(urls, version));
    if (progress) progress(step);
    return result;
}

}  // namespace velmora
