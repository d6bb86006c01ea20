// Pictures in the browser: the page decodes each picture file of the game once, from the moment
// its bytes arrive; loading one answers with its size and alpha once it is decoded.
#include "platform/Picture.h"

#include <string>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "web/Page.h"
#include "web/WebPicture.h"

namespace velmora {

struct Picture::Decoded {
    int handle = -1;
    Size size;
    bool hasAlpha = false;
};

namespace {

// The page's handle of a file it found but could not decode.
constexpr int kUndecodable = -2;

// The formats a game's pictures come in, as error messages name them; none for an extension
// that names no picture format. PCX and TGA are known, though the browser decodes neither.
std::optional<std::string> formatNameOf(const std::string& writtenExtension) {
    const std::string extension = LowerCaseExtension(writtenExtension);
    for (const char* known : {"bmp", "dib", "jpg", "jpeg", "jpe", "jfif", "png", "gif", "webp",
                              "ico", "pcx", "tga"})
        if (extension == known) return PictureFormatName(extension);
    return std::nullopt;
}

std::string formatOf(const std::string& enginePath) {
    const std::string extension = PictureExtension(enginePath);
    const std::optional<std::string> format = formatNameOf(extension);
    if (!format) throw UnknownPictureExtension(extension);
    return *format;
}

}  // namespace

Picture::Picture(std::string enginePath, std::unique_ptr<Decoded> decoded)
    : path_(std::move(enginePath)), decoded_(std::move(decoded)) {}

Picture::~Picture() = default;

Size Picture::size() const {
    return decoded_->size;
}

bool Picture::hasAlpha() const {
    return decoded_->hasAlpha;
}

bool Picture::hasTransparentPixels() const {
    // The page keys a picture's alpha by its pixels: one with alpha has transparent ones.
    return decoded_->hasAlpha;
}

int pictureHandle(const Picture& picture) {
    return picture.decoded().handle;
}

void CheckPictureExtension(const std::string& enginePath) {
    formatOf(enginePath);
}

std::shared_ptr<const Picture> DecodePictureFile(const std::string& enginePath) {
    const std::string format = formatOf(enginePath);
    const page::PictureInfo info = page::pictureInfo(nativePath(enginePath));
    if (info.handle == kUndecodable) throw PictureError(format + " image is not valid");
    if (info.handle < 0) throw MissingPictureFile(enginePath);
    auto decoded = std::make_unique<Picture::Decoded>();
    decoded->handle = info.handle;
    decoded->size = info.size;
    decoded->hasAlpha = info.alpha;
    return std::make_shared<const Picture>(enginePath, std::move(decoded));
}

}  // namespace velmora
