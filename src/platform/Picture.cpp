/*
 * Shares decoded pictures through a cache keyed by engine path. Load checks the extension,
 * examines the file, and reuses a picture still held elsewhere when its modification time and size
 * are unchanged. Otherwise it decodes anew. Entries hold weak references, so a picture lives only
 * as long as its holders, and dead entries are swept as the table grows. The small helpers build
 * the messages and extension handling the decoders share.
 */
#include "platform/Picture.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/Files.h"

namespace velmora {

PictureError MissingPictureFile(const std::string& enginePath) {
    return PictureError("Picture file not found: " + enginePath);
}

std::string PictureExtension(const std::string& enginePath) {
    const std::size_t nameStart = enginePath.find_last_of("/\\");
    const std::size_t dot = enginePath.rfind('.');
    // A dot before the last separator belongs to a folder name. For example, "data.v2\pic" has no
    // extension.
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) return {};
    return enginePath.substr(dot + 1);
}

std::string LowerCaseExtension(std::string extension) {
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

std::string PictureFormatName(const std::string& extension) {
    if (extension == "bmp" || extension == "dib") return "Bitmap";
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif")
        return "JPEG";
    if (extension == "tif") return "TIFF";
    std::string name = extension;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

PictureError UnknownPictureExtension(const std::string& extension) {
    return PictureError("Unknown picture file extension (." + extension + ")");
}

const std::string& Picture::path() const {
    return path_;
}

std::shared_ptr<const Picture> PictureLoader::load(const std::string& enginePath) {
    CheckPictureExtension(enginePath);

    struct stat status {};
    // A folder or other non-regular name counts as missing, before any decoding is attempted.
    if (::stat(nativePath(enginePath).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        throw MissingPictureFile(enginePath);
    const FileStamp stamp{
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        static_cast<std::int64_t>(status.st_size)};

    std::lock_guard lock(mutex_);
    // The cached picture is reused only when the stamp still matches and some holder keeps it
    // alive. A stale or released entry falls through to decoding.
    if (const auto found = entries_.find(enginePath);
        found != entries_.end() && found->second.stamp == stamp) {
        if (std::shared_ptr<const Picture> shared = found->second.picture.lock()) return shared;
    }
    // Decoding runs under the lock, so concurrent loads of any pictures wait for one another.
    std::shared_ptr<const Picture> picture = DecodePictureFile(enginePath);
    entries_[enginePath] = Entry{stamp, picture};
    forgetReleasedPictures();
    return picture;
}

// Entries of pictures that no control holds any more are dropped whenever the table has doubled
// since the last sweep, so the table stays in proportion to the pictures in use.
void PictureLoader::forgetReleasedPictures() {
    constexpr std::size_t kFirstSweep = 64;
    // Sweeps at 64 entries at the earliest. After a sweep that leaves 50 entries, the next one
    // waits until there are 100.
    if (entries_.size() < std::max(kFirstSweep, 2 * entriesAfterLastSweep_)) return;
    std::erase_if(entries_, [](const auto& entry) { return entry.second.picture.expired(); });
    entriesAfterLastSweep_ = entries_.size();
}

PictureLoader& pictureLoader() {
    static PictureLoader loader;
    return loader;
}

}  // namespace velmora
