/*
 * Picks a face family from the lowercased font name: the listed names and names starting with
 * "serif" are Serif, the listed names and any containing "mono" are Mono, and the rest are Sans.
 */
#include "platform/FaceFamily.h"

namespace velmora {
namespace {

std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

FaceFamily FaceFamilyOf(const std::string& fontName) {
    const std::string name = asciiLower(fontName);
    // "Sans-Serif" falls to Sans, because "serif" must start the name.
    if (name == "times new roman" || name == "times" || name.find("serif") == 0)
        return FaceFamily::Serif;
    if (name == "courier new" || name == "courier" || name.find("mono") != std::string::npos)
        return FaceFamily::Mono;
    return FaceFamily::Sans;
}

}  // namespace velmora
