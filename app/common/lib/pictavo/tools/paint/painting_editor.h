#pragma once

// The paint tool: the picture as the main editor shows it with a drawing surface on top, a colour
// bar at the right edge, an app bar with line width, fill and opacity, undo, redo and done (the
// config buttons, and on a very narrow page undo and redo too, move into "更多"), and the bar of the
// seven modes. Done closes the page with one painting layer per stroke (LayerList), or with no
// result when nothing was drawn; back closes it without a result. Ctrl+Z undoes and Ctrl+Shift+Z
// redoes while the page is open (the keys still reach the rest of the program).

#include <QList>
#include <QPointer>

#include "pictavo/page/bottom_sheet.h"
#include "pictavo/page/controls.h"
#include "pictavo/page/sub_editor.h"
#include "pictavo/tools/filter/filtered_picture_view.h"
#include "pictavo/tools/filter/tool_widgets.h"
#include "pictavo/tools/paint/painting_canvas.h"
#include "pictavo/tools/paint/painting_controller.h"

class QScrollArea;
class QScrollBar;
class QSlider;

namespace pictavo {

struct PaintModeBottomBarItem {
  QString icon;
  PaintModeE mode;
  QString label;
};

// The mode bar's seven entries in order (free hand, arrow, line, rectangle, circle, dashed line, eraser).
QList<PaintModeBottomBarItem> paintModes(const PictavoConfigs& configs);

// Which of the app bar's buttons show at a width, as the page lays them out.
struct PaintAppBarLayout {
  bool configButtons = true;  // line width, fill, opacity in the bar
  bool gap = true;            // a flexible gap between the two groups
  bool actionButtons = true;  // undo and redo in the bar (done always is)
  bool more = false;          // the "更多" menu
};
PaintAppBarLayout paintAppBarLayout(int width);

class PaintingEditor : public StandaloneEditor<PaintEditorInitConfigs> {
 public:
  PaintingEditor(EditorImage image, PaintEditorInitConfigs init, QWidget* parent = nullptr);
  ~PaintingEditor() override;

  PaintingController& paintCtrl() { return paintCtrl_; }
  PaintModeE paintMode() const { return paintCtrl_.mode(); }
  bool canUndo() const { return paintCtrl_.canUndo(); }
  bool canRedo() const { return paintCtrl_.canRedo(); }
  bool fillEnabled() const { return fillEnabled_; }

  void setMode(PaintModeE mode);
  void colorChanged(QRgb colour);
  void setStrokeWidth(double width);
  void setOpacity(double opacity);
  void setFill(bool fill);
  void toggleFill();
  void undoAction();
  void redoAction();
  void done();
  void openLineWeightBottomSheet();
  void openOpacityBottomSheet();

  FilteredPictureView* pictureView() const { return view_; }
  PaintingCanvas* canvas() const { return canvas_; }
  BarColorPicker* colorPicker() const { return picker_; }
  const QList<FlatIconTextButton*>& modeButtons() const { return modeButtons_; }
  // The app bar's buttons (hidden ones stay, invisible); the "更多" menu is made anew on each change.
  AppBarIconButton* lineWidthButton() const { return lineWidth_; }
  AppBarIconButton* fillButton() const { return fill_; }
  AppBarIconButton* opacityButton() const { return opacity_; }
  AppBarIconButton* undoButton() const { return undo_; }
  AppBarIconButton* redoButton() const { return redo_; }
  AppBarIconButton* doneButton() const { return done_; }
  AppBarIconButton* backButton() const { return appBar_->backButton(); }
  PlatformPopupBtn* moreButton() const { return more_; }
  // The labels of the "更多" menu as it is now.
  QStringList moreEntries() const;
  ModalBottomSheet* openSheet() const { return sheet_; }
  QSlider* sheetSlider() const { return sheetSlider_; }

  void requestClose() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void layoutAppBar();
  void refreshAppBarIcons();
  void refreshModeBar();
  void rebuildMore();
  void layoutBody();
  void openSheet(const QString& title, int divisions, int value, const QString& name, std::function<void(int)> onChange);
  // The keys of the page: Ctrl+Z and Ctrl+Shift+Z (never taken from the rest of the program).
  void onKey(QKeyEvent* e, bool down);

  PaintingController paintCtrl_;
  bool fillEnabled_ = false;
  bool ctrlHeld_ = false;
  bool shiftHeld_ = false;
  QImage filtered_;
  qint64 filteredFor_ = 0;

  ToolAppBar* appBar_ = nullptr;
  AppBarIconButton* lineWidth_ = nullptr;
  AppBarIconButton* fill_ = nullptr;
  AppBarIconButton* opacity_ = nullptr;
  AppBarIconButton* undo_ = nullptr;
  AppBarIconButton* redo_ = nullptr;
  AppBarIconButton* done_ = nullptr;
  QWidget* gap_ = nullptr;
  PlatformPopupBtn* more_ = nullptr;
  PaintAppBarLayout barLayout_;

  QWidget* body_ = nullptr;
  FilteredPictureView* view_ = nullptr;
  PaintingCanvas* canvas_ = nullptr;
  BarColorPicker* picker_ = nullptr;
  ColorBox* modeBar_ = nullptr;
  QScrollArea* modeScroll_ = nullptr;
  QScrollBar* modeScrollBar_ = nullptr;
  QWidget* modeRow_ = nullptr;
  QList<FlatIconTextButton*> modeButtons_;

  QPointer<ModalBottomSheet> sheet_;
  QSlider* sheetSlider_ = nullptr;
};

SubEditorPage* makePaintingEditor(EditorImage image, PaintEditorInitConfigs init, QWidget* parent);

}  // namespace pictavo
