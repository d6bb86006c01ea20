/*
 * Gives each test a fresh temporary folder, writes text, CR LF line records, one-colour pictures
 * and unreadable files into it, and removes the folder with all its contents on destruction;
 * ScopedEnvironment sets an environment variable and restores its earlier value, or its absence,
 * when destroyed. Each writer creates missing parent folders first, so a name such as "sub/a.txt"
 * needs no makeDir before it.
 */
#include "support/Fixtures.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the created folder's
    // name; a failure throws rather than leave the object without a folder.
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path target = fs::path(path_) / name;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void TempDir::writeLines(const std::string& name, std::initializer_list<std::string> lines) const {
    writeLines(name, std::vector<std::string>(lines));
}

void TempDir::writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    // Every line, the last included, ends in CR LF: {"a", "b"} writes "a\r\nb\r\n".
    for (const std::string& line : lines) bytes += line + "\r\n";
    write(name, bytes);
}

void TempDir::writePicture(const std::string& name, int width, int height, Color color) const {
    const fs::path target = fs::path(path_) / name;
    fs::create_directories(target.parent_path());
    QImage image(width, height, QImage::Format_RGB32);
    // Colour is 0x00BBGGRR with red in the low byte: 0x0000FF gives red 255, green 0, blue 0.
    image.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    if (!image.save(QString::fromStdString(target.string())))
        throw std::runtime_error("cannot write picture " + target.string());
}

void TempDir::writeAlphaPicture(const std::string& name, int width, int height, Color color,
                                int alpha) const {
    const fs::path target = fs::path(path_) / name;
    fs::create_directories(target.parent_path());
    // Unlike writePicture, the format is fixed to PNG whatever the extension, so the alpha channel
    // is kept.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, alpha));
    if (!image.save(QString::fromStdString(target.string()), "PNG"))
        throw std::runtime_error("cannot write picture " + target.string());
}

void TempDir::makeDir(const std::string& name) const {
    fs::create_directories(fs::path(path_) / name);
}

bool TempDir::writeUnreadable(const std::string& name) const {
    const fs::path target = fs::path(path_) / name;
    const auto unreadable = [&] { return fs::is_regular_file(target) && !std::ifstream(target); };
    write(name, "*a*1#\n");
    fs::permissions(target, fs::perms::none);
    if (unreadable()) return true;
    // Permissions did not block reading, as for a privileged process: a link replaces the file,
    // and the answer is false if the link cannot be made or can still be read.
    fs::remove(target);
    std::error_code failed;
    fs::create_symlink("/proc/sys/vm/compact_memory", target, failed);
    return !failed && unreadable();
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

}  // namespace velmora::testing
