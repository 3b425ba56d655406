// The tools on the real editor page: each opened from its button with the current step, handing its
// result back, its keys and narrow layouts, and every control named and reachable.
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "accessibility_check.h"
#include "pictavo/tools/blur/blur_editor.h"
#include "pictavo/tools/emoji/emoji_editor.h"
#include "pictavo/tools/filter/filter_editor.h"
#include "pictavo/tools/paint/painting_editor.h"
#include "pictavo/tools/text/text_editor.h"
#include "reactive/registry.h"
#include "services/storage_service.h"
#include "tools_fixture.h"

using namespace pictavo;

namespace {

// Matches the exact name. On a miss the exception carries the name, so the report shows which
// preset was not found.
const FilterModel& preset(const char* name) {
  for (const FilterModel& f : PresetFilters::presetFiltersList())
    if (f.name == QLatin1String(name)) return f;
  throw std::runtime_error(name);
}

// The values are positions in the bottom bar's tool list, as openTool() indexes it. Position 2,
// crop, is left out because no test here opens it.
enum Tool { kPaint = 0, kText = 1, kFilter = 3, kBlur = 4, kEmoji = 5 };

}  // namespace

// ---- text ----------------------------------------------------------------------------------------------------------

TEST_F(ToolsFixture, TextToolAddsTheTrimmedTextAndLeavesAnEditedLayerOnBlanks) {
  openPhoto();
  auto* text = dynamic_cast<TextEditor*>(openTool(kText));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->objectName(), QStringLiteral("textEditorKey"));
  EXPECT_TRUE(text->field()->hasFocus());
  // report() returns its findings as text, so an empty string means that it found nothing.
  EXPECT_EQ(a11y::report(text), "");
  text->field()->setPlainText(QStringLiteral("  第一行\n第二行 \n"));
  // Set explicitly so that the black background checked below follows from white in the default
  // mode.
  text->setPrimaryColor(0xFFFFFFFF);
  text->doneButton()->click();
  ASSERT_TRUE(toolClosed());
  ASSERT_EQ(layers().size(), 1u);
  const TextLayerData* d = layers()[0].textData();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text, QStringLiteral("第一行\n第二行"));
  EXPECT_EQ(d->color, 0xFFFFFFFFu);
  EXPECT_EQ(d->background, 0xFF000000u);
  // Kept to show later that the same layer survived and was not removed and added again.
  const QString id = layers()[0].id;

  // Editing it and clearing the text changes nothing.
  QCoro::Task<> edit = editor->editTextLayer(0);
  advance(400);
  text = dynamic_cast<TextEditor*>(editor->openSubEditor());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->field()->toPlainText(), QStringLiteral("第一行\n第二行"));
  EXPECT_EQ(text->model().primaryColor, 0xFFFFFFFFu);  // its text colour, in this mode
  // Nothing but white space, for which the model gives no result. Finishing then has to leave the
  // layer alone, not empty or delete it.
  text->field()->setPlainText(QStringLiteral(" \n\t "));
  text->done();
  ASSERT_TRUE(toolClosed());
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].id, id);
  EXPECT_EQ(layers()[0].textData()->text, QStringLiteral("第一行\n第二行"));
}

TEST_F(ToolsFixture, TextToolClickOnTheBodyCompletesButOnTheAppBarDoesNot) {
  openPhoto();
  auto* text = dynamic_cast<TextEditor*>(openTool(kText));
  ASSERT_TRUE(text);
  text->field()->setPlainText(QStringLiteral("会议"));
  // The empty stretch between back and the alignment button.
  QWidget* bar = text->findChild<QWidget*>(QStringLiteral("TextEditorAppBar"));
  ASSERT_TRUE(bar);
  // The middle between the right edge of the back button and the left edge of the alignment
  // button, at half the bar's height.
  const QPoint gap((text->backButton()->geometry().right() + text->alignButton()->geometry().left()) / 2,
                   bar->height() / 2);
  // Guards the premise: if a control lay at this point, the click would test that control and not
  // the bar.
  ASSERT_EQ(bar->childAt(gap), nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, gap);
  advance(400);
  // The click on the bar must not travel on to the page, where a click completes the text.
  EXPECT_TRUE(editor->subEditorOpen());
  EXPECT_TRUE(layers().empty());
  // Below the text, where no control is.
  QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 3, text->height() - 20));
  // Completing by a click gives the same result as the done button: the page closes and the text
  // becomes a layer.
  ASSERT_TRUE(toolClosed());
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].textData()->text, QStringLiteral("会议"));
}

