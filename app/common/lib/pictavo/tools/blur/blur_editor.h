#pragma once

// The blur tool: the picture as the main editor shows it, with its filters, and a slider for the blur
// of the whole picture (0 to 5 in steps of 0.05). Done closes the page with the factor (a double);
// back closes it without a result.

#include "pictavo/tools/filter/picture_tool_page.h"

namespace pictavo {

class BlurEditor : public PictureToolPage<BlurEditorInitConfigs> {
 public:
  BlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent = nullptr);

  double blurFactor() const { return blurFactor_; }
  // The slider's value, snapped to its stops and kept within 0 and the largest blur.
  void setBlurFactor(double factor);
  // Closes the page with the factor.
  void done();

 private:
  void signal();
  QImage process(const QImage& plain, double pixelsPerUnit);

  double maxBlur_;
  double blurFactor_;
  QImage filtered_;
  qint64 filteredFor_ = 0;
};

SubEditorPage* makeBlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent);

}  // namespace pictavo
