#pragma once

// The main editor's body, drawn over the whole page (the bars lie on top of it and disappear while a
// layer is held, so nothing moves): the picture of the current step, its layers, the selection frame
// with its buttons, the helper lines and the remove area. It turns the pointer into the editor's
// layer and gesture handlers.

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/transform_configs.h"
#include "pictavo/page/deferred_pointer.h"
#include "pictavo/page/extended_controls.h"
#include "pictavo/page/layer_view.h"
#include "pictavo/page/scale_gesture.h"
#include "pictavo/page/tween.h"

class QMenu;

namespace pictavo {

class Pictavo;

class EditorCanvas : public QWidget {
 public:
  explicit EditorCanvas(Pictavo* editor);

  // The body: the page between the bars.
  QRectF bodyRect() const;
  // The remove area's box (top-left corner of the content).
  static QRectF removeAreaRect() { return {0, 0, 56, 56}; }
  // The index of the topmost layer of the current step at `pos`, or -1.
  int layerAt(QPointF pos);
  // The element of the layer at `index` as shown now.
  LayerElement elementOf(int index) const;
  // Repaints and places the frame buttons.
  void refresh();
  // The helper lines' flags changed: their widths animate to the new state.
  void helperLinesChanged();

  LayerInteractionButton* removeButton() const { return remove_; }
  LayerInteractionButton* editButton() const { return edit_; }
  LayerInteractionButton* rotateScaleButton() const { return rotate_; }
  QMenu* contextMenu() const { return menu_; }
  // True once a frame with the picture has been painted.
  bool picturePainted() const { return picturePainted_; }
  // The picture as the canvas draws it for the current step (body-sized), rebuilt when its inputs change.
  const QPixmap& pictureLayer();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void placeFrameButtons();
  void paintHelperLines(QPainter& p);
  void paintRemoveArea(QPainter& p);
  void paintFailure(QPainter& p);
  void openContextMenu(int index, QPoint globalPos);
  void syncTargets();

  Pictavo* editor_;
  ScaleGestureTracker gesture_;
  int pressLayer_ = -1;      // the layer the left pointer went down on
  int secondaryLayer_ = -1;  // the layer a secondary-only press went down on
  bool handlePressed_ = false;
  ExtendedMouseRegion cursor_;
  DeferredPointerHandlerLink link_;
  std::vector<std::unique_ptr<DeferredTarget>> targets_;

  LayerInteractionButton* remove_;
  LayerInteractionButton* edit_;
  LayerInteractionButton* rotate_;
  int frameIndex_ = -1;
  QMenu* menu_ = nullptr;
  int menuIndex_ = -1;

  Tween vLine_, hLine_, rLine_;
  bool vOn_ = false, hOn_ = false, rOn_ = false;

  struct PictureKey {
    TransformConfigs transform;
    ColorFilters filters;
    double blur = -1;
    QSizeF body;
    qreal dpr = 0;
    qint64 source = 0;
    bool same(const PictureKey& o) const {
      return transform.sameAs(o.transform) && filters == o.filters && blur == o.blur && body == o.body &&
             dpr == o.dpr && source == o.source;
    }
  };
  PictureKey pictureKey_;
  QPixmap picturePixmap_;
  bool picturePainted_ = false;
};

}  // namespace pictavo