TEST_F(ToolsFixture, TextToolBackgroundFollowsTheTextAndItsButtonsMoveIntoMoreWhenNarrow) {
  openPhoto();
  auto* text = dynamic_cast<TextEditor*>(openTool(kText));
  ASSERT_TRUE(text);
  // No background while the field is empty; one shape per paragraph once typed.
  EXPECT_TRUE(text->field()->backgroundPaths().isEmpty());
  text->field()->setPlainText(QStringLiteral("会议\n\n欢迎"));
  // Three lines with an empty one in the middle: the empty paragraph gets no shape, so 2 and not
  // 3.
  EXPECT_EQ(text->field()->backgroundPaths().size(), 2);
  text->toggleBackgroundMode();  // background
  text->toggleBackgroundMode();  // with opacity
  // Alpha 0x80 is 128, the translucent box the model derives in this mode.
  EXPECT_EQ(qAlpha(text->field()->backgroundColor()), 128);
  text->toggleBackgroundMode();  // only colour
  EXPECT_EQ(text->field()->backgroundColor(), 0u);

  for (QAbstractButton* b : {text->alignButton(), text->fontScaleButton(), text->backgroundModeButton()})
    EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(text->moreButton()->isVisible());
  const QStringList keys = {"TextAlignIconButton", "BackgroundModeFontScaleButton", "BackgroundModeColorIconButton",
                            "TextEditorDoneButton", "rounded-background-text-editor-field"};
  for (const QString& k : keys) EXPECT_TRUE(text->findChild<QWidget*>(k)) << k.toStdString();

  editor->resize(239, 600);
  // Lets the new layout settle before visibility is read.
  advance(20);
  for (QAbstractButton* b : {text->alignButton(), text->fontScaleButton(), text->backgroundModeButton()})
    EXPECT_FALSE(b->isVisible());
  ASSERT_TRUE(text->moreButton()->isVisible());
  QStringList entries;
  for (QAction* a : text->moreButton()->menu()->actions()) entries << a->text();
  // The menu lists the same three actions in the order of the buttons it replaces.
  EXPECT_EQ(entries, (QStringList{"对齐文本", "字体缩放", "背景模式"}));
  text->moreButton()->menu()->actions()[0]->trigger();
  // The entry acts like its button: one toggle from the default centre leads to right.
  EXPECT_EQ(text->model().align, TextAlign::right);
  EXPECT_EQ(a11y::report(text), "");
}

TEST_F(ToolsFixture, FontScaleSheetReachesBothEndsAndEveryTenth) {
  openPhoto();
  auto* text = dynamic_cast<TextEditor*>(openTool(kText));
  ASSERT_TRUE(text);
  text->fontScaleButton()->click();
  ASSERT_TRUE(text->fontScaleSheet());
  QSlider* slider = text->fontScaleSlider();
  // 27 steps of a tenth lead from 0.3 to 3.0.
  EXPECT_EQ(slider->maximum(), 27);
  EXPECT_EQ(text->fontScaleSheetTitle(), QStringLiteral("字体缩放 1.0x"));
  // There is nothing to reset while the scale is at its default.
  EXPECT_FALSE(text->fontScaleResetButton()->isEnabled());
  slider->setValue(11);
  ASSERT_TRUE(text->fontScaleSheetHeader());
  EXPECT_EQ(text->fontScaleSheetHeader()->title(), QStringLiteral("字体缩放 1.4x"));
  // The field follows the slider at once, without waiting for the sheet to close: 24 × 1.4 = 33.6.
  EXPECT_DOUBLE_EQ(text->field()->fontSize(), 24 * 1.4);
  EXPECT_TRUE(text->fontScaleResetButton()->isEnabled());
  slider->setValue(0);
  EXPECT_EQ(text->fontScaleSheetHeader()->title(), QStringLiteral("字体缩放 0.3x"));
  slider->setValue(27);
  EXPECT_EQ(text->fontScaleSheetHeader()->title(), QStringLiteral("字体缩放 3.0x"));
  text->fontScaleResetButton()->click();
  EXPECT_DOUBLE_EQ(text->model().fontScale(), 1.0);
  // The reset must move the slider too. A scale of 1.0 is stop 7, as (3 + 7) / 10 = 1.
  EXPECT_EQ(slider->value(), 7);
  EXPECT_FALSE(text->fontScaleResetButton()->isEnabled());
  EXPECT_EQ(a11y::report(text->fontScaleSheet()), "");
  // Escape closes the sheet first, then the page.
  key(Qt::Key_Escape);
  advance(50);
  EXPECT_FALSE(text->fontScaleSheet());
  // The one key press is used up by the sheet, so the page below has to stay open.
  EXPECT_TRUE(editor->subEditorOpen());
}

// ---- filter and blur ---------------------------------------------------------------------------------------------

