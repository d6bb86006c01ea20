#pragma once
// The families of faces a game's captions are drawn in where the page brings its own fonts: the
// ones the desktop's font configuration gives for the font names games use ("Arial" is drawn in
// Liberation Sans, "Times New Roman" in Liberation Serif, "Courier New" in Liberation Mono).
#include <string>

namespace velmora {

enum class FaceFamily { Sans, Serif, Mono };

// The family a font name is drawn in; every name no other family claims is drawn in Sans.
FaceFamily FaceFamilyOf(const std::string& fontName);

}  // namespace velmora
