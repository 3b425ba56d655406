// The editor page driven as the operator does: pointer, keys and wheel on its canvas, its bars,
// closing with and without changes, done and the owner's callback, tools opened through the frame.
#include "editor_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "accessibility_check.h"
#include "pictavo/page/editor_bars.h"

using namespace pictavo;
using namespace editor_test;

// open() returns once the picture has decoded or failed, so the checks need no waiting of their
// own. 400 × 300 could grow by 1080 / 400 = 2.7 across but only by 608 / 300 ≈ 2.027 down; the
// smaller factor wins and gives about 810.67 × 608.
TEST_F(EditorFixture, OpensMeasuredWithTheDoneButton) {
  open(encoded(photo(400, 300)));
  ASSERT_TRUE(editor->imageDecoded());
  EXPECT_TRUE(editor->appBar()->doneButton()->isVisible());
  EXPECT_FALSE(editor->appBar()->progress()->isVisible());
  // 400 × 300 fitted into the body 1080 × 608: height-limited.
  EXPECT_NEAR(editor->sizesManager().decodedImageSize.height(), 608, 1e-9);
  // The opened picture is itself an entry in the history, so an unedited editor has one entry and
  // historyPosition 0. The step counts in the tests below start from there.
  EXPECT_EQ(editor->stateManager().stateHistory.size(), 1u);
}

namespace {

// A page-based tool as the tools' libraries build them: it records its start parameters and closes
// when the test says.
class FakeTool : public StandaloneEditor<EditorInitConfigs> {
 public:
  // The editor gives the page an object name of its own after the factory returns; a test that
  // still reads "fakeTool" has met a page the editor never named.
  FakeTool(EditorImage image, EditorInitConfigs init, QWidget* parent)
      : StandaloneEditor(std::move(image), std::move(init), parent) {
    setObjectName(QStringLiteral("fakeTool"));
  }
  // Reached when Escape is pressed over the open tool. closePage() without an argument ends the
  // page with no result, so the editor records no step.
  void requestClose() override {
    ++escapes;
    closePage();
  }
  int escapes = 0;
};

// What a factory saw when the editor called it. fakeTool() keeps a reference to this object inside
// the global registry, so declare it in the test body before anything can open the tool; TearDown
// empties the registry afterwards.
struct ToolLog {
  // Turns null by itself when the page is deleted, which is how the tests see that a tool has
  // really gone and not merely been hidden.
  QPointer<FakeTool> page;
  int created = 0;
  EditorInitConfigs init;
  // Kept whole beside `init`, because the base type has no room for the crop tool's own fields,
  // such as mainImageSize and onDone.
  std::optional<CropRotateEditorInitConfigs> crop;
};

// Builds a registry entry for any tool whose init type derives from EditorInitConfigs. The text
// and emoji tools have other signatures, so their tests write the lambda out.
template <typename Init>
PictavoTools::PageTool<Init> fakeTool(ToolLog& log) {
  // The return type is spelled out because log.page is a QPointer: without it the lambda would
  // return that QPointer and not the raw page pointer the registry expects.
  return [&log](EditorImage image, Init init, QWidget* parent) -> SubEditorPage* {
    ++log.created;
    // Has to be `if constexpr`: for the other init types the assignment to log.crop would not
    // compile, and a plain `if` would still compile both branches.
    if constexpr (std::is_same_v<Init, CropRotateEditorInitConfigs>) log.crop = init;
    // Keeps the base part only; whatever a derived init type adds is cut off here.
    log.init = init;
    log.page = new FakeTool(std::move(image), init, parent);
    return log.page;
  };
}

}  // namespace

// The row of tools is 600 wide: on a 1080 page it starts at (1080 − 600) / 2 = 240 and has nothing
// to scroll.
TEST_F(EditorFixture, TheBottomBarCentresItsSixToolsAt600AndScrollsOnANarrowerPage) {
  open(encoded(photo(400, 300)));
  EditorBottomBar* bar = editor->bottomBar();
  QStringList keys, labels;
  // The order matters beyond this test: others pick a tool by its index in tools(), 0 for paint, 1
  // text, 2 crop, 3 filter, 4 blur and 5 emoji.
  for (FlatIconTextButton* b : bar->tools()) {
    keys << b->objectName();
    labels << b->text();
  }
  EXPECT_EQ(keys, QStringList({"open-painting-editor-btn", "open-text-editor-btn", "open-crop-rotate-editor-btn",
                               "open-filter-editor-btn", "open-blur-editor-btn", "open-emoji-editor-btn"}));
  EXPECT_EQ(labels, QStringList({"绘画", "文本", "裁剪/旋转", "滤镜", "模糊", "表情符号"}));
  QScrollBar* scroll = bar->scrollArea()->horizontalScrollBar();
  EXPECT_EQ(bar->scrollArea()->geometry(), QRect((1080 - 600) / 2, 0, 600, 56));
  EXPECT_EQ(scroll->maximum(), 0);
  editor->resize(500, 720);
  EXPECT_EQ(bar->scrollArea()->width(), 500);
  EXPECT_EQ(scroll->maximum(), 100);  // the 600 row scrolls by the 100 it lacks
}