TEST_F(ToolsFixture, FilterToolStripSliderAndDone) {
  openPhoto();
  auto* filter = dynamic_cast<FilterEditor*>(openTool(kFilter));
  ASSERT_TRUE(filter);
  // The tool shows the editor's own decoded picture (no second decode).
  EXPECT_EQ(filter->picture().cacheKey(), editor->picture().cacheKey());
  // An assert, because the buttons are read by fixed index up to 42 below.
  ASSERT_EQ(filter->buttons().size(), 43);
  // Names combine the preset and its index, which ties each button to its place in the strip.
  EXPECT_EQ(filter->buttons()[0]->objectName(), QStringLiteral("Filter-No Filter-0"));
  EXPECT_EQ(filter->buttons()[27]->objectName(), QStringLiteral("Filter-Moon-27"));
  EXPECT_EQ(filter->buttons()[42]->objectName(), QStringLiteral("Filter-X-Pro II-42"));
  EXPECT_FALSE(filter->slider()->isVisible());  // "No Filter"
  EXPECT_EQ(a11y::report(filter), "");

  filter->buttons()[27]->click();
  EXPECT_TRUE(filter->slider()->isVisible());
  // Strength starts at 100, which is full, and the slider appears only once a preset other than
  // "No Filter" is chosen.
  EXPECT_EQ(filter->slider()->value(), 100);
  filter->slider()->setValue(50);
  filter->doneButton()->click();
  ASSERT_TRUE(toolClosed());
  const ColorFilters& moon = preset("Moon").filters;
  // The step holds the preset's own filters followed by a single opacity entry. Nothing was
  // applied before, so nothing comes in front of them.
  ColorFilters expected = moon;
  expected.push_back(ColorFilterAddons::opacity(0.5));
  EXPECT_EQ(editor->stateManager().current().filters, expected);

  // A second round trip starts on "No Filter" and keeps what was applied.
  filter = dynamic_cast<FilterEditor*>(openTool(kFilter));
  ASSERT_TRUE(filter);
  // Filters from an earlier visit arrive as the applied list and not as a selection, so no preset
  // is marked.
  EXPECT_TRUE(filter->model().isSelected(PresetFilters::none()));
  filter->done();
  ASSERT_TRUE(toolClosed());
  // Finishing without a choice still appends an opacity, here 1 because the strength starts afresh
  // with each page.
  expected.push_back(ColorFilterAddons::opacity(1));
  EXPECT_EQ(editor->stateManager().current().filters, expected);

  // Back changes nothing.
  const size_t steps = editor->stateManager().stateHistory.size();
  filter = dynamic_cast<FilterEditor*>(openTool(kFilter));
  // Picks a preset before going back, so that there is something to discard.
  filter->buttons()[5]->click();
  filter->backButton()->click();
  ASSERT_TRUE(toolClosed());
  EXPECT_EQ(editor->stateManager().stateHistory.size(), steps);
}

TEST_F(ToolsFixture, FilterPreviewShowsTheStrengthOnThePicture) {
  openPhoto();
  auto* filter = dynamic_cast<FilterEditor*>(openTool(kFilter));
  ASSERT_TRUE(filter);
  // Measures colourfulness as the largest channel less the smallest at the centre of the drawn
  // picture. Grey gives 0, and (200, 40, 90) would give 160.
  const auto grey = [&] {
    const QImage shot = filter->pictureView()->grab().toImage();
    const QRgb c = shot.pixel(shot.width() / 2, shot.height() / 2);
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
  };
  const int colourful = grey();
  filter->onSelectFilter(preset("Inkwell"));
  // Allows 1 for rounding between the channels.
  EXPECT_LE(grey(), 1);  // all grey at full strength
  filter->setFilterOpacity(0.5);
  const int half = grey();
  // At half strength grey and colour mix, so the spread must lie strictly between the two measured
  // before.
  EXPECT_GT(half, 2);
  EXPECT_LT(half, colourful);
  filter->onSelectFilter(preset("Moon"));
  EXPECT_DOUBLE_EQ(filter->model().filterOpacity(), 0.5);  // kept across presets
}

TEST_F(ToolsFixture, BlurToolStartsAtTheStepsBlurAndSnaps) {
  openPhoto();
  // Adds a step with a blur of 1.5, so that the page has a value other than 0 to start from.
  AddHistory a;
  a.blur = 1.5;
  editor->addHistory(a);
  auto* blur = dynamic_cast<BlurEditor*>(openTool(kBlur));
  ASSERT_TRUE(blur);
  // The slider counts steps of 0.05: 1.5 / 0.05 = 30.
  EXPECT_EQ(blur->slider()->value(), 30);
  EXPECT_EQ(a11y::report(blur), "");
  blur->done();
  ASSERT_TRUE(toolClosed());
  EXPECT_DOUBLE_EQ(editor->stateManager().current().blur, 1.5);

  blur = dynamic_cast<BlurEditor*>(openTool(kBlur));
  blur->setBlurFactor(2.57);
  // 2.57 is 51.4 steps; the nearest whole step, 51, gives 2.55.
  EXPECT_DOUBLE_EQ(blur->blurFactor(), 2.55);
  blur->setBlurFactor(9);
  // Values beyond the range end at the largest blur instead of being refused.
  EXPECT_DOUBLE_EQ(blur->blurFactor(), 5);
  blur->slider()->setValue(0);
  EXPECT_DOUBLE_EQ(blur->blurFactor(), 0);
  const size_t steps = editor->stateManager().stateHistory.size();
  blur->backButton()->click();  // back keeps the editor's blur
  ASSERT_TRUE(toolClosed());
  EXPECT_EQ(editor->stateManager().stateHistory.size(), steps);
  EXPECT_DOUBLE_EQ(editor->stateManager().current().blur, 1.5);

  blur = dynamic_cast<BlurEditor*>(openTool(kBlur));
  // Zero has to be handed back as a real result. Treating it as no change would leave 1.5 in
  // place.
  blur->slider()->setValue(0);
  blur->done();
  ASSERT_TRUE(toolClosed());
  EXPECT_DOUBLE_EQ(editor->stateManager().current().blur, 0);
}

