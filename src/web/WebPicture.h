#pragma once
// The web side of a Picture: the page decoded every picture file before the engine started and
// keeps the bitmaps; a picture holds its handle.
#include "platform/Picture.h"

namespace velmora {

// The handle of the picture's bitmap in the page.
int pictureHandle(const Picture& picture);

}  // namespace velmora
