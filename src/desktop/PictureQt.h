#pragma once
// The Qt side of a Picture, for the code that paints controls.
#include <QImage>

#include "platform/Picture.h"

namespace velmora {

// The image to draw, in a 32-bit premultiplied format that QPainter draws without converting.
// With transparent set, a picture without its own alpha comes with the colour of its bottom
// left pixel keyed out; that variant is made on the first request and kept with the picture.
// A picture with its own alpha is drawn the same either way.
const QImage& pictureImage(const Picture& picture, bool transparent);

}  // namespace velmora