// The snap is followed through one gesture. Movement counts from the point where the slop was
// passed, here 5 to the right of the press, so a pointer at 85 has moved the layer by 80 and not
// by 85.
TEST_F(EditorFixture, DraggingSnapsToTheCentreAndIsOneStep) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({-40, 100}, 2));
  // Read after addLayer, so the difference at the end counts the drag alone.
  const int steps = editor->stateManager().historyPosition;
  const QPointF start = centreOf(layers()[0]);
  press(start);
  EXPECT_EQ(editor->activeLayerIndex(), 0);
  EXPECT_FALSE(editor->appBar()->isVisible());  // the bars go while a layer is held
  moveTo(start + QPointF(5, 0));                // past the slop: the gesture starts here
  moveTo(start + QPointF(85, 0));               // −40 by +80: across the centre
  EXPECT_DOUBLE_EQ(layers()[0].offset.x(), 0);
  EXPECT_TRUE(editor->layerInteractionManager().showVerticalHelperLine);
  // Without the snap the layer would now sit at −40 + (96 − 5) = 51. It stands at 96 − 85 = 11,
  // because the drag counts anew from the pointer position at which it snapped.
  moveTo(start + QPointF(96, 0));  // 11 past the snap point: follows from the centre
  EXPECT_DOUBLE_EQ(layers()[0].offset.x(), 11);
  release(start + QPointF(96, 0));
  EXPECT_EQ(editor->activeLayerIndex(), -1);
  EXPECT_TRUE(editor->appBar()->isVisible());
  EXPECT_FALSE(editor->layerInteractionManager().showHelperLines);
  EXPECT_EQ(editor->stateManager().historyPosition, steps + 1);
  editor->undoAction();
  EXPECT_DOUBLE_EQ(layers()[0].offset.x(), -40);  // the step before shows it where it was
  editor->redoAction();
  EXPECT_DOUBLE_EQ(layers()[0].offset.x(), 11);
}

// A drag that ends on the remove area both moves and removes, yet must leave a single step: adding
// the emoji makes position 1 and the drop makes it 2. A separate step for the move would show here
// as 3.
TEST_F(EditorFixture, DroppingOnTheRemoveAreaRemovesTheLayerInOneStep) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({100, 100}));
  const QPointF start = centreOf(layers()[0]);
  press(start);
  moveTo(start + QPointF(5, 5));
  // Canvas coordinates near the top left corner, where the remove area lies. Hovering only raises
  // the flag; the layer goes on release.
  moveTo(QPointF(20, 20));
  EXPECT_TRUE(editor->layerInteractionManager().hoverRemoveArea);
  release(QPointF(20, 20));
  EXPECT_TRUE(layers().empty());
  EXPECT_EQ(editor->stateManager().historyPosition, 2);
  editor->undoAction();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].offset, QPointF(100, 100));  // as before the drag
}

// The two layers stand 300 apart so that each tap can hit just one. Index 0 is the text, index 1
// the emoji, in the order they were added.
TEST_F(EditorFixture, TapsSelectAndTheFrameOffersTheButtonsOfTheKind) {
  open(encoded(photo(400, 300)));
  editor->addLayer(textLayer(QStringLiteral("会议"), {-150, 0}));
  editor->addLayer(emojiLayer({150, 0}, 2));
  EditorCanvas* c = editor->canvas();
  // A press and a release at the same point, with no move between them, so no drag begins and the
  // layer is selected instead.
  const auto tap = [&](QPointF p) {
    press(p);
    release(p);
  };
  tap(centreOf(layers()[0]));
  EXPECT_EQ(editor->layerInteractionManager().selectedLayerId, layers()[0].id);
  EXPECT_TRUE(c->removeButton()->isVisible());
  EXPECT_TRUE(c->editButton()->isVisible());
  EXPECT_TRUE(c->rotateScaleButton()->isVisible());
  EXPECT_EQ(a11y::report(editor), "");
  EXPECT_EQ(editor->stateManager().historyPosition, 2);  // a tap records nothing

  tap(centreOf(layers()[1]));
  EXPECT_EQ(editor->layerInteractionManager().selectedLayerId, layers()[1].id);
  EXPECT_FALSE(c->editButton()->isVisible());  // no edit button on an emoji
  tap(QPointF(30, 300));                       // empty canvas clears the selection
  EXPECT_TRUE(editor->layerInteractionManager().selectedLayerId.isEmpty());
  EXPECT_FALSE(c->removeButton()->isVisible());

  // The emoji has to be selected again first: the tap on the empty canvas hid the remove button,
  // and the button acts on the selected layer.
  tap(centreOf(layers()[1]));
  c->removeButton()->click();
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_TRUE(layers()[0].isText());
}

// Scale follows the pointer's distance from the layer's centre, rotation its angle around it.
// Doubling the distance along the same line takes scale 2 to 4 and leaves rotation at 0.
TEST_F(EditorFixture, TheHandleTurnsAndScalesTheLayer) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({0, 0}, 2));
  press(centreOf(layers()[0]));
  release(centreOf(layers()[0]));
  LayerInteractionButton* handle = editor->canvas()->rotateScaleButton();
  ASSERT_TRUE(handle->isVisible());
  // The tolerances further down allow for this point being rounded to whole pixels and for the
  // short first move by (1, 4).
  const QPointF from = handle->geometry().center();
  const QPointF centre = centreOf(layers()[0]);
  // The event goes straight to the handle, so its position must be in the handle's own
  // coordinates. It is worked out afresh on each call, which keeps it right when the handle moves
  // along with the layer.
  const auto send = [&](QEvent::Type t, QPointF canvasPos, Qt::MouseButtons b) {
    const QPointF g = editor->canvas()->mapToGlobal(canvasPos);
    QMouseEvent e(t, handle->mapFromGlobal(g), g, Qt::LeftButton, b, Qt::NoModifier);
    QApplication::sendEvent(handle, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  EXPECT_EQ(editor->activeLayerIndex(), 0);
  send(QEvent::MouseMove, from + QPointF(1, 4), Qt::LeftButton);
  // Twice as far from the centre, on the same line: twice the scale and the same angle.
  const QPointF far = centre + 2 * (from - centre);
  send(QEvent::MouseMove, far, Qt::LeftButton);
  EXPECT_NEAR(layers()[0].scale, 4, 0.1);
  EXPECT_NEAR(layers()[0].rotation, 0, 0.02);
  send(QEvent::MouseButtonRelease, far, Qt::NoButton);
  EXPECT_EQ(editor->activeLayerIndex(), -1);
  EXPECT_EQ(editor->stateManager().historyPosition, 2);
  // The entry from before the gesture must still hold scale 2. If the live layer shared its data
  // with the history, this would read about 4 and undo would have nothing to return to.
  EXPECT_NEAR(editor->stateManager().stateHistory[1].layers[0].scale, 2, 1e-12);
}

// A right press must not start a hold: a held layer hides the bars and defers undo, while the menu
// needs the layer left alone. The menu is expected once the button is released.
TEST_F(EditorFixture, SecondaryButtonOpensTheMenuWithoutHoldingTheLayer) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({0, 0}, 2));
  const QPointF at = centreOf(layers()[0]);
  mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(editor->activeLayerIndex(), -1);
  mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  QMenu* menu = editor->canvas()->contextMenu();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "移除");  // the frame's own text, not English
  EXPECT_GE(menu->actionGeometry(menu->actions()[0]).height(), 48);
  // Triggers the action directly, without a pointer event on the menu. The position goes from 1 to
  // 2, so removing through the menu is one step and can be undone, which the next part relies on
  // to get the layer back.
  menu->actions()[0]->trigger();
  EXPECT_TRUE(layers().empty());
  EXPECT_EQ(editor->stateManager().historyPosition, 2);
  // Both buttons together count as a primary press.
  editor->undoAction();
  // `button` names the right button as the one that went down, but `buttons` also holds the left
  // one, and that is what decides here.
  mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(editor->activeLayerIndex(), 0);
}

