#pragma once

// The crop and rotate tool's page: back, undo, redo and done on top, "旋转", "翻转", "比例" and
// "重置" below, the picture between. Done first settles what still moves, then awaits the main
// editor's `onDone` with the transform (it re-maps its layers and records the step) and closes the
// page with it. Escape and back close the page without a result.

#include <QPointer>
#include <QScrollArea>
#include <qcoro/qcorotask.h>

#include "pictavo/page/bottom_sheet.h"
#include "pictavo/page/controls.h"
#include "pictavo/page/sub_editor.h"
#include "pictavo/tools/crop_rotate/crop_picture.h"
#include "pictavo/tools/crop_rotate/crop_rotate_state.h"
#include "pictavo/tools/crop_rotate/crop_rotate_view.h"

namespace pictavo {

class CropAspectRatioOptions;

class CropRotateEditor : public StandaloneEditor<CropRotateEditorInitConfigs> {
 public:
  CropRotateEditor(EditorImage image, CropRotateEditorInitConfigs init, QWidget* parent = nullptr);
  ~CropRotateEditor() override;

  CropRotateState& state() { return *state_; }
  CropRotateView* view() const { return view_; }
  const CropPicture& picture() const { return picture_; }
  AppBarIconButton* backButton() const { return back_; }
  AppBarIconButton* undoButton() const { return undo_; }
  AppBarIconButton* redoButton() const { return redo_; }
  AppBarIconButton* doneButton() const { return done_; }
  const QList<FlatIconTextButton*>& toolButtons() const { return tools_; }
  // The ratio sheet while it is open (a sheet that has closed is gone even before it is deleted).
  ModalBottomSheet* ratioSheet() const { return sheet_ && !sheet_->result().isCompleted() ? sheet_.data() : nullptr; }
  CropAspectRatioOptions* ratioOptions() const;
  // The dimmed or full colour of the undo and redo icons.
  bool undoIconDimmed() const { return !state_->canUndo(); }
  bool redoIconDimmed() const { return !state_->canRedo(); }

  QCoro::Task<> done();
  QCoro::Task<> openAspectRatioOptions();
  void requestClose() override;
  void onOpened() override;

  static constexpr int kBarHeight = 56;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QWidget* makeAppBar();
  QWidget* makeBottomBar();
  void refreshBars();
  void close();

  std::unique_ptr<CropRotateState> state_;
  CropPicture picture_;
  CropRotateView* view_ = nullptr;
  AppBarIconButton* back_ = nullptr;
  AppBarIconButton* undo_ = nullptr;
  AppBarIconButton* redo_ = nullptr;
  AppBarIconButton* done_ = nullptr;
  QList<FlatIconTextButton*> tools_;
  QPointer<ModalBottomSheet> sheet_;
  bool doneRunning_ = false;
};

// Sets the crop tool in the editor's tool registry.
void registerCropRotateTool();

}  // namespace pictavo
