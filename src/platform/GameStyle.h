#pragma once
// The look of the window's native widgets.
class QStyle;

namespace velmora {

// Qt's Fusion style, with the panels of text fields drawn once for each size and look and then
// copied: Fusion strokes a field's rounded, antialiased frame anew at every paint, which costs
// more than everything else about an empty field, and a quiz scene holds many fields alike.
QStyle* CreateGameStyle();

}  // namespace velmora
