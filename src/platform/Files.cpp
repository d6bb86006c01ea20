#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/Encoding.h"
#include "platform/Errors.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {
fs::path toFsPath(const std::string& enginePath) {
    return fs::path(nativePath(enginePath));
}

std::string describeErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "File access denied";
        case ENOSPC:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(error);
    }
}

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool nameExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Which names a folder holds, by their letter-case-folded form. A listing is kept while the
// folder's modification time stays the same. A folder changed shortly before it was listed may
// change again within the same tick of the file system's clock, so such a listing is taken
// again at the next look-up instead of being trusted.
class FolderListings {
  public:
    // The name in folder that equals name when letter case is ignored; the first in byte order
    // when several do. Empty when none does or the folder cannot be read.
    std::string findIgnoringCase(const std::string& folder, std::string_view name) {
        struct stat status {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return {};
        const std::int64_t modified = nanoseconds(status.st_mtim);
        const std::string key = absoluteKey(folder);
        std::lock_guard lock(mutex_);
        Listing& listing = listings_[key];
        if (!listing.trusted || listing.modified != modified) listing = list(folder, modified);
        const auto found = listing.byFoldedName.find(foldLetterCase(name));
        return found == listing.byFoldedName.end() ? std::string() : found->second;
    }

  private:
    struct Listing {
        std::int64_t modified = 0;
        bool trusted = false;
        std::unordered_map<std::string, std::string> byFoldedName;
    };

    // Two seconds covers the coarsest clock of the file systems a game folder may lie on (FAT).
    static constexpr std::int64_t kClockTick = 2'000'000'000;

    static std::string absoluteKey(const std::string& folder) {
        if (folder.starts_with('/')) return folder;
        std::error_code ec;
        return fs::current_path(ec).string() + "/" + folder;
    }

    static Listing list(const std::string& folder, std::int64_t modified) {
        Listing listing;
        listing.modified = modified;
        const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        listing.trusted = now - modified >= kClockTick;
        std::error_code ec;
        for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::string name = it->path().filename().string();
            auto [slot, added] = listing.byFoldedName.try_emplace(foldLetterCase(name), name);
            if (!added && name < slot->second) slot->second = std::move(name);
        }
        return listing;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

FolderListings& folderListings() {
    static FolderListings listings;
    return listings;
}

// Each component that does not exist as written is looked up ignoring letter case; from the
// first component that matches nothing on, the rest of the path stays as written.
std::string resolveLetterCase(const std::string& path) {
    if (path.empty() || nameExists(path)) return path;
    std::string resolved = path.starts_with('/') ? "/" : "";
    std::size_t start = resolved.size();
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view name = std::string_view(path).substr(start, end - start);
        std::string candidate = resolved + std::string(name);
        if (!name.empty() && name != "." && name != ".." && !nameExists(candidate)) {
            const std::string match = folderListings().findIgnoringCase(resolved, name);
            if (match.empty()) return resolved + path.substr(start);
            candidate = resolved + match;
        }
        resolved = std::move(candidate);
        if (end < path.size()) resolved += '/';
        start = end + 1;
    }
    return resolved;
}

}  // namespace

std::string foldLetterCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (byte >= 'A' && byte <= 'Z') {
            folded += static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xD0 && next >= 0x80 && next <= 0x8F) {  // U+0400..U+040F, as Ё
            folded += '\xD1';
            folded += static_cast<char>(next + 0x10);
            ++i;
        } else if (byte == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А..П
            folded += '\xD0';
            folded += static_cast<char>(next + 0x20);
            ++i;
        } else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
            folded += '\xD1';
            folded += static_cast<char>(next - 0x20);
            ++i;
        } else if (byte == 0xD2 && next == 0x90) {  // Ґ
            folded += "\xD2\x91";
            ++i;
        } else {
            folded += static_cast<char>(byte);
        }
    }
    return folded;
}

std::string nativePath(const std::string& enginePath) {
    std::string utf8 = cp1251ToUtf8(enginePath);
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return resolveLetterCase(utf8);
}

bool fileExists(const std::string& enginePath) {
    if (enginePath.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(toFsPath(enginePath), ec);
}

bool directoryExists(const std::string& enginePath) {
    if (enginePath.empty()) return false;
    std::error_code ec;
    return fs::is_directory(toFsPath(enginePath), ec);
}

std::optional<std::string> readWholeFile(const std::string& enginePath) {
    if (!fileExists(enginePath)) return std::nullopt;
    std::ifstream in(toFsPath(enginePath), std::ios::binary);
    if (!in) throw InOutError(describeErrno(errno) + ": " + enginePath);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw InOutError(describeErrno(errno) + ": " + enginePath);
    return std::move(bytes).str();
}

void writeFileReplacing(const std::string& enginePath, const std::string& bytes) {
    const fs::path target = toFsPath(enginePath);
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw InOutError(describeErrno(errno));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            const int error = errno;
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw InOutError(describeErrno(error));
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw InOutError(describeErrno(ec.value()));
    }
}

std::string currentDirectory() {
    std::error_code ec;
    return utf8ToCp1251(fs::current_path(ec).string());
}

}  // namespace velmora
