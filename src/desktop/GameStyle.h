#pragma once
// The look of the window's native widgets, and of the push buttons the window draws itself.
class QPainter;
class QRect;
class QStyle;

namespace velmora {

struct ButtonCaption;

// Qt's Fusion style, with the panels of text fields drawn once for each size and look and then
// copied: Fusion strokes a field's rounded, antialiased frame anew at every paint, which costs
// more than everything else about an empty field, and a quiz scene holds many fields alike.
QStyle* CreateGameStyle();

enum class ButtonPress { Up, Down };
enum class ButtonFocus { Off, On };

// A button with a caption, as style draws a push button: the raised face in the caption's face
// colour, pushed in while it is held down, outlined while it has the focus, and the caption
// centred on it (wrapped where the button is narrower than its words).
void PaintCaptionButton(QPainter& painter, const QStyle& style, const QRect& bounds,
                        const ButtonCaption& caption, ButtonPress press, ButtonFocus focus);

}  // namespace velmora