// ---- paint -------------------------------------------------------------------------------------------------------

class PaintPage : public ToolsFixture {
 protected:
  // The cast gives null when another page or none is open, which is why callers assert the pointer
  // before using it.
  PaintingEditor* openPaint() {
    openPhoto();
    return dynamic_cast<PaintingEditor*>(openTool(kPaint));
  }
  // Sends mouse events straight to the canvas, so they are handled before the call returns.
  // Positions are canvas coordinates, and the path needs at least one point.
  void drag(PaintingEditor* p, std::initializer_list<QPointF> path) {
    QWidget* c = p->canvas();
    const auto send = [c](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
      QMouseEvent e(t, at, c->mapToGlobal(at), b, bs, Qt::NoModifier);
      QApplication::sendEvent(c, &e);
    };
    auto it = path.begin();
    send(QEvent::MouseButtonPress, *it, Qt::LeftButton, Qt::LeftButton);
    // During a move no button changes, so the event's own button is none while the set of held
    // buttons still has the left one. A canvas that checks the held buttons depends on this.
    for (++it; it != path.end(); ++it) send(QEvent::MouseMove, *it, Qt::NoButton, Qt::LeftButton);
    // Releases at the last point of the path, with no button held any more.
    send(QEvent::MouseButtonRelease, *(path.end() - 1), Qt::LeftButton, Qt::NoButton);
  }
};

TEST_F(PaintPage, EachStrokeBecomesItsOwnLayerInTheMainEditor) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->canvas()->size(), QSize(1080, 720 - 112));  // the main editor's body
  EXPECT_EQ(a11y::report(p), "");
  p->setMode(PaintModeE::line);
  drag(p, {{100, 200}, {200, 200}, {300, 200}});
  p->setMode(PaintModeE::rect);
  // Filling is switched on only after the line is drawn, so it applies to the rectangle.
  p->toggleFill();
  drag(p, {{10, 10}, {60, 40}});
  EXPECT_TRUE(p->canUndo());
  p->doneButton()->click();
  ASSERT_TRUE(toolClosed());
  ASSERT_EQ(layers().size(), 2u);
  EXPECT_EQ(layers()[0].paintingData()->rawSize, QSizeF(210, 10));
  // The canvas is 1080 × 608 with its centre at (540, 304), and the line's centre is at (200,
  // 200), so the offset is (-340, -104).
  EXPECT_EQ(layers()[0].offset, QPointF(200 - 540, 200 - 304));
  // The filled rectangle has exactly its drawn size; unfilled, it would be 60 × 40.
  EXPECT_EQ(layers()[1].paintingData()->rawSize, QSizeF(50, 30));
  EXPECT_TRUE(layers()[1].paintingData()->item.fill);
  // One undo step per stroke.
  editor->undoAction();
  EXPECT_EQ(layers().size(), 1u);
}

TEST_F(PaintPage, NothingComesBackWithoutAStrokeAndAnErasedOneLeavesAnEmptyList) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  drag(p, {{100, 100}, {150, 120}});
  // The only stroke is taken back, so the page finishes with an empty canvas at position 0.
  p->undoAction();
  p->done();
  ASSERT_TRUE(toolClosed());
  EXPECT_TRUE(layers().empty());
  // Taken before the second visit, which ends with an empty canvas as well but at a position above
  // 0.
  const size_t steps = editor->stateManager().stateHistory.size();

  p = dynamic_cast<PaintingEditor*>(openTool(kPaint));
  drag(p, {{100, 100}, {150, 100}, {200, 100}});
  p->modeButtons().back()->click();  // the eraser
  EXPECT_EQ(p->paintMode(), PaintModeE::eraser);
  // Starts 40 above the line, passes through it at (150, 100) and goes on below, so only the
  // middle point hits.
  drag(p, {{150, 60}, {150, 100}, {150, 140}});
  EXPECT_TRUE(p->paintCtrl().activePaintings().empty());
  // One step for the stroke and one for its removal, although the canvas is empty.
  EXPECT_EQ(p->paintCtrl().historyPosition(), 2);
  p->done();
  ASSERT_TRUE(toolClosed());
  EXPECT_TRUE(layers().empty());
  // An empty list of layers must not add a step, or undo in the main editor would appear to do
  // nothing.
  EXPECT_EQ(editor->stateManager().stateHistory.size(), steps);
}

