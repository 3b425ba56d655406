// The right panel: its tabs, the style tab's mount, and the layer list with its toggles, reorder,
// previews and keyboard.
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include "accessibility_check.h"
#include "editor_fixture.h"
#include "editor_panels.h"
#include "layer_list.h"
#include "layer_preview.h"
#include "right_panel.h"
#include "widgets/template_painter.h"

namespace {

// Each test builds its own template, mounts it through showPanel and then reads the rows, tabs and
// style panel from the live widgets.
class Layers : public EditorFixture {
 protected:
  // The panel goes first, while the template and the installed builders still exist. Clearing the
  // builders matters because some tests install lambdas that capture their own locals by
  // reference, and those locals are gone by now.
  void TearDown() override {
    panel.reset();
    EditorPanels::install({});
    EditorFixture::TearDown();
  }

  RightPanel& showPanel(TemplatePtr t) {
    // The new panel is constructed before the assignment destroys the previous one, so a test that
    // calls this in a loop briefly has two panels alive.
    panel = std::make_unique<RightPanel>(t);
    panel->resize(RightPanel::kWidth, 600);
    panel->show();
    settle();
    return *panel;
  }
  // Widgets released with deleteLater need the second step: processEvents alone does not deliver
  // DeferredDelete events when called outside an event loop, so replaced rows and panels would
  // linger.
  void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  LayerList& list() { return *panel->layers(); }
  // Tab 0 changes its title with the selection: "画布" while no block is selected, "样式" while one
  // is.
  QString firstTab() { return panel->tabs()->tabText(0); }

  std::unique_ptr<RightPanel> panel;
};

// Joins the block values in list order, so one-letter values turn the z-order into a short string
// such as "BCA".
QString order(const Template& t) {
  QString s;
  for (const BlockPtr& b : t.blocks) s += b->keyValueForm.value->value();
  return s;
}

TEST_F(Layers, ADropAtAGapMovesTheBlockByTheGapRule) {
  struct Case {
    int from, gap;
    const char* result;
  };
  // Gap g lies before row g, and gap 3 lies after the last row. Taking the block out shifts the
  // later gaps down by one: from 0 to gap 2 inserts at index 1 and gives "BAC". The gaps on either
  // side of a block, such as 1 and 2 for B, leave the order alone.
  const Case cases[] = {
      {0, 0, "ABC"}, {0, 1, "ABC"}, {0, 2, "BAC"}, {0, 3, "BCA"},
      {1, 0, "BAC"}, {1, 1, "ABC"}, {1, 2, "ABC"}, {1, 3, "ACB"},
      {2, 0, "CAB"}, {2, 1, "ACB"}, {2, 2, "ABC"}, {2, 3, "ABC"},
  };
  for (const Case& c : cases) {
    TemplatePtr t = blank();
    t->blocks.assign({text(0, 0, 50, 30, "A"), text(0, 0, 50, 30, "B"), text(0, 0, 50, 30, "C")});
    showPanel(t);
    // The row pointers are kept from before the move, so the check below can tell a moved widget
    // from a rebuilt one.
    QList<LayerRow*> before = list().rows();
    list().moveBlock(c.from, c.gap);
    settle();
    EXPECT_EQ(order(*t), c.result) << c.from << " -> gap " << c.gap;
    // Rows follow their blocks, keeping their widgets.
    QList<LayerRow*> after = list().rows();
    ASSERT_EQ(after.size(), 3);
    for (LayerRow* row : after) EXPECT_TRUE(before.contains(row));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i]->block(), t->blocks[i]);
  }
}

// The z-order changes on the canvas at once: dragging the bottom row below the last puts it on top.
TEST_F(Layers, DraggingTheFirstRowBelowTheLastPutsItsBlockOnTop) {
  TemplatePtr t = blank();
  // All three blocks cover the same rectangle, so the tap at the end can only tell them apart by
  // z-order.
  BlockPtr a = text(100, 100, 200, 100, "A"), b = text(100, 100, 200, 100, "B"), c = text(100, 100, 200, 100, "C");
  t->blocks.assign({a, b, c});
  showPanel(t);
  showCanvas(t, {800, 480});

  LayerDragHandle* handle = list().rows().first()->dragHandle();
  QWidget* last = list().rows().last();
  const QPoint from = handle->rect().center();
  // The drop point is 2 pixels above the last row's bottom edge, which means the gap after it. It
  // is converted to the handle's coordinates because the handle receives the whole gesture, even
  // outside its own bounds.
  const QPoint below = handle->mapFromGlobal(last->mapToGlobal(QPoint(10, last->height() - 2)));
  QTest::mousePress(handle, Qt::LeftButton, {}, from);
  // A move changes no button, hence NoButton, but it must report the left button as held to count
  // as part of a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(below), QPointF(handle->mapToGlobal(below)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
  settle();
  EXPECT_EQ(order(*t), "BCA");

  tap({200, 150});
  EXPECT_TRUE(a->selected()) << "the moved block is now the top-most under the pointer";
}

