#pragma once

// The crop tool's keys. A key press (not a repeat) names one action; the key events also go on to
// the main editor (Escape closes the tool there) and are never consumed here.

#include <QKeyEvent>

namespace pictavo {

class CropRotateState;

enum class CropKeyAction { none, rotate, flip, zoomOut, zoomIn, panUp, panDown, panLeft, panRight, undo, redo };

// R turns, F mirrors, minus or Page Down zooms out, plus or Page Up zooms in, the arrows pan; with
// Ctrl held Z undoes and with Ctrl and Shift it redoes. The modifiers are read from the event itself,
// so a Ctrl released while the window was away cannot turn a plain Z into an undo.
CropKeyAction cropKeyAction(const QKeyEvent& event);

// Runs the action on the tool.
void applyCropKeyAction(CropRotateState& state, CropKeyAction action);

inline constexpr double kCropKeyZoomStep = 0.2;
inline constexpr double kCropKeyPanStep = 20;

}  // namespace pictavo
