#pragma once

// The crop tool's body: the still preview while the page opens and after done, else the working
// view (the picture turned, mirrored and zoomed with the layers on it, the frame painter on top).
// It feeds the state with its size and with the mouse: hover, the scale gesture of one pointer,
// the double click and the wheel.

#include <QWidget>

#include "pictavo/page/scale_gesture.h"
#include "pictavo/page/sub_editor.h"
#include "pictavo/tools/crop_rotate/crop_painter.h"
#include "pictavo/tools/crop_rotate/crop_picture.h"
#include "pictavo/tools/crop_rotate/crop_rotate_state.h"

namespace pictavo {

Qt::CursorShape cursorShape(CropCursor cursor);

class CropRotateView : public QWidget {
 public:
  CropRotateView(CropRotateState& state, CropPicture& picture, const CropRotateEditorInitConfigs& init,
                 QWidget* parent = nullptr);

  // The frame painter with the state's current values.
  CropCornerPainter cropPainter() const;
  // Draws the body as it is now (the page's paint event and captures).
  void paintBody(QPainter& painter);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void paintWorking(QPainter& p);
  void paintStill(QPainter& p);

  CropRotateState& state_;
  CropPicture& picture_;
  const CropRotateEditorInitConfigs& init_;
  ScaleGestureTracker gesture_;
  bool pressed_ = false;
};

}  // namespace pictavo