TEST_F(Layers, TogglesFlipTheirFlagAndSayWhatTheyDo) {
  TemplatePtr t = blank();
  BlockPtr a = text(0, 0, 50, 30, "A"), b = text(0, 0, 50, 30, "B");
  t->blocks.assign({a, b});
  // With b selected beforehand, a click that leaked from a button to its row would show up as a
  // changed selection.
  b->selected.set(true);
  showPanel(t);
  LayerRow* row = list().rowOf(a);
  QToolButton* eye = row->visibilityButton();
  QToolButton* lock = row->lockButton();
  EXPECT_EQ(eye->toolTip(), "点击隐藏元素");
  EXPECT_EQ(lock->toolTip(), "点击锁定，元素将无法选中");

  eye->click();
  lock->click();
  EXPECT_TRUE(a->hidden());
  EXPECT_TRUE(a->locked());
  EXPECT_EQ(eye->toolTip(), "点击显示元素");
  EXPECT_EQ(eye->accessibleName(), "点击显示元素");
  EXPECT_EQ(lock->toolTip(), "解锁");
  EXPECT_FALSE(a->selected()) << "a toggle does not select its row";
  EXPECT_TRUE(b->selected());

  // The second click on each button must undo the first, so both flags end where they started.
  eye->click();
  lock->click();
  EXPECT_FALSE(a->hidden());
  EXPECT_FALSE(a->locked());
}

TEST_F(Layers, ARowClickSelectsHiddenAndLockedBlocksAndTheStyleTabFollows) {
  // One entry is added per builder call. A null block marks the template's panel, so the size
  // counts rebuilds and the last entry tells what was built.
  std::vector<std::pair<BlockPtr, BlockPtr>> built;  // (block, template: null) per panel built
  EditorPanels::install({
      .templateStyle = [&](const TemplatePtr&) -> QWidget* {
        built.push_back({nullptr, nullptr});
        return new QWidget;
      },
      .blockStyle = [&](const BlockPtr& b, const TemplatePtr&) -> QWidget* {
        built.push_back({b, nullptr});
        return new QWidget;
      },
  });
  TemplatePtr t = blank();
  BlockPtr hidden = text(0, 0, 50, 30, "H"), locked = qr(0, 0, 50, 50);
  hidden->hidden.set(true);
  locked->locked.set(true);
  t->blocks.assign({hidden, locked});
  showPanel(t);
  EXPECT_EQ(firstTab(), "画布");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built.back().first, nullptr);

  // Moving to the layer tab first gives the later index check its meaning: the title of tab 0
  // changes while tab 1 stays current.
  panel->tabs()->setCurrentIndex(1);
  int notified = 0;
  Subscription counting = t->blocks.changed.subscribe([&] { ++notified; });
  list().rowOf(locked)->click();
  settle();
  EXPECT_TRUE(locked->selected());
  EXPECT_TRUE(list().rowOf(locked)->isChecked());
  // Selecting by a row click reaches the list's subscribers once, not once for each flag written.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(firstTab(), "样式");
  EXPECT_EQ(panel->tabs()->currentIndex(), 1) << "a selection never switches the tab";
  EXPECT_EQ(panel->styledBlock(), locked);
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built.back().first, locked);

  list().rowOf(hidden)->click();
  settle();
  EXPECT_TRUE(hidden->selected());
  EXPECT_FALSE(locked->selected());
  EXPECT_EQ(panel->styledBlock(), hidden);

  // The same block again keeps its panel; hiding it keeps it selected and shown.
  list().rowOf(hidden)->click();
  hidden->hidden.set(false);
  settle();
  // The three builds are the template's, the locked block's and the hidden block's. Neither the
  // repeated click nor the changed hidden flag adds a fourth.
  EXPECT_EQ(built.size(), 3u);

  // Several blocks selected (by the model): the first in list order shows.
  locked->selected.set(true);
  settle();
  // Both blocks are selected now, and the hidden one has index 0, so it keeps the panel although
  // the other was selected later.
  EXPECT_EQ(panel->styledBlock(), hidden);

  for (const BlockPtr& b : t->blocks) b->selected.set(false);
  settle();
  EXPECT_EQ(firstTab(), "画布");
  EXPECT_EQ(panel->styledBlock(), nullptr);
  // Clearing the selection builds the template's panel anew, which is the fourth call.
  EXPECT_EQ(built.size(), 4u);
  EXPECT_EQ(built.back().first, nullptr);
}