// Changes made to a held layer are live but stay out of the history until release, so several key
// presses or wheel notches come out as one step.
TEST_F(EditorFixture, KeysAndWheelOnAHeldLayerBecomeOneStepOnRelease) {
  open(encoded(photo(400, 300)));
  editor->addLayer(textLayer(QStringLiteral("会议"), {-150, 0}, 0.2));
  editor->addLayer(emojiLayer({150, 0}, 2));
  // Two after the two layers were added; each of the two holds below adds one.
  const int before = editor->stateManager().historyPosition;

  // Held without moving: the keys step a text layer by 0.15, never below 0.1.
  press(centreOf(layers()[0]));
  // 0.2 − 0.15 would be 0.05 and is raised to 0.1. The Up key that follows adds to the raised
  // value, giving 0.25 and not 0.2.
  key(Qt::Key_Down);
  EXPECT_NEAR(layers()[0].scale, 0.1, 1e-12);
  key(Qt::Key_Up);
  EXPECT_NEAR(layers()[0].scale, 0.25, 1e-12);
  // 0.087266 is 5° in radians cut to six decimals. With a tolerance of 1e-12 the step has to be
  // exactly that number: 5π / 180 = 0.0872664… would miss it by about 5e-7.
  key(Qt::Key_Right);
  EXPECT_NEAR(layers()[0].rotation, 0.087266, 1e-12);
  // Undo and Escape wait while the layer is held.
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Escape);
  // The undo was dropped, and the three changes made so far have not been recorded either.
  EXPECT_EQ(editor->stateManager().historyPosition, before);
  EXPECT_FALSE(editor->closeWarningOpen());
  release(centreOf(layers()[0]));
  EXPECT_EQ(editor->stateManager().historyPosition, before + 1);

  // The wheel on an emoji: one notch up grows it by 0.48, Shift and a notch down turns it back 5°.
  press(centreOf(layers()[1]));
  wheel(120);
  EXPECT_NEAR(layers()[1].scale, 2.48, 1e-12);
  wheel(-120, Qt::ShiftModifier);
  EXPECT_NEAR(layers()[1].rotation, -0.087266, 1e-12);
  release(centreOf(layers()[1]));
  EXPECT_EQ(editor->stateManager().historyPosition, before + 2);

  // Undone in reverse order: first the emoji's wheel step, then the text's key step. The text
  // returns to 0.2, the scale before the hold, and not to the 0.1 it passed through.
  editor->undoAction();
  EXPECT_NEAR(layers()[1].scale, 2, 1e-12);
  editor->undoAction();
  EXPECT_NEAR(layers()[0].scale, 0.2, 1e-12);
  EXPECT_NEAR(layers()[0].rotation, 0, 1e-12);
  // Without a held layer the keys change nothing.
  key(Qt::Key_Up);
  EXPECT_NEAR(layers()[0].scale, 0.2, 1e-12);
}

// Guards against remembering Ctrl between events. The editor gets a press of Ctrl with no release,
// and the plain Z after it must still leave position 1. Ctrl+Z then goes to 0, and with Shift
// added back to 1.
TEST_F(EditorFixture, UndoKeysReadTheirModifiersFromEachEvent) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  // Ctrl went down, its key-up went elsewhere: a plain Z is no undo.
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(editor, &ctrl);
  key(Qt::Key_Z);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->stateManager().historyPosition, 0);
  key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
}

namespace {

// The shell's global back: takes every Escape it sees and closes the topmost dialog.
struct EscapeEater : QObject {
  int eaten = 0;
  // As a filter on the application it is asked about events for every object, windows included.
  // The widget check keeps it to widgets, and the KeyPress check skips the ShortcutOverride that
  // key() sends ahead of each press.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o->isWidgetType() && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      ++eaten;
      // The cast gives null when no modal widget is up or when it is not a QDialog; the Escape is
      // still counted and swallowed then.
      if (auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
      return true;
    }
    return false;
  }
};

}  // namespace

// Qt asks the most recently installed filter first, so the shell's filter, installed before the
// editor opens, comes last. The count of 0 shows that the Escape was taken before it got there.
TEST_F(EditorFixture, EscapeReachesTheEditorBeforeTheShellsBack) {
  EscapeEater shell;
  qApp->installEventFilter(&shell);  // installed first, as the shell's is
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  key(Qt::Key_Escape);
  EXPECT_EQ(shell.eaten, 0);
  EXPECT_TRUE(editor->closeWarningOpen());
  // With the warning open Escape belongs to the shell: it closes the warning, which keeps the editor.
  QWidget* warning = editor->closeWarningDialog();
  ASSERT_NE(warning, nullptr);
  // The target is passed explicitly, so the outcome does not depend on whether the warning has
  // taken the focus on the offscreen platform.
  key(Qt::Key_Escape, Qt::NoModifier, warning);
  EXPECT_EQ(shell.eaten, 1);
  ASSERT_TRUE(runUntil([&] { return !editor->closeWarningOpen(); }));
  EXPECT_EQ(pops, 0);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  qApp->removeEventFilter(&shell);
}

