/*
 * Connects the engine to the page's script through Emscripten bridges: each `js_` function runs a
 * line of JavaScript on `velmoraPage`, and each C++ function in `velmora::page` flattens its
 * rectangles and sizes into ints and its strings into C strings for it. Answers come back through
 * int or double arrays in the engine's heap, which the script fills through `HEAP32` and
 * `HEAPF64`, or as UTF-8 texts the script allocates and `takeText` takes over. The `EM_ASYNC_JS`
 * bridges suspend the engine's call until the script's promise settles, which lets the browser run
 * meanwhile.
 */
#include "web/Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// The page's script sets up `velmoraPage` before the engine starts (web/velmora-page.js).
// clang-format off
EM_JS(void, js_set_busy, (int busy), { velmoraPage.setBusy(!!busy); });
// Writes seven ints into out: kind, x, y, button, key and control, with `| 0` turning absent
// fields into 0, then the address of a newly allocated UTF-8 copy of the text, or 0 when there is
// none. When the queue is empty it returns 0 and leaves out untouched. `nextInput` reads the
// fields in this order.
EM_JS(int, js_next_input, (int* out), {
    const input = velmoraPage.nextInput();
    if (!input) return 0;
    const fields = [input.kind, input.x | 0, input.y | 0, input.button | 0, input.key | 0,
                    input.control | 0];
    for (let i = 0; i < fields.length; ++i) HEAP32[(out >> 2) + i] = fields[i];
    HEAP32[(out >> 2) + 6] = input.text === undefined ? 0 : allocateUTF8(input.text);
    return 1;
});
EM_JS(int, js_viewport_width, (), { return velmoraPage.viewportSize()[0]; });
EM_JS(int, js_viewport_height, (), { return velmoraPage.viewportSize()[1]; });
EM_JS(int, js_screen_width, (), { return screen.width | 0; });
EM_JS(int, js_screen_height, (), { return screen.height | 0; });
// The title comes back as an allocated copy that the caller must free; `title()` hands it to
// `takeText`.
EM_JS(char*, js_title, (), { return allocateUTF8(document.title); });
EM_JS(void, js_begin_paint, (int w, int h, const char* background, int x, int y, int aw, int ah), {
    velmoraPage.canvas.beginPaint(w, h, UTF8ToString(background), x, y, aw, ah);
});
EM_JS(void, js_end_paint, (), { velmoraPage.canvas.endPaint(); });
EM_JS(void, js_fill_rect, (int x, int y, int w, int h, const char* color), {
    velmoraPage.canvas.fillRect(x, y, w, h, UTF8ToString(color));
});
EM_JS(void, js_draw_picture, (int picture, int keyed, int x, int y, int w, int h, int sw, int sh), {
    velmoraPage.canvas.drawPicture(picture, !!keyed, x, y, w, h, sw, sh);
});
EM_JS(void, js_fill_tiles, (int picture, int x, int y, int w, int h, int ox, int oy), {
    velmoraPage.canvas.fillTiles(picture, x, y, w, h, ox, oy);
});
EM_JS(void, js_clip, (int x, int y, int w, int h), { velmoraPage.canvas.clip(x, y, w, h); });
EM_JS(void, js_unclip, (), { velmoraPage.canvas.unclip(); });
// Its three strings are read with the page's own `engineText` rather than `UTF8ToString`, as the
// paragraph's font is in `js_measure_paragraph`.
EM_JS(void, js_draw_text, (const char* text, double x, double baseline, const char* font, const char* color), {
    const read = velmoraPage.engineText;
    velmoraPage.canvas.drawText(read(text), x, baseline, read(font), read(color));
});
EM_JS(void, js_draw_shape, (int form, int x, int y, int w, int h, double pen_width, const char* pen, const char* brush), {
    velmoraPage.canvas.drawShape(form, x, y, w, h, pen_width, UTF8ToString(pen), UTF8ToString(brush));
});
EM_JS(void, js_draw_button_face, (int x, int y, int w, int h, const char* face, int pressed), {
    velmoraPage.canvas.drawButtonFace(x, y, w, h, UTF8ToString(face), !!pressed);
});
EM_JS(void, js_draw_focus_ring, (int x, int y, int w, int h), { velmoraPage.canvas.drawFocusRing(x, y, w, h); });
// The text is passed as its raw bytes plus a length, not as a terminated string. Offsets and
// results are passed as typed views over the engine's heap, so the script writes its 2 + 2 × count
// doubles straight into the caller's array. The shifts by 2 and 3 turn byte addresses into indices
// of 4-byte and 8-byte elements.
EM_JS(void, js_measure_paragraph, (const char* font, const char* text, int length, const int* offsets, int count, double* out), {
    velmoraPage.canvas.measureParagraph(velmoraPage.engineText(font), HEAPU8.subarray(text, text + length),
                                        HEAP32.subarray(offsets >> 2, (offsets >> 2) + count),
                                        HEAPF64.subarray(out >> 3, (out >> 3) + 2 + 2 * count));
});
EM_JS(void, js_create_element, (int control, int kind), { velmoraPage.elements.create(control, kind); });
EM_JS(void, js_place_element, (int control, int x, int y, int w, int h, int visible), {
    velmoraPage.elements.place(control, x, y, w, h, !!visible);
});
EM_JS(void, js_style_element, (int control, const char* font, const char* background, const char* color, int border), {
    velmoraPage.elements.style(control, UTF8ToString(font), UTF8ToString(background), UTF8ToString(color), !!border);
});
EM_JS(void, js_set_list_items, (int control, const char* items), {
    velmoraPage.elements.setItems(control, UTF8ToString(items));
});
EM_JS(void, js_set_field_text, (int control, const char* text), {
    velmoraPage.elements.setText(control, UTF8ToString(text));
});
EM_JS(void, js_raise_element, (int control), { velmoraPage.elements.raise(control); });
EM_JS(void, js_focus_element, (int control), { velmoraPage.elements.focus(control); });
EM_JS(void, js_name_element, (int control, const char* name), { velmoraPage.elements.name(control, UTF8ToString(name)); });
EM_JS(void, js_destroy_element, (int control), { velmoraPage.elements.destroy(control); });
EM_JS(void, js_show_reader, (int control, int role, const char* name, int x, int y, int w, int h, int visible), {
    velmoraPage.readers.show(control, role, UTF8ToString(name), x, y, w, h, !!visible);
});
EM_JS(void, js_remove_reader, (int control), { velmoraPage.readers.remove(control); });
EM_JS(void, js_set_cursor, (int hand), { velmoraPage.canvas.setCursor(!!hand); });
// Writes width, height and an alpha flag (1 or 0) into out[0..2] and returns the picture's handle.
EM_JS(int, js_picture_info, (const char* path, int* out), {
    const info = velmoraPage.pictures.info(UTF8ToString(path));
    HEAP32[out >> 2] = info.width | 0;
    HEAP32[(out >> 2) + 1] = info.height | 0;
    HEAP32[(out >> 2) + 2] = info.alpha ? 1 : 0;
    return info.handle;
});
EM_ASYNC_JS(void, js_wait_for_picture, (const char* path), {
    await velmoraPage.pictures.decoded(UTF8ToString(path));
});
EM_JS(void, js_play_sound, (const char* path), { velmoraPage.media.playSound(UTF8ToString(path)); });
EM_JS(int, js_sound_playing, (), { return velmoraPage.media.soundPlaying() ? 1 : 0; });
// Answers at once when it can. When it returns 0, size is left as it was and `openVideo` falls
// back to `js_open_video`.
EM_JS(int, js_open_video_now, (const char* path, int* size), {
    const opened = velmoraPage.media.openVideoNow(UTF8ToString(path));
    if (!opened) return 0;
    HEAP32[size >> 2] = opened.width | 0;
    HEAP32[(size >> 2) + 1] = opened.height | 0;
    return 1;
});
// Writes the size even when opening fails. Returns an allocated error message, or 0 when the video
// opened.
EM_ASYNC_JS(char*, js_open_video, (const char* path, int* size), {
    const opened = await velmoraPage.media.openVideo(UTF8ToString(path));
    HEAP32[size >> 2] = opened.width | 0;
    HEAP32[(size >> 2) + 1] = opened.height | 0;
    return opened.error ? allocateUTF8(opened.error) : 0;
});
EM_JS(void, js_run_video, (), { velmoraPage.media.runVideo(); });
EM_JS(void, js_stop_video, (), { velmoraPage.media.stopVideo(); });
EM_JS(int, js_video_playing, (), { return velmoraPage.media.videoPlaying() ? 1 : 0; });
EM_JS(int, js_speech_available, (), { return velmoraPage.speech.available() ? 1 : 0; });
EM_JS(void, js_say, (const char* text), { velmoraPage.speech.say(UTF8ToString(text)); });
EM_JS(void, js_stop_speech, (), { velmoraPage.speech.stop(); });
EM_JS(int, js_speaking, (), { return velmoraPage.speech.busy() ? 1 : 0; });
EM_ASYNC_JS(int, js_screenshot, (const char* path), {
    return (await velmoraPage.screenshot(UTF8ToString(path))) ? 1 : 0;
});
EM_ASYNC_JS(void, js_wait_for_frame, (), { await velmoraPage.canvas.shown(); });
EM_JS(void, js_finished, (int code), { velmoraPage.finished(code); });
// clang-format on

