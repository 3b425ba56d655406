#pragma once

// The text tool: a page over the darkened picture on which the operator types a new text layer or
// changes one. The text shows on its rounded background as it will on the picture; a vertical colour
// bar picks the colour; the app bar changes the alignment, the font size (a bottom sheet) and the
// background mode, in a "更多" menu when the page is narrow. Done closes the page with a text Layer
// (the trimmed text; none for blanks); back closes it without a result.

#include <QPointer>
#include <optional>

#include "pictavo/model/layer.h"
#include "pictavo/page/bottom_sheet.h"
#include "pictavo/page/controls.h"
#include "pictavo/page/sub_editor.h"
#include "pictavo/page/tween.h"
#include "pictavo/tools/text/rounded_text_field.h"
#include "pictavo/tools/text/text_editor_model.h"

class QScrollArea;
class QSlider;

namespace pictavo {

class ToolAppBar;

class TextEditor : public SubEditorPage {
 public:
  TextEditor(const PictavoConfigs& configs, const PictavoCallbacks& callbacks, std::optional<Layer> layer,
             const PictavoTheme& theme, QWidget* parent = nullptr);

  TextEditorModel& model() { return model_; }
  RoundedBackgroundTextField* field() const { return field_; }
  BarColorPicker* colorPicker() const { return picker_; }
  // The app bar's buttons: the three config buttons are hidden while they sit in the "更多" menu.
  QAbstractButton* alignButton() const { return align_; }
  QAbstractButton* fontScaleButton() const { return fontScale_; }
  QAbstractButton* backgroundModeButton() const { return mode_; }
  QAbstractButton* doneButton() const { return done_; }
  QAbstractButton* backButton() const;
  PlatformPopupBtn* moreButton() const { return more_; }
  ModalBottomSheet* fontScaleSheet() const { return sheet_; }
  QSlider* fontScaleSlider() const { return sheetSlider_; }
  QAbstractButton* fontScaleResetButton() const { return sheetReset_; }
  QString fontScaleSheetTitle() const;
  BottomSheetHeaderRow* fontScaleSheetHeader() const { return sheet_ ? sheetHeader_ : nullptr; }

  void done();
  void close() { closePage(); }
  void toggleTextAlign();
  void toggleBackgroundMode();
  void openFontScaleBottomSheet();
  void setFontScale(double scale);
  void setPrimaryColor(QRgb colour);

  // The app bar holds its three config buttons from this width on.
  static constexpr int kWideAppBar = (3 + 2) * 48;

  void onOpened() override;
  void requestClose() override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void buildAppBar();
  void rebuild();
  void layoutBody();
  void refreshSheet();

  PictavoConfigs configs_;
  PictavoCallbacks callbacks_;
  PictavoTheme theme_;
  bool editing_ = false;
  TextEditorModel model_;

  ToolAppBar* appBar_ = nullptr;
  bool wideBar_ = true;
  QAbstractButton* align_ = nullptr;
  QAbstractButton* fontScale_ = nullptr;
  QAbstractButton* mode_ = nullptr;
  QAbstractButton* done_ = nullptr;
  PlatformPopupBtn* more_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* fieldBox_ = nullptr;
  RoundedBackgroundTextField* field_ = nullptr;
  BarColorPicker* picker_ = nullptr;

  QPointer<ModalBottomSheet> sheet_;
  BottomSheetHeaderRow* sheetHeader_ = nullptr;
  QSlider* sheetSlider_ = nullptr;
  QAbstractButton* sheetReset_ = nullptr;
  double scaleAtOpening_ = 1;
  Tween resetFade_;
};

SubEditorPage* makeTextEditor(const PictavoConfigs& configs, const PictavoCallbacks& callbacks,
                              std::optional<Layer> layer, const PictavoTheme& theme, QWidget* parent);

}  // namespace pictavo
