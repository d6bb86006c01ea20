#pragma once
// The page the player runs in: its canvas, the HTML elements over it, its pictures, sounds and
// speech, and its queue of the player's input. Each call goes to the page's script
// (web/velmora-page.js); texts cross as UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "web/TextLayout.h"

namespace velmora::page {

// While the engine runs, the page queues the player's input rather than calling in.
void setBusy(bool busy);

// Focus: a control's element took the focus (the player's click in a field, a reader's move).
// PressButton: a reader pressed a button's element.
// Resize: the page changed size (or its pixel density); the engine lays the scene out when idle.
// The page's script numbers them alike (Inputs in web/velmora-page.js).
enum class InputKind { Press = 1, DoubleClick, Release, Key, FieldText, Focus, Move, PressButton, Resize };
struct Input {
    InputKind kind = InputKind::Press;
    int x = 0, y = 0;
    int button = 0;   // 0 left, 1 middle, 2 right, as the browser numbers them
    int key = 0;      // a velmora::Key, for InputKind::Key
    int control = 0;  // the control id, for FieldText, Focus and PressButton
    std::string text;  // the field's text (UTF-8)
};
std::optional<Input> nextInput();

Size viewportSize();
Size screenSize();
std::string title();

// Drawing on the canvas; colours are CSS colours. A paint draws inside area alone, on the
// background, until endPaint.
void beginPaint(int width, int height, const std::string& background, Rect area);
void endPaint();
void fillRect(Rect area, const std::string& color);
void drawPicture(int picture, bool keyed, Rect target, Size source);
void fillTiles(int picture, Rect area, int originX, int originY);
void clip(Rect area);
void unclip();
void drawText(const std::string& utf8, double x, double baseline, const std::string& font,
              const std::string& color);
void drawShape(int form, Rect area, double penWidth, const std::string& pen,
               const std::string& brush);
void drawButtonFace(Rect area, const std::string& face, bool pressed);
void drawFocusRing(Rect area);
// A paragraph (UTF-8) measured once in font at the offsets given, as the desktop's text layout
// measures its lines (web/TextLayout.h).
ParagraphWidths measureParagraph(const std::string& font, const std::string& utf8,
                                 std::vector<std::size_t> offsets);

// The HTML elements of windowed controls, by control id.
enum class ElementKind { List = 1, Field, Video };
void createElement(int control, ElementKind kind);
void placeElement(int control, Rect bounds, bool visible);
void styleElement(int control, const std::string& font, const std::string& background,
                  const std::string& color, bool border);
void setListItems(int control, const std::string& utf8Items);  // separated by "\n"
void setFieldText(int control, const std::string& utf8);
void raiseElement(int control);
// The element of a windowed control, or the reader's element of a drawn one; -1 or a control
// without an element: the canvas.
void focusElement(int control);
void nameElement(int control, const std::string& utf8);
void destroyElement(int control);

// What screen readers see of a drawn control: an element over the canvas at its bounds, in the
// role the desktop's accessibility tree gives it (a velmora::ReaderRole), which the pointer
// passes through. The elements of windowed and drawn controls lie in creation order, as the
// desktop lists them to readers.
void showReader(int control, int role, const std::string& utf8Name, Rect bounds, bool visible);
void removeReader(int control);

void setCursor(bool hand);

// A decoded picture: its handle (negative when the file is not there, or -2 when the browser
// could not decode it), size and whether it has its own alpha. A picture still decoding is
// waited for: the page gives the browser its turn meanwhile.
struct PictureInfo {
    int handle = -1;
    Size size;
    bool alpha = false;
};
PictureInfo pictureInfo(const std::string& nativePath);

// Sounds and videos by their file in the page's file system.
void playSound(const std::string& nativePath);
bool soundPlaying();
// The video element's file opened; its natural size, or an error message.
Size openVideo(const std::string& nativePath, std::string& error);
void runVideo();
void stopVideo();
bool videoPlaying();

bool speechAvailable();
void say(const std::string& utf8);
void stopSpeech();
bool speaking();

// Writes the canvas's area with the elements over it as a PNG file; false when it cannot.
bool screenshot(const std::string& absolutePath);
// Gives the browser its turn until it has shown what was painted (two seconds at most, as a
// hidden page shows nothing).
void waitForFrame();
// The session has ended with this exit code.
void finished(int exitCode);

}  // namespace velmora::page