namespace velmora::page {
namespace {

// A text the page made with malloc, taken over.
std::string takeText(char* text) {
    // A null pointer gives an empty string, so no text and an empty text look the same to callers.
    // The text is copied before `free`, which makes this fit only for texts allocated with malloc,
    // as `allocateUTF8` does.
    if (!text) return {};
    std::string taken(text);
    std::free(text);
    return taken;
}

}  // namespace

void setBusy(bool busy) {
    js_set_busy(busy);
}

std::optional<Input> nextInput() {
    // Zeroed first, so that if the queue is empty nothing is read from them. Index 6 carries a
    // pointer as an int, which fits because wasm32 pointers are 32 bits wide.
    int fields[7] = {};
    if (!js_next_input(fields)) return std::nullopt;
    Input input;
    // The script's number is cast straight to `InputKind`, so both sides must number the kinds
    // alike, starting with Press = 1.
    input.kind = static_cast<InputKind>(fields[0]);
    input.x = fields[1];
    input.y = fields[2];
    input.button = fields[3];
    input.key = fields[4];
    input.control = fields[5];
    // The stored address turns back into a pointer here; 0 yields an empty text.
    input.text = takeText(reinterpret_cast<char*>(fields[6]));
    return input;
}

Size viewportSize() {
    return {js_viewport_width(), js_viewport_height()};
}

Size screenSize() {
    return {js_screen_width(), js_screen_height()};
}

std::string title() {
    return takeText(js_title());
}

void beginPaint(int width, int height, const std::string& background, Rect area) {
    js_begin_paint(width, height, background.c_str(), area.left, area.top, area.width, area.height);
}

void endPaint() {
    js_end_paint();
}

void fillRect(Rect area, const std::string& color) {
    js_fill_rect(area.left, area.top, area.width, area.height, color.c_str());
}

void drawPicture(int picture, bool keyed, Rect target, Size source) {
    js_draw_picture(picture, keyed, target.left, target.top, target.width, target.height,
                    source.width, source.height);
}

void fillTiles(int picture, Rect area, int originX, int originY) {
    js_fill_tiles(picture, area.left, area.top, area.width, area.height, originX, originY);
}

void clip(Rect area) {
    js_clip(area.left, area.top, area.width, area.height);
}

void unclip() {
    js_unclip();
}

void drawText(const std::string& utf8, double x, double baseline, const std::string& font,
              const std::string& color) {
    js_draw_text(utf8.c_str(), x, baseline, font.c_str(), color.c_str());
}

void drawShape(int form, Rect area, double penWidth, const std::string& pen,
               const std::string& brush) {
    js_draw_shape(form, area.left, area.top, area.width, area.height, penWidth, pen.c_str(),
                  brush.c_str());
}

void drawButtonFace(Rect area, const std::string& face, bool pressed) {
    js_draw_button_face(area.left, area.top, area.width, area.height, face.c_str(), pressed);
}

void drawFocusRing(Rect area) {
    js_draw_focus_ring(area.left, area.top, area.width, area.height);
}

ParagraphWidths measureParagraph(const std::string& font, const std::string& utf8,
                                 std::vector<std::size_t> offsets) {
    // Offsets cross as 32-bit ints because the script reads them through `HEAP32`.
    const std::vector<int> asked(offsets.begin(), offsets.end());
    // The font's largest overhang and soft hyphen, then each offset's reach and overhang.
    std::vector<double> found(2 + 2 * asked.size());
    // For offsets {0, 5, 9}, found holds eight doubles: overhang, soft hyphen, reach at 0,
    // overhang at 0, reach at 5, overhang at 5, reach at 9, overhang at 9.
    js_measure_paragraph(font.c_str(), utf8.data(), static_cast<int>(utf8.size()), asked.data(),
                         static_cast<int>(asked.size()), found.data());
    ParagraphWidths widths;
    widths.largestOverhang = found[0];
    widths.softHyphen = found[1];
    // Pair i sits at 2 + 2i and 3 + 2i, so reach and overhang keep the same order as asked.
    for (std::size_t i = 0; i < asked.size(); ++i) {
        widths.reach.push_back(found[2 + 2 * i]);
        widths.overhang.push_back(found[3 + 2 * i]);
    }
    // The offsets are moved in unchanged, so `ParagraphWidths::indexOf` finds each offset at the
    // same index as its reach and overhang.
    widths.offsets = std::move(offsets);
    return widths;
}

void createElement(int control, ElementKind kind) {
    // The page numbers element kinds as `ElementKind` does: List = 1, Field, Video.
    js_create_element(control, static_cast<int>(kind));
}

void placeElement(int control, Rect bounds, bool visible) {
    js_place_element(control, bounds.left, bounds.top, bounds.width, bounds.height, visible);
}

void styleElement(int control, const std::string& font, const std::string& background,
                  const std::string& color, bool border) {
    js_style_element(control, font.c_str(), background.c_str(), color.c_str(), border);
}

void setListItems(int control, const std::string& utf8Items) {
    js_set_list_items(control, utf8Items.c_str());
}

void setFieldText(int control, const std::string& utf8) {
    js_set_field_text(control, utf8.c_str());
}

void raiseElement(int control) {
    js_raise_element(control);
}

void focusElement(int control) {
    js_focus_element(control);
}

void nameElement(int control, const std::string& utf8) {
    js_name_element(control, utf8.c_str());
}

void destroyElement(int control) {
    js_destroy_element(control);
}

void showReader(int control, int role, const std::string& utf8Name, Rect bounds, bool visible) {
    js_show_reader(control, role, utf8Name.c_str(), bounds.left, bounds.top, bounds.width,
                   bounds.height, visible);
}

void removeReader(int control) {
    js_remove_reader(control);
}

void setCursor(bool hand) {
    js_set_cursor(hand);
}

PictureInfo pictureInfo(const std::string& nativePath) {
    int fields[3] = {};
    PictureInfo info;
    // If the page leaves the fields untouched, size and alpha stay zero and false.
    info.handle = js_picture_info(nativePath.c_str(), fields);
    // A picture still decoding: the browser decodes it while the engine builds the scene.
    constexpr int kDecoding = -3;
    // The page is waited on and then asked again only once. If the second answer is still -3, that
    // negative handle is returned as it is, and callers treat it as a missing file.
    if (info.handle == kDecoding) {
        js_wait_for_picture(nativePath.c_str());
        info.handle = js_picture_info(nativePath.c_str(), fields);
    }
    // The size and alpha are read only after the last answer, so they belong to the decoded
    // picture.
    info.size = {fields[0], fields[1]};
    info.alpha = fields[2] != 0;
    return info;
}

void playSound(const std::string& nativePath) {
    js_play_sound(nativePath.c_str());
}

bool soundPlaying() {
    return js_sound_playing();
}

Size openVideo(const std::string& nativePath, std::string& error) {
    int size[2] = {};
    // The list of the game's files gives most videos' sizes; the page reads the others first.
    if (!js_open_video_now(nativePath.c_str(), size))
        error = takeText(js_open_video(nativePath.c_str(), size));
    // When opening fails, the size is whatever the script wrote before it returned the error.
    return {size[0], size[1]};
}

void runVideo() {
    js_run_video();
}

void stopVideo() {
    js_stop_video();
}

bool videoPlaying() {
    return js_video_playing();
}

bool speechAvailable() {
    return js_speech_available();
}

void say(const std::string& utf8) {
    js_say(utf8.c_str());
}

void stopSpeech() {
    js_stop_speech();
}

bool speaking() {
    return js_speaking();
}

bool screenshot(const std::string& absolutePath) {
    // Suspends until the page has written the file; the script's answer becomes a bool.
    return js_screenshot(absolutePath.c_str());
}

void waitForFrame() {
    // Suspends the engine until the page's `shown()` promise settles.
    js_wait_for_frame();
}

void finished(int exitCode) {
    // Passes the exit code to the page; what happens to the page then is up to its script.
    js_finished(exitCode);
}

}  // namespace velmora::page
