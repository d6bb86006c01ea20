#pragma once
// Helpers shared by the backdrop builders (BackPictures.cpp, Frames.cpp, PicturesAndShapes.cpp).
#include <string>

#include "scene/NamedPicture.h"
#include "scene/Stage.h"

namespace velmora {

enum class Stretching { Off, On };
enum class Transparency { Opaque, Transparent };

// The stage's name for a numbered control: "RIS" and 3 give "RIS3" on the main scene and
// "uraRIS3" on an outcome screen; ControlStem gives the part before the number.
std::string ControlStem(const Stage& stage, const char* prefix);
std::string ControlName(const Stage& stage, const char* prefix, std::size_t number);

// Makes a newly created image a control of the backdrop, with automatic sizing off; it shows
// nothing until its picture is set.
ImageControl& SetUpBackdropImage(ImageControl& image, Stretching stretching,
                                 Transparency transparency);

// The picture file for a backdrop layer: the one the record names when that file exists, else
// defaultName when that file exists, else empty (the layer is left out). Nothing is reported.
NamedPicture PictureOrDefault(const Game& game, const std::string& scenarioFile,
                              const std::string& key, const std::string& defaultName);

// A switch record such as "*cornertransparent*yes#", present in any letter case.
Transparency TransparencyFlag(const std::string& scenarioFile, const std::string& key);

}  // namespace velmora