// Covers the close button and Escape, and both answers of the warning. With no steps, pops is
// already 1 right after the click, before any event loop has run.
TEST_F(EditorFixture, ClosingWithoutStepsLeavesAtOnceAndAfterAStepAsksFirst) {
  open(encoded(photo(400, 300)));
  editor->appBar()->closeButton()->click();
  EXPECT_EQ(pops, 1);
  EXPECT_FALSE(editor->closeWarningOpen());
  // The pop handler uses deleteLater(), so the page goes only once events are processed. It has to
  // be gone before the next open() puts a new editor into the same pointer.
  runUntil([&] { return !editor; });

  pops = 0;
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  editor->appBar()->closeButton()->click();
  runUntil([&] { return editor->closeWarningDialog() != nullptr; });
  auto* warning = dynamic_cast<AdaptiveDialog*>(editor->closeWarningDialog());
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->isVisible());
  // The first button keeps the editor, the second one, used below, leaves it.
  warning->actionButtons()[0]->click();  // "取消"
  runUntil([&] { return !editor->closeWarningOpen(); });
  EXPECT_EQ(pops, 0);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);

  key(Qt::Key_Escape);
  runUntil([&] { return editor->closeWarningDialog() != nullptr; });
  // Fetched again because this is a new dialog; the pointer from the first round must not be used
  // once that warning has closed.
  warning = dynamic_cast<AdaptiveDialog*>(editor->closeWarningDialog());
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->actionButtons()[1]->text(), "确定");
  warning->actionButtons()[1]->click();
  runUntil([&] { return pops == 1; });
  EXPECT_EQ(pops, 1);
  EXPECT_TRUE(completions.empty());  // leaving never calls back
}

// Runs the whole way from the button to the owner. The bytes arrive in complete(), which also
// notes whether the loading dialog was up at that moment, since by the time of the check it may
// have closed.
TEST_F(EditorFixture, DoneHandsOnePngToTheOwnerUnderItsDialogAndLeavesThePageToIt) {
  open(encoded(photo(400, 300)));
  editor->addLayer(textLayer(QStringLiteral("会议")));
  editor->appBar()->doneButton()->click();
  EXPECT_TRUE(editor->isFinishing());
  ASSERT_TRUE(runUntil([&] { return !completions.empty(); }));
  EXPECT_TRUE(dialogWhileCompleting);
  ASSERT_EQ(completions.size(), 1u);
  // These are the first four bytes of the PNG signature. The escape ends before the P because P is
  // no hex digit.
  EXPECT_TRUE(completions[0].startsWith("\x89PNG"));
  const QImage out = QImage::fromData(completions[0]);
  EXPECT_EQ(out.size(), QSize(400, 300));  // at the picture's own resolution
  runUntil([&] { return !editor->isFinishing(); });
  // Virtual time for the dialog to go away; isFinishing() turns false before that.
  advance(150);
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
  EXPECT_EQ(pops, 0);  // the editor does not close itself
  EXPECT_EQ(completions.size(), 1u);
}

// Without steps, PNG bytes are passed through untouched, while a JPEG has to be converted because
// the owner is always handed PNG here. Comparing whole byte arrays would catch a needless decode
// and encode, which comparing pixels would not.
TEST_F(EditorFixture, UneditedPicturesComeBackAsTheyAreOrAsPng) {
  const QByteArray png = encoded(photo(400, 300));
  open(png);
  ASSERT_TRUE(runTask(editor->doneEditing()));
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], png);  // byte for byte
  // Removed directly, so the second picture opens with no earlier page alive, and the completions
  // are cleared to count it alone.
  delete editor.data();

  completions.clear();
  open(encoded(photo(400, 300), "JPEG", 90));
  ASSERT_TRUE(runTask(editor->doneEditing()));
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_TRUE(completions[0].startsWith("\x89PNG"));
}

// The callback deletes the page while doneEditing() is still waiting for it, so what runs after
// the callback must not touch the editor without checking that it lives. The dialog is shared
// between editors and has to close all the same.
TEST_F(EditorFixture, AnOwnerClosingTheEditorInsideItsCallbackIsSafe) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  // The worst owner: the editor is gone before its callback returns.
  onComplete = [this] { delete editor.data(); };
  editor->appBar()->doneButton()->click();
  ASSERT_TRUE(runUntil([&] { return !editor; }));
  advance(150);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
}

TEST_F(EditorFixture, AnEditorGoneWhileDoneCapturesCallsNoOneAndLeavesNoDialog) {
  // 3,000,000 pixels against the usual 120,000, 25 times as many, so the capture is likely still
  // running when the editor is deleted.
  open(encoded(photo(2000, 1500)));
  editor->addLayer(emojiLayer());
  editor->appBar()->doneButton()->click();
  ASSERT_TRUE(runUntil([] { return LoadingDialog::instance().hasActiveOverlay(); }));
  delete editor.data();
  // The condition never holds, so this runs events for the full 500 ms of real time. The workers
  // do not follow virtual time, so advance() alone would not let them finish.
  runUntil([] { return false; }, 500);  // the capture in flight ends without its editor
  advance(300);
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
  // No dialog of the editor gone holds the next editor's pop guard.
  open(encoded(photo(400, 300)));
  editor->appBar()->closeButton()->click();
  EXPECT_EQ(pops, 1);
}

TEST_F(EditorFixture, NoKeyActsWhileDoneRuns) {
  EscapeEater shell;
  qApp->installEventFilter(&shell);
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  // complete() now records the bytes and then waits on the gate. Once completions is no longer
  // empty the callback is therefore still in progress, and the keys below land in the middle of
  // it.
  holdCompletion = true;
  editor->appBar()->doneButton()->click();
  ASSERT_TRUE(runUntil([&] { return !completions.empty(); }));
  key(Qt::Key_Escape);
  key(Qt::Key_Z, Qt::ControlModifier);
  // Space clicks a focused button, so this would close the page if the bars still took input. It
  // is sent to the button itself, past any question of focus.
  key(Qt::Key_Space, Qt::NoModifier, editor->appBar()->closeButton());
  qApp->removeEventFilter(&shell);
  EXPECT_EQ(shell.eaten, 0);  // not even the shell's back may close the editor under its dialog
  // Position 1 is the emoji; an undo that got through would have made it 0.
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  EXPECT_FALSE(editor->closeWarningOpen());
  EXPECT_EQ(pops, 0);
  completionGate.complete();
  ASSERT_TRUE(runUntil([&] { return !editor->isFinishing(); }));
  advance(150);
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
}

