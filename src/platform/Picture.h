#pragma once
// Picture loading. A picture file is decoded once and shared by every control that shows it:
// controls hold a std::shared_ptr<const Picture>, never a copy of the pixels. The kind of
// picture is chosen by the file's extension, in any letter case: BMP, JPEG, GIF, PNG, TIFF, WebP,
// ICO and the other raster formats of Qt's image plugins, and PCX and TGA.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Errors.h"
#include "platform/Geometry.h"

namespace velmora {

// One decoded picture file. Immutable once loaded (the transparent variant that painting asks
// for is made on first use and kept). The pixels and the drawing side are the platform's.
class Picture {
  public:
    struct Decoded;  // the pixels; defined where the pictures are decoded

    Picture(std::string enginePath, std::unique_ptr<Decoded> decoded);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The natural size: width and height of the decoded picture in pixels.
    Size size() const;
    // True when the file carries its own transparency (an alpha channel, a GIF's transparent
    // colour, a TGA with alpha bits); such a picture is never keyed by its bottom left colour.
    bool hasAlpha() const;
    // True when some pixel of a picture with its own alpha lets what lies beneath show
    // through; false for a picture without alpha. Looks at every pixel: for the scenario check,
    // not for painting.
    bool hasTransparentPixels() const;
    // The engine path the picture was loaded from, as the caller wrote it.
    const std::string& path() const;

    // The pixels, for the platform's painter.
    Decoded& decoded() const { return *decoded_; }

  private:
    std::string path_;
    std::unique_ptr<Decoded> decoded_;
};

// Loads pictures and keeps every picture that some control still holds, so loading the same
// path again costs one look at the file's modification time and size. A file changed on disk
// is decoded anew; holders of the old picture keep it until they let go.
class PictureLoader {
  public:
    // Throws PictureError for a missing file, an extension that names no known picture format
    // ("Unknown picture file extension (.xyz)") and a damaged file ("Bitmap image is not valid",
    // "PNG image is not valid", ...); InOutError when the file exists but cannot be read.
    std::shared_ptr<const Picture> load(const std::string& enginePath);

  private:
    struct FileStamp {
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        std::weak_ptr<const Picture> picture;
    };

    void forgetReleasedPictures();

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t entriesAfterLastSweep_ = 0;
};

// The loader of the running program; every control loads through it.
PictureLoader& pictureLoader();

// The platform's part of loading. Throws PictureError for an extension that names no picture
// format the platform reads ("Unknown picture file extension (.xyz)"); judged before the file is
// looked at, as that is what a scenario author needs to see first.
void CheckPictureExtension(const std::string& enginePath);
// The picture in the file, decoded: throws PictureError for a missing or damaged file.
std::shared_ptr<const Picture> DecodePictureFile(const std::string& enginePath);
// Writes the picture in the file as a PNG file at target (a native path), for a browser that
// cannot decode the file's own kind. Throws PictureError, or InOutError when target cannot be
// written.
void WritePictureAsPng(const std::string& enginePath, const std::string& target);
// The message for a picture file that is not there.
PictureError MissingPictureFile(const std::string& enginePath);

// The parts of picture loading every platform shares.
// The text after the last dot of the file name, as written; empty when the name has no dot.
std::string PictureExtension(const std::string& enginePath);
// The extension in lower case letters (the ASCII ones), as the formats are named.
std::string LowerCaseExtension(std::string extension);
// How messages name the format of a lower case extension: "Bitmap" for bmp and dib, "JPEG" for
// jpg, jpeg, jpe and jfif, "TIFF" for tif, the extension in capitals otherwise.
std::string PictureFormatName(const std::string& extension);
// "Unknown picture file extension (.xyz)", for an extension as written.
PictureError UnknownPictureExtension(const std::string& extension);

}  // namespace velmora