TEST_F(PaintPage, DrawingRepaintsOnlyTheNewStroke) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  // Twenty short strokes side by side, enough to make drawing them again on each move a real cost.
  for (int i = 0; i < 20; ++i) drag(p, {{10.0 + i * 20, 300}, {20.0 + i * 20, 320}});
  // Forces one painting, so that the finished strokes are already cached when the count is read.
  p->canvas()->grab();
  const int builds = p->canvas()->cacheBuilds();
  QWidget* c = p->canvas();
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(500, 100), c->mapToGlobal(QPointF(500, 100)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(c, &down);
  for (int i = 1; i < 30; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(500 + i, 100 + i), c->mapToGlobal(QPointF(500 + i, 100 + i)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    // repaint() draws at once, while update() would merge the requests and leave most of the moves
    // unpainted.
    c->repaint();
  }
  EXPECT_EQ(p->canvas()->cacheBuilds(), builds);  // the strokes already there were not drawn again
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(530, 130), c->mapToGlobal(QPointF(530, 130)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(c, &up);
  c->repaint();
  // The finished stroke joins the others, which takes exactly one rebuild.
  EXPECT_EQ(p->canvas()->cacheBuilds(), builds + 1);
  EXPECT_EQ(p->paintCtrl().activePaintings().size(), 21u);
}

TEST_F(PaintPage, CtrlZUndoesCtrlShiftZRedoesAndTheKeysGoOn) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  drag(p, {{100, 100}, {150, 120}});
  drag(p, {{200, 100}, {250, 120}});
  // Another handler of the program still sees every key.
  struct Counter : QObject {
    // Counts key presses that reach the focus widget. A press that a widget ignores is offered to
    // its parent and passes the filter again, so the comparison with the focus widget keeps one
    // press from counting twice.
    int keys = 0;
    bool eventFilter(QObject* w, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && w->isWidgetType() && w == QApplication::focusWidget()) ++keys;
      // False lets the event continue; the filter only watches.
      return false;
    }
  } counter;
  qApp->installEventFilter(&counter);
  // Focus lies on a button and not on the canvas, so the shortcuts have to work from anywhere on
  // the page.
  p->doneButton()->setFocus();
  // Plays a whole chord as a keyboard would: modifiers go down first, then Z, and all are released
  // in reverse order. Shift is part of it only for redo.
  const auto chord = [&](bool shift) {
    QWidget* f = QApplication::focusWidget();
    const auto send = [f](QEvent::Type t, int k, Qt::KeyboardModifiers m) {
      QKeyEvent e(t, k, m);
      QApplication::sendEvent(f, &e);
    };
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    if (shift) send(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    const Qt::KeyboardModifiers m = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    send(QEvent::KeyPress, Qt::Key_Z, m);
    send(QEvent::KeyRelease, Qt::Key_Z, m);
    if (shift) send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  };
  chord(false);
  // Two strokes put the position at 2; the chords then lead to 1, 0 and back to 1.
  EXPECT_EQ(p->paintCtrl().historyPosition(), 1);
  chord(false);
  EXPECT_EQ(p->paintCtrl().historyPosition(), 0);
  chord(true);
  EXPECT_EQ(p->paintCtrl().historyPosition(), 1);
  key(Qt::Key_Z);  // Z alone does nothing
  EXPECT_EQ(p->paintCtrl().historyPosition(), 1);
  // Two presses for each undo chord, three for the redo chord and one for the single Z make 8.
  // Fewer would mean that the page swallowed keys before other handlers saw them.
  EXPECT_GE(counter.keys, 8);
  qApp->removeEventFilter(&counter);
  // The main editor's history stayed as it was.
  EXPECT_EQ(editor->stateManager().historyPosition, 0);
}

TEST_F(PaintPage, NarrowAppBarsMoveTheirButtonsIntoMore) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->lineWidthButton()->isVisible());
  // On a wide page the button does not exist at all, unlike in the text tool, where it exists but
  // is hidden.
  EXPECT_FALSE(p->moreButton());
  const struct {
    int width;
    bool config, actions, more;
  } cases[] = {{640, true, true, false}, {336, true, true, false}, {335, false, true, true}, {192, false, true, true},
               {191, false, false, true}};
  // The widths lie on both sides of each limit: 336 still shows the settings buttons and 335
  // doesn't, 192 still shows the actions and 191 doesn't. The menu exists as soon as one group is
  // missing.
  for (const auto& c : cases) {
    const PaintAppBarLayout l = paintAppBarLayout(c.width);
    EXPECT_EQ(l.configButtons, c.config) << c.width;
    EXPECT_EQ(l.actionButtons, c.actions) << c.width;
    EXPECT_EQ(l.more, c.more) << c.width;
  }
  EXPECT_TRUE(paintAppBarLayout(640).gap);
  EXPECT_FALSE(paintAppBarLayout(639).gap);

  // 180 is below both limits, so settings and actions move into the menu together.
  editor->resize(180, 600);
  advance(20);
  EXPECT_FALSE(p->undoButton()->isVisible());
  EXPECT_TRUE(p->doneButton()->isVisible());
  ASSERT_TRUE(p->moreButton());
  // Without a stroke there is nothing to undo or redo, so the menu holds the settings alone.
  EXPECT_EQ(p->moreEntries(), (QStringList{"线条宽度", "切换填充", "更改不透明度"}));
  drag(p, {{20, 100}, {60, 120}});
  EXPECT_EQ(p->moreEntries(), (QStringList{"线条宽度", "切换填充", "更改不透明度", "撤销"}));
  p->undoAction();
  // With its only stroke undone, the canvas can go forward but not back, so redo takes the place
  // of undo.
  EXPECT_EQ(p->moreEntries(), (QStringList{"线条宽度", "切换填充", "更改不透明度", "重做"}));
  EXPECT_EQ(a11y::report(p), "");
}

