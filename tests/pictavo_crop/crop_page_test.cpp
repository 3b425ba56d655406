// The crop tool's page opened from the real main editor: its bars and names, done handing one step
// to the editor, Escape and back, the ratio sheet, the mouse and the keys on it, and the page going
// away while it still waits.

#include "editor_fixture.h"

#include <QAbstractButton>
#include <QThreadPool>

#include "accessibility_check.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/tools/crop_rotate/aspect_ratio_options.h"
#include "pictavo/tools/crop_rotate/crop_rotate_editor.h"

using namespace pictavo;
using namespace editor_test;

namespace {

constexpr double kQuarter = CropRotateState::kQuarterTurn;

class CropPage : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    registerCropRotateTool();
  }

  // The main editor on a 1000 × 500 photo with the crop tool opened from its button and faded in.
  CropRotateEditor* openTool(QSize picture = {1000, 500}) {
    if (!editor) open(encoded(photo(picture.width(), picture.height())));
    editor->bottomBar()->tools()[2]->click();  // "裁剪/旋转"
    runUntil([this] { return editor->openSubEditor() != nullptr; });
    auto* tool = dynamic_cast<CropRotateEditor*>(editor->openSubEditor());
    advance(320);  // the page's fade
    return tool;
  }
  QAbstractButton* button(CropRotateEditor* tool, const char* name) {
    return tool->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  bool closed() {
    runUntil([this] { return !editor->subEditorOpen(); }, 3000);
    return !editor->subEditorOpen();
  }
  void mouseOn(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

}  // namespace

TEST_F(CropPage, OpensFromItsButtonWithTheStepsPictureAndNamesEveryControl) {
  CropRotateEditor* tool = openTool();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->objectName(), "cropRotateEditorKey");
  EXPECT_TRUE(tool->initConfigs().transformConfigs.isEmpty());
  // The editor hands over its decoded picture: the tool need not decode it again.
  EXPECT_EQ(tool->editorImage().decoded.cacheKey(), editor->picture().cacheKey());
  EXPECT_FALSE(tool->state().showFakeHero());  // faded in: the working view shows
  EXPECT_EQ(tool->state().imageBoxSize(), QSizeF(1040, 520));

  const struct {
    const char* key;
    const char* text;
  } tools[] = {{"crop-rotate-editor-rotate-btn", "旋转"},
               {"crop-rotate-editor-flip-btn", "翻转"},
               {"crop-rotate-editor-ratio-btn", "比例"},
               {"crop-rotate-editor-reset-btn", "重置"}};
  for (const auto& t : tools) {
    QAbstractButton* b = button(tool, t.key);
    ASSERT_TRUE(b) << t.key;
    EXPECT_EQ(b->text(), QString::fromUtf8(t.text));
  }
  EXPECT_EQ(tool->backButton()->accessibleName(), "返回");
  EXPECT_EQ(tool->undoButton()->accessibleName(), "撤销");
  EXPECT_EQ(tool->redoButton()->accessibleName(), "重做");
  EXPECT_EQ(tool->doneButton()->accessibleName(), "完成");
  EXPECT_EQ(a11y::namelessControls(tool), QStringList());

  tool->openAspectRatioOptions();
  ASSERT_TRUE(tool->ratioOptions());
  EXPECT_EQ(a11y::namelessControls(tool->ratioSheet()), QStringList());
}

TEST_F(CropPage, DoneRecordsOneStepWithTheTurnAndTheLayersKeepTheirPlace) {
  open(encoded(photo(1000, 500)));
  editor->addLayer(emojiLayer({60, 0}));
  const int before = editor->stateManager().historyPosition;
  CropRotateEditor* tool = openTool();
  button(tool, "crop-rotate-editor-rotate-btn")->click();
  advance(100);  // the turn still runs
  tool->doneButton()->click();
  tool->doneButton()->click();  // a second quick press does nothing more
  ASSERT_TRUE(closed());
  EXPECT_EQ(editor->stateManager().historyPosition, before + 1);
  EXPECT_EQ(editor->stateManager().lastIndex(), before + 1);
  const TransformConfigs& t = editor->stateManager().current().transformConfigs;
  EXPECT_DOUBLE_EQ(t.angle, kQuarter);
  EXPECT_EQ(t.originalSize, QSizeF(1040, 520));
  // Right of the centre before, above it on the turned picture.
  EXPECT_NEAR(layers()[0].offset.x(), 0, 1e-6);
  EXPECT_LT(layers()[0].offset.y(), 0);

  // Opened again on the turned step, the tool starts from it.
  tool = openTool();
  EXPECT_EQ(tool->state().quarterTurns(), 1);
  EXPECT_TRUE(tool->state().history().front().sameAs(t));
}

