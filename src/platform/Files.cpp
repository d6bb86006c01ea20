#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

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
}  // namespace

std::string nativePath(const std::string& enginePath) {
    std::string utf8 = cp1251ToUtf8(enginePath);
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return utf8;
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
    if (fd < 0) throw InOutError(describeErrno(errno));
    int failure = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        throw InOutError(describeErrno(failure));
    }
    syncFolderOf(target);
}

std::optional<FileStamp> regularFileStamp(const std::string& enginePath) {
    if (enginePath.empty()) return std::nullopt;
    struct stat info {};
    if (::stat(nativePath(enginePath).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
    };
    return FileStamp{
        static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
        static_cast<long long>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

long long fileClockNowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

std::string currentDirectory() {
    std::error_code ec;
    return utf8ToCp1251(fs::current_path(ec).string());
}

}  // namespace velmora
