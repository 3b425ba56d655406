#pragma once

// The content of the ratio sheet: the title "比例" and one row per configured ratio with a small
// preview; a row closes the sheet with its ratio.

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "pictavo/model/configs.h"
#include "pictavo/tools/crop_rotate/crop_painter.h"

namespace pictavo {

// One row: the preview (38 high) and the ratio's text.
class AspectRatioRow : public QAbstractButton {
 public:
  AspectRatioRow(const AspectRatioItem& item, double previewRatio, bool selected, QWidget* parent = nullptr);
  const AspectRatioItem& item() const { return item_; }
  const AspectRatioPainter& preview() const { return preview_; }
  QSize sizeHint() const override { return {240, 56}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  AspectRatioItem item_;
  AspectRatioPainter preview_;
  bool hovered_ = false;
};

class CropAspectRatioOptions : public QWidget {
 public:
  // `onChosen` receives the ratio of the row pressed.
  CropAspectRatioOptions(double aspectRatio, double pictureAspectRatio, const PictavoConfigs& configs,
                         std::function<void(double)> onChosen, QWidget* parent = nullptr);
  const QList<AspectRatioRow*>& rows() const { return rows_; }
  // The height the sheet needs to show every row.
  int contentHeight() const;

 private:
  QScrollArea* scroll_;
  QList<AspectRatioRow*> rows_;
};

}  // namespace pictavo
