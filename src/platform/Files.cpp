#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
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
    // Most often only the last name is not as written (a file that is not there, or one named
    // in other letters) and its folder is: one look into that folder then, not one at each
    // folder above it. A scene's lookups of files a game does not have take this way.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string_view name = std::string_view(path).substr(slash + 1);
        const std::string folder = path.substr(0, slash + 1);
        if (!name.empty() && name != "." && name != ".." && nameExists(folder)) {
            const std::string match = folderListings().findIgnoringCase(folder, name);
            return match.empty() ? path : folder + match;
        }
    }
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

namespace {

// The path as written, in the system's form: UTF-8, "/" between folders.
std::string pathAsWritten(const std::string& enginePath) {
    std::string utf8 = cp1251ToUtf8(enginePath);
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return utf8;
}

}  // namespace

std::string nativePath(const std::string& enginePath) {
    return resolveLetterCase(pathAsWritten(enginePath));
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

std::string notAFileKind(const std::string& enginePath) {
    if (enginePath.empty()) return {};
    const std::string path = nativePath(enginePath);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ELOOP ? "a loop of links" : "a link that leads to nothing";
    if (S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return "a folder";
    if (S_ISFIFO(status.st_mode)) return "a named pipe";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    return "a device";
}

std::optional<std::string> readWholeFile(const std::string& enginePath) {
    if (!fileExists(enginePath)) return std::nullopt;
    std::ifstream in(toFsPath(enginePath), std::ios::binary);
    if (!in) throw InOutError(describeErrno(errno) + ": " + enginePath);
    std::string bytes;
    std::error_code ignored;
    const auto expected = fs::file_size(toFsPath(enginePath), ignored);
    if (!ignored) bytes.reserve(static_cast<std::size_t>(expected));
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, in.gcount());
    if (in.bad()) throw InOutError(describeErrno(errno) + ": " + enginePath);
    return bytes;
}

namespace {

// Creates a new file beside the target under a name nobody else uses: never an existing file,
// never through a link planted at a predictable name. Returns its descriptor and path.
int createTemporaryBeside(const fs::path& target, fs::path& temporary) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%d-%016llx.tmp", static_cast<int>(getpid()),
                      static_cast<unsigned long long>(random()));
        temporary = target;
        temporary += suffix;
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's entry for a renamed file is on disk too once this returns; failure is harmless.
void syncFolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void writeFileReplacing(const std::string& enginePath, const std::string& bytes) {
    const fs::path target = toFsPath(enginePath);
    fs::path temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) throw InOutError(describeErrno(errno) + ": " + enginePath);
    int failure = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        throw InOutError(describeErrno(failure) + ": " + enginePath);
    }
    syncFolderOf(target);
}

std::optional<FileStamp> regularFileStamp(const std::string& enginePath) {
    if (enginePath.empty()) return std::nullopt;
    struct stat info {};
    // The name as written first: a lookup makes one call to the system, not one to find out the
    // name's letter case and one more for the stamp.
    const std::string written = pathAsWritten(enginePath);
    if (::stat(written.c_str(), &info) != 0 &&
        ::stat(resolveLetterCase(written).c_str(), &info) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
    };
    return FileStamp{
        static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
        static_cast<long long>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

long long fileClockNowNs() {
    timespec now{};
    // Emscripten's library refuses the coarse clock: read as zero, no file would ever settle
    // and each lookup would read its scenario file again.
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

std::string currentDirectory() {
    std::error_code ec;
    return utf8ToCp1251(fs::current_path(ec).string());
}

}  // namespace velmora
