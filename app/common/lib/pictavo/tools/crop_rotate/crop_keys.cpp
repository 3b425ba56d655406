/*
 * Translates key presses into actions and actions into calls on the crop state. The two steps are
 * separate: the first reads nothing but the event, the second nothing but the action. A key
 * without a meaning becomes `none`, which the second step ignores.
 */
#include "pictavo/tools/crop_rotate/crop_keys.h"

#include "pictavo/tools/crop_rotate/crop_rotate_state.h"

namespace pictavo {

CropKeyAction cropKeyAction(const QKeyEvent& e) {
  // Holding a key acts once: a held R makes one turn and a held arrow pans one step.
  if (e.type() != QEvent::KeyPress || e.isAutoRepeat()) return CropKeyAction::none;
  // Modifiers matter for Z alone, so Ctrl+R still rotates.
  switch (e.key()) {
    case Qt::Key_R: return CropKeyAction::rotate;
    case Qt::Key_F: return CropKeyAction::flip;
    case Qt::Key_Minus:
    case Qt::Key_PageDown: return CropKeyAction::zoomOut;
    case Qt::Key_Plus:
    case Qt::Key_PageUp: return CropKeyAction::zoomIn;
    case Qt::Key_Up: return CropKeyAction::panUp;
    case Qt::Key_Down: return CropKeyAction::panDown;
    case Qt::Key_Left: return CropKeyAction::panLeft;
    case Qt::Key_Right: return CropKeyAction::panRight;
    case Qt::Key_Z:
      // On macOS Qt reports the Command key as ControlModifier.
      if (!(e.modifiers() & Qt::ControlModifier)) return CropKeyAction::none;
      return e.modifiers() & Qt::ShiftModifier ? CropKeyAction::redo : CropKeyAction::undo;
    default: return CropKeyAction::none;
  }
}

void applyCropKeyAction(CropRotateState& s, CropKeyAction action) {
  switch (action) {
    case CropKeyAction::rotate: s.rotate(); break;
    case CropKeyAction::flip: s.flip(); break;
    case CropKeyAction::zoomOut: s.keyboardZoom(-kCropKeyZoomStep); break;
    case CropKeyAction::zoomIn: s.keyboardZoom(kCropKeyZoomStep); break;
    // A positive y moves the picture down: the up arrow shows more of its top.
    case CropKeyAction::panUp: s.keyboardPan({0, kCropKeyPanStep}); break;
    case CropKeyAction::panDown: s.keyboardPan({0, -kCropKeyPanStep}); break;
    // The same rule sideways: the left arrow moves the picture 20 to the right.
    case CropKeyAction::panLeft: s.keyboardPan({kCropKeyPanStep, 0}); break;
    case CropKeyAction::panRight: s.keyboardPan({-kCropKeyPanStep, 0}); break;
    case CropKeyAction::undo: s.undoAction(); break;
    case CropKeyAction::redo: s.redoAction(); break;
    case CropKeyAction::none: break;
  }
}

}  // namespace pictavo