// When no bytes come out, the done ends as a visible message, not as an exception or a call to the
// owner. The steps stay, so the user can try again.
TEST_F(EditorFixture, ADoneWithoutAPictureKeepsTheStepsAndSaysSo) {
  PictavoConfigs configs;
  configs.imageGenerationConfigs.outputFormat = OutputFormat::pvr;  // no encoder: no bytes come out
  open(encoded(photo(400, 300)), configs);
  editor->addLayer(emojiLayer());
  ASSERT_TRUE(runTask(editor->doneEditing()));
  EXPECT_TRUE(completions.empty());  // never called with empty bytes
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  EXPECT_FALSE(editor->isFinishing());
  auto* message = editor->findChild<QLabel*>(QStringLiteral("editorMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->text(), "保存失败");
  advance(150);
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
}

TEST_F(EditorFixture, AnUnreadablePictureSaysSoOffersNoDoneAndClosesAtOnce) {
  ToolLog crop;
  // Registered although it must not open: with an empty registry created would be 0 for the wrong
  // reason.
  PictavoTools::instance().cropRotate = fakeTool<CropRotateEditorInitConfigs>(crop);
  open(QByteArray("this is no picture"));
  ASSERT_TRUE(editor->imageFailed());
  EXPECT_FALSE(editor->appBar()->doneButton()->isVisible());
  EXPECT_FALSE(editor->appBar()->progress()->isVisible());
  for (auto* b : editor->bottomBar()->tools()) EXPECT_FALSE(b->isEnabled());
  // The crop tool learns that no measurement comes instead of waiting for ever.
  ASSERT_TRUE(editor->imageDecodedSignal().isCompleted());
  // The signal has completed with false, so whoever waits on it is released and can tell a failure
  // from a measurement. The crop task below ends because of this.
  EXPECT_FALSE(*editor->imageDecodedSignal().value());
  EXPECT_TRUE(runTask(editor->openCropRotateEditor()));
  EXPECT_EQ(crop.created, 0);
  // On a readable picture this step would bring up the warning on closing; without a picture there
  // is nothing worth keeping, so the page closes at once.
  editor->addLayer(emojiLayer());
  editor->appBar()->closeButton()->click();
  EXPECT_EQ(pops, 1);
  EXPECT_FALSE(editor->closeWarningOpen());
}

// The editor is built directly because open() would show it and wait for the picture. Without a
// size there is no measurement, and the crop tool needs one for its init values.
TEST_F(EditorFixture, ACropOpenedBeforeTheMeasurementWaitsForIt) {
  ToolLog crop;
  PictavoTools::instance().cropRotate = fakeTool<CropRotateEditorInitConfigs>(crop);
  PictavoCallbacks callbacks;
  editor = Pictavo::memory(encoded(photo(400, 300)), callbacks);
  bool opened = false;
  markDone(editor->openCropRotateEditor(), &opened);
  // Gives an opening that did not wait 20 ms of real time to show itself.
  runUntil([] { return false; }, 20);
  EXPECT_EQ(crop.created, 0);
  editor->resize(1080, 720);
  editor->show();
  ASSERT_TRUE(runUntil([&] { return crop.created == 1; }));
  EXPECT_EQ(crop.crop->mainImageSize, editor->sizesManager().decodedImageSize);
  crop.page->closePage();
  EXPECT_TRUE(runUntil([&] { return opened; }));
}

// Opens the filter tool twice, closing it once without a result and once with one, and follows the
// history and the captures each time.
TEST_F(EditorFixture, AToolPageOpensOverTheEditorAndItsResultIsOneStep) {
  ToolLog filter;
  PictavoTools::instance().filter = fakeTool<FilterEditorInitConfigs>(filter);
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({30, 40}));
  auto* button = editor->bottomBar()->tools()[3];
  EXPECT_EQ(button->objectName(), "open-filter-editor-btn");
  ASSERT_TRUE(button->isEnabled());
  EXPECT_FALSE(editor->bottomBar()->tools()[0]->isEnabled());  // paint is not registered

  button->click();
  ASSERT_EQ(filter.created, 1);
  EXPECT_TRUE(editor->subEditorOpen());
  EXPECT_EQ(filter.page->objectName(), "filterEditorKey");
  EXPECT_EQ(filter.init.layers.size(), 1u);
  EXPECT_EQ(filter.init.mainBodySize, QSizeF(1080, 608));
  EXPECT_TRUE(filter.init.configs.heroTag == "Pictavo-Hero");
  EXPECT_TRUE(filter.page->editorImage().byteArray.has_value());  // the editor holds the bytes
  // Escape closes the tool without a result; undo keys are the tool's own meanwhile.
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  key(Qt::Key_Escape);
  EXPECT_EQ(filter.page->escapes, 1);
  advance(300);
  EXPECT_FALSE(editor->subEditorOpen());
  EXPECT_EQ(filter.page, nullptr);  // deleted after its fade
  EXPECT_EQ(editor->stateManager().historyPosition, 1);

  button->click();
  // Counted with the tool already open, so the comparison covers just the capture owed for its
  // result.
  const size_t captures = editor->stateManager().screenshots.size();
  filter.page->closePage(ColorFilters{PresetFilters::presetFiltersList()[9].filters});
  // The step is recorded while the page is still fading. The capture comes later because the page
  // covers the picture until then.
  runUntil([&] { return editor->stateManager().historyPosition == 2; });
  EXPECT_EQ(editor->stateManager().current().filters.size(), PresetFilters::presetFiltersList()[9].filters.size());
  // Its capture is owed until the page has gone.
  EXPECT_EQ(editor->stateManager().screenshots.size(), captures);
  advance(300);
  EXPECT_FALSE(editor->subEditorOpen());
  EXPECT_EQ(editor->stateManager().screenshots.size(), captures + 1);
}

TEST_F(EditorFixture, AToolThatFailsToOpenIsLoggedAndTheEditorStaysAsItWas) {
  // Takes any arguments, so the one lambda fits all five factory signatures. The return type must
  // be written out: a body that only throws would otherwise return void.
  const auto fails = [](auto&&...) -> SubEditorPage* { throw std::runtime_error("no page"); };
  // One row for each tool: the name expected in the log, its index in tools(), and the assignment
  // that puts the failing factory into the registry.
  struct Case {
    const char* tool;
    int button;
    std::function<void()> install;
  };
  const Case cases[] = {
      {"paint", 0, [&] { PictavoTools::instance().paint = fails; }},
      {"text", 1, [&] { PictavoTools::instance().text = fails; }},
      {"crop", 2, [&] { PictavoTools::instance().cropRotate = fails; }},
      {"filter", 3, [&] { PictavoTools::instance().filter = fails; }},
      {"blur", 4, [&] { PictavoTools::instance().blur = fails; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    // Empties the registry so that the tool of the current row is the only one registered.
    PictavoTools::instance() = {};
    c.install();
    logText.clear();
    open(encoded(photo(400, 300)));
    editor->addLayer(emojiLayer());
    // The exception must be caught inside the editor; it must not travel up through Qt's signal
    // handling.
    editor->bottomBar()->tools()[c.button]->click();
    advance(300);
    EXPECT_FALSE(editor->subEditorOpen());
    EXPECT_TRUE(logText.contains(QStringLiteral("%1 tool failed to open").arg(c.tool)));
    EXPECT_TRUE(logText.contains("no page"));
    EXPECT_EQ(editor->stateManager().historyPosition, 1);
    // Still the editor's keys: undo takes the layer back.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->stateManager().historyPosition, 0);
    // Each round opens an editor of its own, so the old one goes before open() overwrites the
    // pointer.
    delete editor.data();
  }
}

// Closing with three strokes yields three steps at once. The first two are passed before they can
// be captured, so their entries are marked broken and just hold the place that keeps screenshots
// in line with the steps.
TEST_F(EditorFixture, PaintStrokesAreOneStepEachAndOnlyTheLastIsCapturedAtOnce) {
  ToolLog paint;
  PictavoTools::instance().paint = fakeTool<PaintEditorInitConfigs>(paint);
  open(encoded(photo(400, 300)));
  editor->bottomBar()->tools()[0]->click();
  ASSERT_TRUE(paint.page);
  LayerList strokes;
  for (int i = 0; i < 3; ++i) {
    PaintingLayerData d;
    d.item = PaintedModel(0xFFFF0000, false, PaintModeE::line, {QPointF(0, 0), QPointF(50, 10 * i)}, 1, 4);
    d.rawSize = {50, 30};
    strokes.push_back(Layer::painting(d));
  }
  paint.page->closePage(strokes);
  runUntil([&] { return editor->stateManager().historyPosition == 3; });
  const auto& shots = editor->stateManager().screenshots;
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(shots[0]->broken);
  EXPECT_TRUE(shots[1]->broken);
  EXPECT_EQ(editor->stateManager().current().layers.size(), 3u);
  editor->undoAction();  // waits while the tool's page fades out (its owed capture would take the wrong step)
  EXPECT_EQ(editor->stateManager().current().layers.size(), 3u);
  advance(150);
  editor->undoAction();
  EXPECT_EQ(editor->stateManager().current().layers.size(), 2u);
}

// Done must not take in half-finished work from an open tool. Position 1 is the emoji, blur is
// still 0, and the owner is called once.
TEST_F(EditorFixture, DoneWithAToolOpenClosesItWithoutItsResult) {
  ToolLog blur;
  PictavoTools::instance().blur = fakeTool<BlurEditorInitConfigs>(blur);
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  editor->bottomBar()->tools()[4]->click();
  ASSERT_TRUE(blur.page);
  ASSERT_TRUE(runTask(editor->doneEditing()));
  EXPECT_EQ(blur.page, nullptr);
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  EXPECT_EQ(editor->stateManager().current().blur, 0);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(EditorFixture, AWindowResizeRemapsEveryStepsLayers) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({100, 50}, 2));
  editor->addLayer(emojiLayer({-60, 0}, 1));
  // 400 × 300 in 1080 × 608 is fitted by its height (810.67 wide); in 540 × 608 by its width (540).
  editor->resize(540, 720);
  // The picture's width before divided by its width after: 810.67 / 540 ≈ 1.501. Scale 2 becomes
  // about 1.332, offset 100 about 66.6 and −60 about −40.
  const double f = (608.0 * 4 / 3) / 540;
  // Entry 1 is an older step, entry 2 the current one. Were only the current step remapped, an
  // undo after the resize would show layers at the old size.
  EXPECT_NEAR(editor->stateManager().stateHistory[1].layers[0].scale, 2 / f, 1e-9);
  EXPECT_NEAR(editor->stateManager().stateHistory[2].layers[0].offset.x(), 100 / f, 1e-9);
  EXPECT_NEAR(editor->stateManager().stateHistory[2].layers[1].offset.x(), -60 / f, 1e-9);
  advance(50);  // the settled size measures the picture again
  EXPECT_NEAR(editor->sizesManager().decodedImageSize.width(), 540, 1e-9);
}

TEST_F(EditorFixture, TheEmojiSheetTakesTheKeysAndItsEmojiComesAtTheConfiguredScale) {
  std::function<void(std::optional<Layer>)> choose;
  PictavoTools::instance().emoji = [&](const PictavoConfigs&, std::function<void(std::optional<Layer>)> close,
                                       QWidget* parent) {
    // Kept so that the test can choose an emoji itself, in place of a click in the sheet.
    choose = std::move(close);
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("emojiContent"));
    return content;
  };
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({-50, 0}));
  editor->bottomBar()->tools()[5]->click();
  ASSERT_NE(editor->openSheet(), nullptr);
  key(Qt::Key_Z, Qt::ControlModifier);  // the editor's keys are off while the sheet is open
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  key(Qt::Key_Escape);  // closes the sheet without an emoji
  ASSERT_TRUE(runUntil([&] { return editor->openSheet() == nullptr; }));
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
  EXPECT_EQ(pops, 0);

  advance(1);  // the editor takes its controls back after the sheet
  editor->bottomBar()->tools()[5]->click();
  ASSERT_TRUE(choose);
  // The layer is handed over with scale 1 and must be recorded at 5, so the scale comes from the
  // editor's settings and not from the sheet.
  choose(emojiLayer());
  ASSERT_TRUE(runUntil([&] { return editor->stateManager().historyPosition == 2; }));
  EXPECT_DOUBLE_EQ(layers().back().scale, 5.0);
  key(Qt::Key_Z, Qt::ControlModifier);  // the keys are back
  EXPECT_EQ(editor->stateManager().historyPosition, 1);
}

