#pragma once
// Pictures that Qt cannot read (PCX, and TGA with its run-length packets) are decoded with
// FFmpeg's image decoders. For the picture loader only.
#include <QImage>
#include <string>

namespace velmora {

enum class FfmpegPictureCodec { Pcx, Targa };

struct FfmpegPicture {
    QImage image;                   // Format_ARGB32; null when the bytes are no valid picture
    bool decodedWithAlpha = false;  // the decoder's pixel format has an alpha channel
};

// Decodes the whole file held in bytes. The alpha the decoder delivers is kept in the image;
// the caller decides whether it means anything for the format.
FfmpegPicture decodeFfmpegPicture(const std::string& bytes, FfmpegPictureCodec codec);

}  // namespace velmora
