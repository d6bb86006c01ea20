// The media module's table: the one symbol the program looks up after loading the module.
#include "desktop/MediaModule.h"

extern "C" __attribute__((visibility("default"))) const velmora::MediaModule*
velmora_media_module() {
    static const velmora::MediaModule table{
        &velmora::openMediaSystem,    &velmora::decodePictureWithFfmpeg,
        &velmora::probeMedia,         &velmora::openSystemSpeech,
        &velmora::classifyForBrowser, &velmora::probeVideoSize,
        &velmora::convertMediaForBrowser};
    return &table;
}