// Filter is the only tool registered, so it is the only stop in the bottom bar. Starting from the
// shell's button, seven Tabs pass the four buttons above, the filter tool and the shell, and the
// seventh comes round to the close button again.
TEST_F(EditorFixture, TabWalksTheBarsInOrderAndStopsOnNothingUnseen) {
  ToolLog filter;
  PictavoTools::instance().filter = fakeTool<FilterEditorInitConfigs>(filter);
  QWidget window;
  openInShellWindow(window)->setFocus();
  QStringList walk;
  for (int i = 0; i < 7; ++i) {
    key(Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    // An empty name stands for a moment without focus, so a gap shows up in the compared text.
    walk << (f ? f->objectName() : QString());
  }
  // Neither the page itself nor the bottom bar's scroll area is a stop; only the tools that open are.
  EXPECT_EQ(walk.join(' ').toStdString(),
            "MainEditorCloseButton MainEditorUndoButton MainEditorRedoButton MainEditorDoneButton "
            "open-filter-editor-btn shellButton MainEditorCloseButton");
  delete editor.data();
}

// A tool page and the emoji sheet must treat the editor alike: bars off, undo and close refused,
// focus given back. Both go through the same steps in one loop.
TEST_F(EditorFixture, WhatCoversTheEditorKeepsItsControlsAndGivesTheKeyboardBack) {
  ToolLog filter;
  PictavoTools::instance().filter = fakeTool<FilterEditorInitConfigs>(filter);
  std::function<void(std::optional<Layer>)> chooseEmoji;
  PictavoTools::instance().emoji = [&](const PictavoConfigs&, std::function<void(std::optional<Layer>)> close,
                                       QWidget* parent) {
    chooseEmoji = std::move(close);
    auto* content = new QToolButton(parent);
    content->setObjectName(QStringLiteral("emojiContent"));
    content->setFocusPolicy(Qt::StrongFocus);
    return content;
  };
  QWidget window;
  openInShellWindow(window);
  const auto inEditor = [&] {
    QWidget* f = QApplication::focusWidget();
    return f == editor.data() || editor->isAncestorOf(f);
  };

  // Each close function also lets the time pass that the cover needs to go, so the checks after it
  // see the editor settled.
  struct Cover {
    const char* name;
    std::function<void()> open, close;
  };
  const Cover covers[] = {
      {"tool page", [&] { editor->bottomBar()->tools()[3]->click(); advance(300); },
       [&] { filter.page->closePage(); advance(300); }},
      {"emoji sheet", [&] { editor->bottomBar()->tools()[5]->click(); },
       [&] {
         chooseEmoji(std::nullopt);
         runUntil([&] { return !editor->openSheet(); });
         advance(1);  // the editor resumes after the sheet
       }},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.name);
    c.open();
    // Tab never reaches the bars beneath, and nothing undoes or closes the editor under its cover.
    EXPECT_FALSE(editor->appBar()->undoButton()->isEnabled());
    // With the emoji tool registered as well, a full round in the shell window would have seven
    // stops; 16 Tabs go round more than twice.
    for (int i = 0; i < 16; ++i) {
      key(Qt::Key_Tab);
      QWidget* f = QApplication::focusWidget();
      EXPECT_FALSE(f == editor.data() || editor->appBar()->isAncestorOf(f) || editor->bottomBar()->isAncestorOf(f))
          << "Tab " << i << " reached " << (f ? f->objectName().toStdString() : "");
    }
    // Called directly, past the disabled buttons, so the two methods themselves have to refuse
    // while something covers the editor.
    editor->undoAction();
    editor->closeEditor();
    EXPECT_EQ(editor->stateManager().historyPosition, 1);
    EXPECT_FALSE(editor->closeWarningOpen());
    EXPECT_EQ(pops, 0);
    // Its content has the keyboard as it closes; afterwards the editor has it, not the shell.
    QWidget* content = editor->openSheet() ? editor->openSheet()->content() : filter.page.data();
    // Focus is put inside the cover on purpose: when that widget goes, Qt would look for another
    // to focus, and in this window the shell's button comes first.
    content->setFocus();
    c.close();
    EXPECT_TRUE(inEditor()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(editor->appBar()->undoButton()->isEnabled());
  }

  // Done's dialog gives the keyboard back to the done button it came from.
  QAbstractButton* done = editor->appBar()->doneButton();
  done->setFocus();
  key(Qt::Key_Space, Qt::NoModifier, done);
  ASSERT_TRUE(runUntil([&] { return !completions.empty() && !editor->isFinishing(); }));
  advance(150);
  EXPECT_EQ(QApplication::focusWidget(), done);
  delete editor.data();
}

// Editing replaces the text settings of the existing layer. The returned layer has offset (0, 0)
// and scale 9 precisely so that taking over its placement would show.
TEST_F(EditorFixture, EditingATextLayerChangesItInPlaceAsOneStep) {
  QPointer<SubEditorPage> textPage;
  std::optional<Layer> given;
  PictavoTools::instance().text = [&](const PictavoConfigs&, const PictavoCallbacks&, std::optional<Layer> layer,
                                      const PictavoTheme&, QWidget* parent) -> SubEditorPage* {
    given = layer;
    textPage = new SubEditorPage(parent);
    return textPage;
  };
  open(encoded(photo(400, 300)));
  editor->addLayer(textLayer(QStringLiteral("旧"), {40, 20}, 1.5));
  // A tap selects the layer, which brings up the edit button.
  press(centreOf(layers()[0]));
  release(centreOf(layers()[0]));
  editor->canvas()->editButton()->click();
  ASSERT_TRUE(textPage);
  ASSERT_TRUE(given && given->isText());
  Layer back = textLayer(QStringLiteral("新"), {0, 0}, 9);  // only its text settings are taken
  back.textData()->color = 0xFFFF0000;
  textPage->closePage(back);
  ASSERT_TRUE(runUntil([&] { return editor->stateManager().historyPosition == 2; }));
  EXPECT_EQ(layers()[0].textData()->text, "新");
  EXPECT_EQ(layers()[0].textData()->color, 0xFFFF0000u);
  EXPECT_EQ(layers()[0].offset, QPointF(40, 20));  // place and size stay
  EXPECT_DOUBLE_EQ(layers()[0].scale, 1.5);
  advance(250);  // the text tool's page has gone
  editor->undoAction();
  EXPECT_EQ(layers()[0].textData()->text, "旧");
}

// The crop tool reports through onDone while its page is still open, so the step exists before the
// page closes. Only the capture waits until the page is gone.
TEST_F(EditorFixture, TheCropToolsDoneRecordsTheTransformBeforeItsPageCloses) {
  ToolLog crop;
  PictavoTools::instance().cropRotate = fakeTool<CropRotateEditorInitConfigs>(crop);
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer({50, 0}));
  editor->bottomBar()->tools()[2]->click();
  ASSERT_TRUE(crop.page && crop.crop && crop.crop->onDone);
  EXPECT_EQ(crop.page->objectName(), "cropRotateEditorKey");
  TransformConfigs turned;
  turned.angle = -M_PI / 2;
  turned.originalSize = {810.67, 608};
  turned.cropRect = {0, 0, 810.67, 608};
  turned.cropEditorScreenRatio = 1080.0 / 608;
  ASSERT_TRUE(runTask(crop.crop->onDone(turned, 1)));
  EXPECT_EQ(editor->stateManager().historyPosition, 2);
  EXPECT_TRUE(editor->stateManager().current().transformConfigs.sameAs(turned));
  // The layer keeps its place on the turned picture: a quarter turn back moves it from right to top,
  // and the turned picture, fitted 608 high instead of 810.67 wide, brings it nearer and smaller.
  const double f = 608 / 810.67;
  // Turning (50, 0) back by 90° gives (0, −50), as y grows downwards. Shrunk by 608 / 810.67 ≈
  // 0.75 it lands near (0, −37.5), and the scale goes from 1 to about 0.75.
  EXPECT_NEAR(layers()[0].offset.x(), 0, 1e-6);
  EXPECT_NEAR(layers()[0].offset.y(), -50 * f, 1e-3);
  EXPECT_NEAR(layers()[0].scale, f, 1e-3);
  ASSERT_TRUE(editor->imageInfos());
  EXPECT_TRUE(editor->imageInfos()->isRotated);
  const size_t captures = editor->stateManager().screenshots.size();
  crop.page->closePage(turned);
  advance(300);
  EXPECT_EQ(editor->stateManager().screenshots.size(), captures + 1);  // taken once the page had gone
}