TEST_F(Layers, APanelThatChangesTheSelectionFromItsOwnHandlerSurvivesIt) {
  TemplatePtr t = blank();
  BlockPtr a = text(0, 0, 50, 30, "A"), b = text(0, 0, 50, 30, "B");
  t->blocks.assign({a, b});
  EditorPanels::install({.blockStyle = [t](const BlockPtr& block, const TemplatePtr&) -> QWidget* {
    auto* button = new QPushButton(QStringLiteral("next"));
    // The handler changes the selection while the button's own click is still being delivered. If
    // the style tab deleted the old panel at once, the rest of the handler would run on a dead
    // widget.
    QObject::connect(button, &QPushButton::clicked, button, [t, block, button] {
      // Like a failed name check inside a panel: another block becomes the selected one.
      for (const BlockPtr& x : t->blocks) x->selected.set(x != block);
      // This touches the button after the selection has moved on, so it needs the old panel to
      // outlive its handler.
      button->setText(QStringLiteral("still here"));
    });
    return button;
  }});
  // Selected before the panel is built, so the first style panel is already the button.
  a->selected.set(true);
  showPanel(t);
  auto* button = qobject_cast<QPushButton*>(panel->stylePanel());
  ASSERT_NE(button, nullptr);
  button->click();
  settle();
  EXPECT_EQ(panel->styledBlock(), b);
}

TEST_F(Layers, TextRowsScrollOnlyWhenWiderThanTheirBox) {
  TemplatePtr t = blank();
  auto longText = text(0, 0, 50, 30, QString(60, QChar(u'长')));
  auto code = qr(0, 0, 50, 50);
  // A web address of 60 characters makes the QR row too wide as well, so scrolling is checked for
  // both kinds of text.
  code->keyValueForm.value->set("https://example.com/" + QString(40, 'x'));
  t->blocks.assign({longText, code});
  showPanel(t);
  panel->tabs()->setCurrentIndex(1);
  settle();
  LayerPreview* preview = list().rowOf(longText)->preview();
  EXPECT_TRUE(preview->scrolls());
  EXPECT_TRUE(list().rowOf(code)->preview()->scrolls());
  EXPECT_EQ(preview->toolTip(), longText->keyValueForm.value->value());
  // The offset stays at zero until advance moves the virtual clock.
  EXPECT_EQ(preview->scrollOffset(), 0);
  advance(1000);
  // kSpeed is in pixels per second: 1000 ms give one kSpeed, and 500 ms more give 1.5 times that,
  // within a pixel.
  EXPECT_NEAR(preview->scrollOffset(), LayerPreview::kSpeed, 1);
  advance(500);
  EXPECT_NEAR(preview->scrollOffset(), 1.5 * LayerPreview::kSpeed, 1);

  longText->keyValueForm.value->set("短");
  // There is no settle in between: the preview must react to the new value at once, stopping and
  // returning to the start.
  EXPECT_FALSE(preview->scrolls());
  EXPECT_EQ(preview->scrollOffset(), 0);
}