TEST_F(CropPage, EscapeAndBackCloseWithoutAResult) {
  CropRotateEditor* tool = openTool();
  button(tool, "crop-rotate-editor-flip-btn")->click();
  key(Qt::Key_Escape);
  EXPECT_TRUE(tool->state().showFakeHero());  // the still preview goes back
  ASSERT_TRUE(closed());
  EXPECT_EQ(editor->stateManager().historyPosition, 0);
  EXPECT_EQ(pops, 0);  // the editor itself stays

  tool = openTool();
  button(tool, "crop-rotate-editor-flip-btn")->click();
  tool->backButton()->click();
  ASSERT_TRUE(closed());
  EXPECT_EQ(editor->stateManager().historyPosition, 0);
}

TEST_F(CropPage, TheUndoAndRedoIconsDimAtTheEndsAndDoNothingThere) {
  CropRotateEditor* tool = openTool();
  EXPECT_TRUE(tool->undoIconDimmed());
  EXPECT_TRUE(tool->redoIconDimmed());
  tool->undoButton()->click();
  EXPECT_EQ(tool->state().historyPosition(), 0);
  button(tool, "crop-rotate-editor-flip-btn")->click();
  EXPECT_FALSE(tool->undoIconDimmed());
  tool->undoButton()->click();
  EXPECT_TRUE(tool->undoIconDimmed());
  EXPECT_FALSE(tool->redoIconDimmed());
  EXPECT_FALSE(tool->state().flipX());
  tool->redoButton()->click();
  EXPECT_TRUE(tool->state().flipX());
  tool->redoButton()->click();
  EXPECT_EQ(tool->state().historyPosition(), 1);
}

TEST_F(CropPage, TheRatioSheetPreviewsEachRatioAndEscapeClosesOnlyIt) {
  CropRotateEditor* tool = openTool();
  button(tool, "crop-rotate-editor-ratio-btn")->click();
  CropAspectRatioOptions* options = tool->ratioOptions();
  ASSERT_TRUE(options);
  QStringList texts;
  for (AspectRatioRow* r : options->rows()) texts << r->text();
  EXPECT_EQ(texts, QStringList({"自由", "原始", "1*1", "4*3", "3*4", "16*9", "9*16"}));
  const QRectF free = options->rows()[0]->preview().previewRect({100, 100});
  const QRectF own = options->rows()[1]->preview().previewRect({100, 100});
  EXPECT_DOUBLE_EQ(free.width(), free.height());   // a square
  EXPECT_DOUBLE_EQ(own.width(), 2 * own.height());  // the picture's 2:1
  EXPECT_TRUE(options->rows()[0]->preview().isSelected);
  for (int i = 1; i < options->rows().size(); ++i) EXPECT_FALSE(options->rows()[i]->preview().isSelected);

  key(Qt::Key_Escape);  // the sheet goes, the tool stays
  EXPECT_FALSE(tool->ratioSheet());
  EXPECT_TRUE(editor->subEditorOpen());
  EXPECT_EQ(tool->state().historyPosition(), 0);

  button(tool, "crop-rotate-editor-ratio-btn")->click();
  ASSERT_TRUE(tool->ratioOptions());
  tool->ratioOptions()->rows()[2]->click();  // "1*1"
  advance(10);
  EXPECT_FALSE(tool->ratioSheet());
  EXPECT_DOUBLE_EQ(tool->state().aspectRatio(), 1);
  EXPECT_DOUBLE_EQ(tool->state().cropRect().width(), tool->state().cropRect().height());
  button(tool, "crop-rotate-editor-ratio-btn")->click();
  EXPECT_TRUE(tool->ratioOptions()->rows()[2]->preview().isSelected);
}

TEST_F(CropPage, TheMouseShowsTheCornerCursorDragsTheCornerAndTheWheelZooms) {
  CropRotateEditor* tool = openTool();
  CropRotateView* view = tool->view();
  CropRotateState& s = tool->state();
  const QPointF corner = s.painterToBody().map(s.cropRect().topLeft() + QPointF(2, 2));
  mouseOn(view, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->cursor().shape(), Qt::SizeFDiagCursor);
  mouseOn(view, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 5; ++i) {
    advance(2);
    mouseOn(view, QEvent::MouseMove, corner + QPointF(20 * i, 0), Qt::NoButton, Qt::LeftButton);
  }
  mouseOn(view, QEvent::MouseButtonRelease, corner + QPointF(100, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(s.interactionLocked());  // the release animation
  advance(400);
  EXPECT_EQ(s.historyPosition(), 1);
  // A free crop: the frame took the narrower crop's shape.
  EXPECT_LT(s.viewRect().width() / s.viewRect().height(), 1.85);
  EXPECT_GT(s.viewRect().width() / s.viewRect().height(), 1.75);

  const double zoom = s.userScaleFactor();
  QWheelEvent w(corner, view->mapToGlobal(corner), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &w);
  EXPECT_NEAR(s.userScaleFactor(), zoom + 0.2, 1e-9);  // a notch up zooms in by the largest step
}

TEST_F(CropPage, KeysReachTheToolAndAPlainZDoesNothing) {
  CropRotateEditor* tool = openTool();
  key(Qt::Key_R);
  EXPECT_EQ(tool->state().quarterTurns(), 1);
  advance(250);
  EXPECT_EQ(tool->state().historyPosition(), 1);
  key(Qt::Key_Z);
  EXPECT_EQ(tool->state().historyPosition(), 1);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tool->state().historyPosition(), 0);
  EXPECT_EQ(editor->stateManager().historyPosition, 0);  // the main editor's undo stays off
  key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tool->state().historyPosition(), 1);
}