TEST_F(PaintPage, SheetsSetWidthAndOpacityOfTheNextStrokes) {
  PaintingEditor* p = openPaint();
  ASSERT_TRUE(p);
  drag(p, {{20, 100}, {60, 120}});
  p->lineWidthButton()->click();
  ASSERT_TRUE(p->openSheet());
  EXPECT_EQ(p->sheetSlider()->maximum(), 19);
  // The default width of 10 lies four steps of 2 above the minimum of 2.
  EXPECT_EQ(p->sheetSlider()->value(), 4);  // 10
  EXPECT_EQ(a11y::report(p->openSheet()), "");
  p->sheetSlider()->setValue(19);
  EXPECT_DOUBLE_EQ(p->paintCtrl().strokeWidth(), 40);
  // With a sheet open the request closes the sheet and not the page, so painting can go on below.
  p->requestClose();
  advance(20);
  p->opacityButton()->click();
  ASSERT_TRUE(p->openSheet());
  EXPECT_EQ(p->sheetSlider()->maximum(), 100);
  p->sheetSlider()->setValue(25);
  EXPECT_DOUBLE_EQ(p->paintCtrl().opacity(), 0.25);
  p->requestClose();
  advance(20);
  drag(p, {{20, 200}, {60, 220}});
  // Each stroke keeps the settings it was drawn with. The first stays at 10 although the slider
  // moved to 40 later.
  const StrokeList& strokes = p->paintCtrl().activePaintings();
  EXPECT_DOUBLE_EQ(strokes[0]->strokeWidth, 10);
  EXPECT_DOUBLE_EQ(strokes[1]->strokeWidth, 40);
  EXPECT_DOUBLE_EQ(strokes[1]->opacity, 0.25);
}

// ---- emoji -------------------------------------------------------------------------------------------------------

class EmojiPage : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    // The store lives in a temporary directory of this test, so no recent emoji carry over from
    // another one.
    prefs = std::make_shared<StorageService>(dir.filePath("prefs.ini"));
    ASSERT_TRUE(runTask(prefs->init()));
    // Has to be registered before the emoji editor opens, since the recent list is kept in this
    // store.
    Registry::instance().put(prefs);
  }
  void TearDown() override {
    // Taken out before the base class tears down, so that a later test doesn't find the store of
    // this one.
    Registry::instance().remove<StorageService>();
    ToolsFixture::TearDown();
  }
  // The emoji tool opens a sheet and not a page, so openTool(), which returns the open page,
  // doesn't fit here.
  EmojiEditor* openEmoji() {
    editor->bottomBar()->tools()[kEmoji]->click();
    EmojiEditor* e = nullptr;
    // Looks the editor up again on each try, because the sheet may exist before its content is
    // ready.
    runUntil([&] {
      e = editor->openSheet() ? editor->openSheet()->findChild<EmojiEditor*>() : nullptr;
      return e && e->ready();
    });
    advance(20);
    return e;
  }
  // Gives the first matching row or -1. An emoji that is also among the recent ones can occur
  // twice in the model, and then the earlier row wins.
  int rowOf(EmojiEditor* e, const QString& text) {
    const EmojiListModel* m = e->grid()->emojiModel();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->emojiAt(r).emoji == text) return r;
    return -1;
  }
  QTemporaryDir dir;
  std::shared_ptr<StorageService> prefs;
};

TEST_F(EmojiPage, FirstUseStartsOnFacesThenRecentComesFirst) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  // Eight tabs: with an empty store the recent category is left out instead of being shown empty.
  EXPECT_EQ(e->categoryBar()->count(), 8);
  EXPECT_EQ(e->shownCategories().front().category, EmojiCategory::smileys);
  EXPECT_EQ(e->categoryBar()->currentIndex(), 0);
  EXPECT_EQ(e->categoryBar()->accessibleTabName(0), QStringLiteral("表情 & 人物"));
  EXPECT_EQ(a11y::report(e), "");

  const QString grinning = QString::fromUtf16(u"\U0001F600");
  const int row = rowOf(e, grinning);
  ASSERT_GE(row, 0);
  // Choosing closes the sheet, adds the layer and writes the recent list, all of which is checked
  // after the wait.
  e->grid()->onSelect(row);
  advance(400);
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].emojiData()->emoji, grinning);
  EXPECT_DOUBLE_EQ(layers()[0].scale, 5);
  EXPECT_TRUE(prefs->getString("recent").contains(grinning));

  e = openEmoji();
  ASSERT_TRUE(e);
  // The stored pick adds a ninth tab at the front, and the sheet opens on it.
  EXPECT_EQ(e->categoryBar()->count(), 9);
  EXPECT_EQ(e->shownCategories().front().category, EmojiCategory::recent);
  EXPECT_EQ(e->shownCategories().front().emoji.front().emoji, grinning);
  EXPECT_EQ(e->categoryBar()->currentIndex(), 0);
}