// A keyboard user reaches every block from the layer list, selects it and reorders it.
TEST_F(Layers, TheKeyboardReachesSelectsAndReordersBlocks) {
  TemplatePtr t = blank();
  BlockPtr a = text(0, 0, 50, 30, "A"), b = image(0, 0, 50, 30), c = qr(0, 0, 50, 50);
  c->locked.set(true);
  t->blocks.assign({a, b, c});
  showPanel(t);
  panel->tabs()->setCurrentIndex(1);
  // Only an active window has a focus widget, and every key below is sent to whichever widget
  // holds the focus.
  panel->activateWindow();
  settle();
  EXPECT_EQ(a11y::report(panel.get()), "");

  LayerRow* first = list().rows().first();
  first->setFocus();
  settle();
  // Two steps down lead from a over b to c, so the locked block is not skipped.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), list().rowOf(c));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(c->selected()) << "a locked block is selected from its row";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(b->selected());
  EXPECT_FALSE(c->selected());

  // Tab walks a row's own buttons next: visibility, lock, then the drag handle.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), list().rowOf(b)->visibilityButton());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list().rowOf(b)->dragHandle());
  // On the handle the arrows move the block instead of the focus: b goes from index 1 to 2, then
  // with two presses up to 0. The handle must keep the focus after each move, or the next key
  // would go elsewhere.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(t->blocks[2], b);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(t->blocks[0], b);
  EXPECT_EQ(QApplication::focusWidget(), list().rowOf(b)->dragHandle());
}

// White text, as on a dark card, stays legible in its row.
TEST_F(Layers, ALightTextGetsADarkPreviewBox) {
  TemplatePtr t = blank();
  // Both rows have the same text, so only the colour can make their boxes differ.
  auto white = text(0, 0, 50, 30, "13"), black = text(0, 0, 50, 30, "13");
  white->color.set(0xFFFFFFFF);
  t->blocks.assign({white, black});
  showPanel(t);
  panel->tabs()->setCurrentIndex(1);
  settle();
  // The pixel lies close to the left edge to read the box's background. Its coordinates are widget
  // pixels, which match the grabbed image at a device pixel ratio of 1.
  auto corner = [&](const BlockPtr& b) { return list().rowOf(b)->preview()->grab().toImage().pixel(4, 15); };
  EXPECT_LT(qGray(corner(white)), 128);
  EXPECT_GT(qGray(corner(black)), 200);
}

// Picture rows show the image block's picture and the avatar's, or the placeholder once it is gone.
TEST_F(Layers, PictureRowsShowTheirPictureOrThePlaceholder) {
  const QString path = dir.filePath("red.png");
  QImage red(40, 20, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(path));
  TemplatePtr t = blank();
  auto picture = std::make_shared<ImageBlock>(path, QSizeF(80, 40));
  auto avatar = std::make_shared<AvatarBlock>(KeyValueForm("头像", BlockType::avatar, path), QSizeF(60, 60));
  t->blocks.assign({picture, avatar});
  showPanel(t);
  panel->tabs()->setCurrentIndex(1);
  settle();
  auto middle = [&](const BlockPtr& b) {
    LayerPreview* p = list().rowOf(b)->preview();
    return p->grab().toImage().pixel(p->width() / 2, p->height() / 2);
  };
  EXPECT_EQ(middle(picture), qRgb(255, 0, 0));
  EXPECT_EQ(middle(avatar), qRgb(255, 0, 0));

  // No file was ever written under this name, so both sources now fail to load.
  picture->src.set(dir.filePath("gone.png"));
  avatar->keyValueForm.value->set(dir.filePath("gone.png"));
  settle();
  // The placeholder the canvas shows for a missing picture, drawn into the same box.
  LayerPreview* row = list().rowOf(picture)->preview();
  // The expected colour comes from drawing the placeholder at the row's own size, so the test
  // holds no copy of its look.
  QImage placeholder(row->size(), QImage::Format_ARGB32);
  placeholder.fill(Qt::white);
  {
    QPainter p(&placeholder);
    TemplatePainter::drawErrorPlaceholder(p, QRectF(placeholder.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  const QRgb expected = placeholder.pixel(row->width() / 2, row->height() / 2);
  // If the placeholder were red in the middle too, a row still showing the old picture would pass.
  ASSERT_NE(expected, qRgb(255, 0, 0));
  EXPECT_EQ(middle(picture), expected);
  EXPECT_EQ(middle(avatar), expected);
}

TEST_F(Layers, AnEmptyTemplateShowsTheCanvasTabAndOnlyTheHint) {
  showPanel(blank());
  EXPECT_EQ(firstTab(), "画布");
  EXPECT_EQ(panel->tabs()->tabText(1), "图层");
  EXPECT_TRUE(list().rows().isEmpty());
  EXPECT_NE(list().findChild<QWidget*>("layerHint"), nullptr);
}

}  // namespace
