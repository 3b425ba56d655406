#pragma once

// The picture of a page-based tool as the main editor shows it, fitted into the tool's body: the
// picture with the step's crop, turn and flips at the resolution it is shown at, processed by the
// tool (its filters and blur), and the main editor's layers read-only on top. The plain picture is
// placed once per size; a change of the processing only processes and redraws.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "pictavo/page/sub_editor.h"
#include "pictavo/render/step_renderer.h"

namespace pictavo {

class FilteredPictureView : public QWidget {
 public:
  // What is shown of the plain picture (at its shown resolution, `pixelsPerUnit` pixels per editor
  // unit): the filtered and blurred copy, of the same size.
  using Process = std::function<QImage(const QImage& plain, double pixelsPerUnit)>;

  FilteredPictureView(QImage picture, const EditorInitConfigs& init, Process process, QWidget* parent = nullptr);

  // The processing changed: processes again and repaints.
  void refresh();
  // The plain picture as placed for the current size (placed now when needed).
  const StepPicturePlacement& placement();
  bool showLayers = true;

  // The main editor's body into this one: the scale of the read-only layers, about the centres.
  TransformHelper transformHelper() const;
  // Body coordinates of the main editor → this view's coordinates.
  QTransform mainBodyToView() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void render();

  QImage source_;
  EditorInitConfigs init_;
  Process process_;
  StepPicturePlacement placement_;
  QSize placedFor_;
  qreal placedDpr_ = 0;
  QPixmap shown_;
  bool stale_ = true;
};

}  // namespace pictavo