TEST_F(EmojiPage, UnreadableStoredListShowsNoRecentCategory) {
  prefs->setString("recent", QStringLiteral("[{\"emoji\": {\"emoji\": null}}, 5, \"x\""));
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->shownCategories().front().category, EmojiCategory::smileys);
  // Replaces the stored text while the sheet is open. The pick that follows has to be added to
  // this list and not to the one read on opening.
  prefs->setString("recent", QStringLiteral("[{\"emoji\": {\"emoji\": \"\\u2764\\ufe0f\", \"hasSkinTone\": true}}]"));
  e->select(e->shownCategories().front().emoji.front());
  advance(400);
  e = openEmoji();
  ASSERT_TRUE(e);
  ASSERT_EQ(e->shownCategories().front().category, EmojiCategory::recent);
  // The new pick comes first and the stored heart second.
  ASSERT_EQ(e->shownCategories().front().emoji.size(), 2);
  // A stored flag is not trusted: the red heart has no tones.
  EXPECT_FALSE(e->shownCategories().front().emoji[1].hasSkinTone);
}

TEST_F(EmojiPage, TheCategoryBarJumpsAndFollowsTheScrolling) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  EmojiGridView* grid = e->grid();
  e->setActiveCategory(1);  // "动物 & 自然"
  // Titles can lie at fractions of a pixel, while the scroll bar holds whole numbers, so the
  // target is rounded.
  EXPECT_EQ(grid->verticalOffset(), int(std::round(grid->titleTop(1))));
  EXPECT_EQ(e->categoryBar()->currentIndex(), 1);
  // The scroll of the jump moves no tab within 200 ms.
  grid->verticalScrollBar()->setValue(int(grid->titleTop(1)) + 5);
  // Within the period after a jump, scrolling doesn't change the category. Without that pause the
  // jump itself could move the mark to a neighbour.
  EXPECT_EQ(e->currentCategory(), 1);
  // One millisecond past the period, so the next scroll counts as made by hand.
  advance(EmojiEditor::kScrollByCodeMs + 1);
  EXPECT_FALSE(e->scrollingByCode());

  // By hand: the title of "食物 & 饮品" passing the top marks its tab; back to the top leaves it.
  grid->verticalScrollBar()->setValue(int(grid->titleTop(2)) + 3);
  // 3 pixels beyond the title's top is enough for the third tab to take over.
  EXPECT_EQ(e->categoryBar()->currentIndex(), 2);
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(e->categoryBar()->currentIndex(), 2);

  // A tap on a tab does the same.
  e->categoryBar()->tabBarClicked(4);
  EXPECT_EQ(grid->verticalOffset(), int(std::round(grid->titleTop(4))));
}

TEST_F(EmojiPage, LongPressOffersSkinTonesAndRecordsTheEmojiWithoutThem) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  EmojiGridView* grid = e->grid();
  const QString wave = QString::fromUtf16(u"\U0001F44B");
  const int noTones = rowOf(e, QString::fromUtf16(u"\U0001F600"));
  const int tones = rowOf(e, wave);
  ASSERT_GE(tones, 0);

  // A long press: on a face nothing, on the waving hand the five tones.
  const auto longPress = [&](int row) {
    // The cell must be visible first; otherwise its rectangle lies outside the viewport and the
    // press would hit nothing.
    grid->scrollTo(grid->emojiModel()->index(row, 0));
    const QPoint at = grid->visualRect(grid->emojiModel()->index(row, 0)).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &down);
    // Holds the button a little longer than the limit in virtual time, so the timer fires before
    // the release arrives.
    advance(EmojiCellsView::kLongPressMs + 10);
    QMouseEvent up(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &up);
  };
  longPress(noTones);
  // The grinning face has no tones, so there is nothing to offer.
  EXPECT_FALSE(e->skinToneOverlay());
  EXPECT_TRUE(editor->openSheet());  // a long press selects nothing
  longPress(tones);
  ASSERT_TRUE(e->skinToneOverlay());
  EXPECT_EQ(e->skinToneOverlay()->buttons().size(), 5);
  EXPECT_EQ(a11y::report(e->skinToneOverlay()), "");
  // Scrolling closes it.
  grid->verticalScrollBar()->setValue(grid->verticalOffset() + 40);
  advance(10);
  // The overlay belongs to a cell, and scrolling moves that cell away from under it.
  EXPECT_FALSE(e->skinToneOverlay());

  longPress(tones);
  ASSERT_TRUE(e->skinToneOverlay());
  e->skinToneOverlay()->buttons()[2]->click();
  advance(400);
  ASSERT_EQ(layers().size(), 1u);
  // The layer gets the toned emoji, while the recent list below gets the base without a tone.
  EXPECT_EQ(layers()[0].emojiData()->emoji, QString::fromUtf16(u"\U0001F44B\U0001F3FD"));
  const QList<RecentEmoji> recent = parseRecentEmoji(prefs->getString("recent"));
  ASSERT_EQ(recent.size(), 1);
  EXPECT_EQ(recent[0].emoji.emoji, wave);
}