// The exception comes out of the owner's coroutine after the bytes were recorded, so the failed
// attempt counts too: one completion from it and one from the second try make 2.
TEST_F(EditorFixture, AFailingCallbackStillEndsTheDialogAndTheEditorStaysUsable) {
  open(encoded(photo(400, 300)));
  editor->addLayer(emojiLayer());
  onComplete = [] { throw std::runtime_error("disk full"); };
  // runTask() can succeed only if the task ends normally, so the exception must have been caught
  // and logged on the way.
  ASSERT_TRUE(runTask(editor->doneEditing()));
  advance(150);
  EXPECT_FALSE(LoadingDialog::instance().hasActiveOverlay());
  EXPECT_FALSE(editor->isFinishing());
  EXPECT_TRUE(logText.contains("disk full"));
  onComplete = nullptr;
  ASSERT_TRUE(runTask(editor->doneEditing()));  // done again works
  EXPECT_EQ(completions.size(), 2u);
}

// Static helpers alone are used, so no fixture or editor is needed. Bytes win over a file, and
// having no source at all is an error.
TEST(SubEditorFrame, SourcesAndTheSizesOfAnUnlaidEditor) {
  EXPECT_TRUE(editorImageFromSource(QByteArray("x"), QString("f")).byteArray);  // bytes first
  EXPECT_EQ(editorImageFromSource(std::nullopt, QString("f")).file, std::optional<QString>("f"));
  try {
    editorImageFromSource(std::nullopt, std::nullopt);
    // Reached only when nothing was thrown; without it a missing exception would pass unnoticed.
    FAIL() << "no source accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Either 'byteArray', 'file', 'networkUrl' or 'assetPath' must be provided.");
  }
  using Frame = StandaloneEditor<PaintEditorInitConfigs>;
  EXPECT_EQ(Frame::getMinimumSize({1080, 608}, {500, 400}), QSizeF(1080, 608));
  EXPECT_EQ(Frame::getMinimumSize({0, 0}, {500, 400}), QSizeF(500, 400));  // the main body not laid out yet
  // One zero side is enough for the main body to count as not laid out. The fallback is empty as
  // well, so the result is raised to 1 × 1 and never has an empty side.
  EXPECT_EQ(Frame::getMinimumSize({0, 608}, {0, 0}), QSizeF(1, 1));
}
