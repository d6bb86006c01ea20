#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
