#pragma once
// Names for screen readers and speech. Any element may carry a `say` record in the file of its
// other records: `*button1*say*Check the answer#`, `*picture3*say*A red star#`. Without one a
// picture or an image button is named after its picture file, a text button by its caption, a
// text by its own words, and a shape, list or field has no name (a shape without one is
// decoration, which screen readers do not see).
#include <string>

#include "platform/Window.h"

namespace velmora {

// The value of the element's `say` record (prefix such as "*picture3"); empty when absent.
std::string ReadSpokenName(const std::string& file, const std::string& prefix);

// A picture file's name without its folders and its extension: "images\red_star.png" gives
// "red_star".
std::string PictureFileStem(const std::string& fileName);

// Presents the control to readers under the element's `say` name, or the fallback without one.
void PresentElement(MainWindow& window, Control& control, ReaderRole role, const std::string& file,
                    const std::string& prefix, const std::string& fallback = {});

}  // namespace velmora