TEST_F(EmojiPage, ColumnsFollowTheSheetWidth) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  const struct {
    int width, columns;
    double box;
  } cases[] = {{400, 9, 400.0 / 9}, {300, 6, 50}};
  for (const auto& c : cases) {
    e->resize(c.width, 300);
    // The count is set by the width of the sheet, and the boxes then share what the scroll bar
    // leaves.
    EXPECT_EQ(e->grid()->columns(), c.columns);
    EXPECT_NEAR(e->grid()->boxSize(), e->grid()->viewport()->width() / double(c.columns), 1e-9);
    // The scroll bar may take up to 8 pixels, spread over the columns: with 9 columns a box may be
    // about 0.89 below 44.44.
    EXPECT_NEAR(e->grid()->boxSize(), c.box, 8.0 / c.columns + 1e-9);  // less the scroll bar
    // The picture keeps its size; only the space around it changes with the box.
    EXPECT_DOUBLE_EQ(e->grid()->emojiSize(), 32);
  }
}

TEST_F(EmojiPage, SearchFindsByEnglishNameAndATapChooses) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  e->searchButton()->click();
  ASSERT_TRUE(e->searching());
  EXPECT_TRUE(e->searchField()->hasFocus());
  EXPECT_EQ(e->searchField()->placeholderText(), QStringLiteral("搜索"));
  e->searchField()->setText(QStringLiteral("FACE"));
  const EmojiListModel* results = e->results()->emojiModel();
  // Asserted before the first row is read below.
  ASSERT_GT(results->rowCount(), 100);
  EXPECT_EQ(results->emojiAt(0).emoji, QString::fromUtf16(u"\U0001F600"));
  e->searchField()->setText(QStringLiteral("笑脸"));
  EXPECT_EQ(results->rowCount(), 0);
  e->searchField()->setText(QString());
  // An emptied field shows no results, not the whole catalogue.
  EXPECT_EQ(results->rowCount(), 0);
  EXPECT_EQ(a11y::report(e), "");
  e->searchBackButton()->click();
  // Going back leaves the search but keeps the sheet open, as the next step searches in it again.
  EXPECT_FALSE(e->searching());

  e->showSearch(true);
  e->searchField()->setText(QStringLiteral("rocket"));
  // Only one English name contains the word, so row 0 is certain to be the rocket.
  ASSERT_EQ(results->rowCount(), 1);
  e->results()->onSelect(0);
  advance(400);
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].emojiData()->emoji, QString::fromUtf16(u"\U0001F680"));
}

TEST_F(EmojiPage, TheKeyboardMovesChoosesAndOpensTones) {
  openPhoto();
  EmojiEditor* e = openEmoji();
  ASSERT_TRUE(e);
  EmojiGridView* grid = e->grid();
  grid->setFocus(Qt::TabFocusReason);
  // Clears the current cell, so the first arrow key has no starting point.
  grid->setCurrentIndex(QModelIndex());
  key(Qt::Key_Right, Qt::NoModifier, grid);  // no current cell yet: the first
  EXPECT_EQ(grid->currentIndex().row(), 0);
  key(Qt::Key_Right, Qt::NoModifier, grid);
  key(Qt::Key_Down, Qt::NoModifier, grid);
  // Right leads from 0 to 1, and Down adds one full row of cells.
  EXPECT_EQ(grid->currentIndex().row(), 1 + grid->columns());

  const int wave = rowOf(e, QString::fromUtf16(u"\U0001F44B"));
  grid->setCurrentIndex(grid->emojiModel()->index(wave, 0));
  // Shift+F10 is the usual key for a context menu; here it does for the current cell what a long
  // press does for the mouse.
  key(Qt::Key_F10, Qt::ShiftModifier, grid);
  ASSERT_TRUE(e->skinToneOverlay());
  // The focus must move into the overlay, or the tones could not be reached without a mouse.
  EXPECT_TRUE(e->skinToneOverlay()->buttons().front()->hasFocus());
  // Closes the overlay before the grid gets its next key.
  e->closeSkinTones();

  // Read before Return is pressed, because choosing closes the sheet that holds the model.
  const Emoji chosen = grid->emojiModel()->emojiAt(1 + grid->columns());
  grid->setCurrentIndex(grid->emojiModel()->index(1 + grid->columns(), 0));
  key(Qt::Key_Return, Qt::NoModifier, grid);
  advance(400);
  ASSERT_EQ(layers().size(), 1u);
  EXPECT_EQ(layers()[0].emojiData()->emoji, chosen.emoji);
}