TEST_F(CropPage, KeyboardOnlyEveryTabStopIsAControlAndTheKeysActWhereverTheFocusIs) {
  CropRotateEditor* tool = openTool();
  tool->window()->activateWindow();
  EXPECT_EQ(a11y::tabStopsThatAreNoControl(tool, tool->backButton()).join(' ').toStdString(), "");

  // Tabbed to "旋转": Space presses it, and the tool's keys still act once each, arrows included.
  QAbstractButton* rotate = button(tool, "crop-rotate-editor-rotate-btn");
  rotate->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Space);
  advance(260);
  EXPECT_EQ(tool->state().quarterTurns(), 1);
  key(Qt::Key_R);
  advance(260);
  EXPECT_EQ(tool->state().quarterTurns(), 2);
  key(Qt::Key_Plus);
  advance(260);
  const QPointF before = tool->state().translate();
  key(Qt::Key_Left);
  advance(260);
  const QPointF panned = tool->state().translate();
  EXPECT_NE(panned, before);
  EXPECT_EQ(QApplication::focusWidget(), rotate);
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);  // a repeat
  QApplication::sendEvent(rotate, &held);
  advance(260);
  EXPECT_EQ(tool->state().translate(), panned);
  EXPECT_EQ(QApplication::focusWidget(), rotate);

  key(Qt::Key_Space, Qt::NoModifier, button(tool, "crop-rotate-editor-ratio-btn"));
  ASSERT_TRUE(tool->ratioOptions());
  EXPECT_EQ(a11y::tabStopsThatAreNoControl(tool->ratioSheet(), tool->ratioOptions()->rows()[0]).join(' ').toStdString(), "");
}

TEST_F(CropPage, ThePageGoingAwayWhileItWaitsIsQuiet) {
  // Deleted in the middle of a turn and a wheel rest: nothing of it runs on.
  {
    CropRotateEditor* tool = openTool();
    key(Qt::Key_R);
    tool->state().mouseScroll(QPointF(500, 300), -100);
    delete editor.data();
    advance(1000);
  }
  // Deleted with its ratio sheet open: the wait for the sheet ends quietly.
  {
    CropRotateEditor* tool = openTool();
    tool->openAspectRatioOptions();
    ASSERT_TRUE(tool->ratioSheet());
    delete editor.data();
    advance(100);
  }
  // Deleted while its sharp picture is still being made: the worker's answer, queued or still to
  // come, finds no one.
  {
    CropRotateEditor* tool = openTool({2400, 1200});
    tool->view()->resize(300, 300);  // four times its box is below the picture's own pixels
    tool->view()->repaint();
    ASSERT_FALSE(tool->picture().sharpReady());
    delete editor.data();
    CropPicture::sharpPool()->waitForDone();
    advance(100);
  }
  // Deleted while the editor still takes the result: it is not closed a second time.
  Completer<> taking;
  bool handed = false;
  CropRotateEditorInitConfigs init;
  init.mainImageSize = {800, 400};
  init.mainBodySize = {840, 640};
  EditorImage image = editorImageFromSource(QByteArray("x"), std::nullopt);
  image.decoded = photo(800, 400);
  init.onDone = [&](TransformConfigs, double) -> QCoro::Task<> {
    handed = true;
    const Completer<> gate = taking;
    co_await gate.wait();
  };
  QPointer<CropRotateEditor> tool = new CropRotateEditor(image, init);
  tool->resize(840, 752);
  tool->show();
  advance(60);
  tool->onOpened();
  tool->done();
  EXPECT_TRUE(handed);
  EXPECT_FALSE(tool->result().isCompleted());
  delete tool.data();
  taking.complete();
  advance(10);
  EXPECT_FALSE(tool);
}
