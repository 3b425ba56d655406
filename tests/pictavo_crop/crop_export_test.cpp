// The picture the editor's owner finally gets is what the crop tool showed when done was pressed:
// the tool's screen inside the crop frame, grabbed just before done, against the PNG the main
// editor's own done hands out, through the real editor, tool and renderer.

#include "editor_fixture.h"

#include <QAbstractButton>
#include <QPainter>

#include "pictavo/model/transformed_content.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/tools/crop_rotate/crop_rotate_editor.h"

using namespace pictavo;
using namespace editor_test;

namespace {

// A gradient in red and green with a checkerboard in blue: a wrong turn, mirror, zoom or shift shows.
QImage pattern(int w, int h) {
  // The integer maths multiplies before dividing, so red climbs from 20 at the left edge to 234 at
  // x = 1199 of 1200. The blue squares form an 8 × 6 grid, 150 px wide in a 1200 px picture, and
  // the top-left one is dark (30).
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(20 + 215 * x / w, 20 + 215 * y / h, ((8 * x / w + 6 * y / h) % 2) ? 220 : 30));
  return img;
}

// `source`'s `area` (its inner 90 %, clear of the frame's corner marks) brought to a 48 × 48 sample.
QImage sample(const QImage& source, QRectF area) {
  // The cut is relative to the area, so a screen grab and a PNG of different sizes lose the same
  // part of the picture: a 400 × 400 frame gives up 20 px on each side and 360 × 360 is left.
  const QRectF inner = area.adjusted(area.width() * 0.05, area.height() * 0.05, -area.width() * 0.05,
                                     -area.height() * 0.05);
  QImage out(48, 48, QImage::Format_RGB32);
  // A new QImage holds undefined pixels. Filling it keeps the result repeatable where `inner`
  // reaches past the source and nothing is drawn.
  out.fill(Qt::black);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(0, 0, 48, 48), source, inner);
  return out;
}

// Mean difference per channel, 0..255.
double meanDifference(const QImage& a, const QImage& b) {
  // Walks `a`'s size and reads `b` at the same places, so both must be equally large and not
  // empty. Two samples from above always fit: 48 × 48 pixels, and a divisor of 6912.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

class CropExport : public EditorFixture {
 public:
  // The cases' steps drive the tool with these.
  using EditorFixture::advance;
  using EditorFixture::key;
  using EditorFixture::editor;
  // Returns null when no sub-editor came up or it is of another type, so callers assert on the
  // result before using it. The tool is found by its place in the bottom bar, which means a new
  // order of the tools has to be followed here.
  CropRotateEditor* openTool() {
    editor->bottomBar()->tools()[2]->click();  // "裁剪/旋转"
    runUntil([this] { return editor->openSubEditor() != nullptr; });
    auto* tool = dynamic_cast<CropRotateEditor*>(editor->openSubEditor());
    advance(400);  // the page's fade and the frame's
    return tool;
  }
  // The wait lets turns and zooms come to rest before the click. The tool closes here, so a case
  // that goes on must take a new pointer from openTool(). The ASSERT only leaves this function,
  // not the test that called it.
  void pressDone(CropRotateEditor* tool) {
    advance(600);
    tool->doneButton()->click();
    ASSERT_TRUE(runUntil([this] { return !editor->subEditorOpen(); }, 3000));
  }

 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    registerCropRotateTool();
  }

  // What the tool shows inside its frame once everything has come to rest.
  struct Shown {
    QImage screen;
    QRectF frame;
  };
  // The frame lives on the painter's plane, and painterToBody() brings it to the coordinates of
  // the grabbed view. mapRect() gives a bounding box, which equals the frame only at whole quarter
  // turns, hence the check that the state has settled first.
  Shown shownBy(CropRotateEditor* tool) {
    advance(600);
    EXPECT_TRUE(tool->state().settled());
    CropRotateState& s = tool->state();
    return {tool->view()->grab().toImage().convertToFormat(QImage::Format_RGB32),
            s.painterToBody().mapRect(s.cropRect())};
  }

  // `completions` keeps earlier results, so the count taken before done tells a new one from
  // those. With no result at all a null image comes back, and expectSame() stops on it.
  QImage exported() {
    const size_t before = completions.size();
    editor->doneEditing();
    EXPECT_TRUE(runUntil([&] { return completions.size() > before; }));
    return completions.empty() ? QImage() : QImage::fromData(completions.back()).convertToFormat(QImage::Format_RGB32);
  }

  // The exported picture is what `shown` held inside its frame: same proportions, same pixels.
  void expectSame(const Shown& shown, const QImage& out, double tolerance) {
    // Must come first: the proportions below divide by the height, which is 0 for a null image.
    ASSERT_FALSE(out.isNull());
    // The samples are stretched to squares and can't reveal wrong proportions, so these are
    // compared on their own, within 2 %: a 16:9 frame allows 1.778 ± 0.036.
    EXPECT_NEAR(double(out.width()) / out.height(), shown.frame.width() / shown.frame.height(),
                0.02 * shown.frame.width() / shown.frame.height());
    const double d = meanDifference(sample(shown.screen, shown.frame), sample(out, QRectF(out.rect())));
    EXPECT_LT(d, tolerance) << "frame " << shown.frame.width() << "x" << shown.frame.height() << ", out " << out.width()
                    << "x" << out.height();
  }
};

// Looks the button up by its object name; findChild() gives null when there is none.
QAbstractButton* toolButton(CropRotateEditor* tool, const char* key) {
  return tool->findChild<QAbstractButton*>(QString::fromLatin1(key));
}

}  // namespace

TEST_F(CropExport, TheOwnerGetsWhatTheToolShowedAtDone) {
  struct Case {
    const char* name;
    QSize picture;
    bool layers;
    // The tool comes by reference, so a case that re-opens it also changes the pointer the loop
    // goes on with.
    std::function<void(CropExport&, CropRotateEditor*&)> act;  // may finish the tool and open it again
    double tolerance = 3;
  };
  // A turn runs for 250 ms and locks the tool meanwhile. Waiting 260 ms lets each one end before
  // the next key.
  const auto turns = [](int n) {
    return [n](CropExport& t, CropRotateEditor*&) {
      for (int i = 0; i < n; ++i) {
        t.key(Qt::Key_R);
        t.advance(260);
      }
    };
  };
  // Sets the ratio first and turns `n` times afterwards, so the turns act on a frame that already
  // has its shape.
  const auto ratio = [](double r, int n) {
    return [r, n](CropExport& t, CropRotateEditor*& tool) {
      tool->state().updateAspectRatio(r);
      t.advance(260);
      for (int i = 0; i < n; ++i) {
        t.key(Qt::Key_R);
        t.advance(260);
      }
    };
  };
  const std::vector<Case> cases = {
      {"nothing changed", {1200, 800}, false, [](CropExport&, CropRotateEditor*&) {}},
      {"one turn", {1200, 800}, false, turns(1)},
      {"two turns", {1200, 800}, false, turns(2)},
      {"three turns", {1200, 800}, false, turns(3)},
      {"mirrored", {1200, 800}, false,
       [](CropExport& t, CropRotateEditor*&) { t.key(Qt::Key_F); }},
      {"turned and mirrored", {1200, 800}, false,
       [](CropExport& t, CropRotateEditor*&) {
         t.key(Qt::Key_R);
         t.advance(260);
         t.key(Qt::Key_F);
       }},
      {"own ratio", {1200, 800}, false, ratio(0, 0)},
      {"1*1", {1200, 800}, false, ratio(1, 0)},
      {"4*3 turned", {1200, 800}, false, ratio(4.0 / 3.0, 1)},
      {"3*4", {1200, 800}, false, ratio(0.75, 0)},
      {"16*9 twice turned", {1200, 800}, false, ratio(16.0 / 9.0, 2)},
      {"9*16 three turns", {1200, 800}, false, ratio(0.5625, 3)},
      {"1*1 zoomed by wheel and panned by keys, turned and mirrored", {1200, 800}, false,
       [](CropExport& t, CropRotateEditor*& tool) {
         tool->state().updateAspectRatio(1);
         t.advance(260);
         t.key(Qt::Key_R);
         t.advance(260);
         t.key(Qt::Key_F);
         QWidget* view = tool->view();
         // Off the centre on both axes, so a zoom about the wrong point would move the picture and
         // show up in the comparison.
         const QPointF at(view->width() * 0.4, view->height() * 0.6);
         for (int i = 0; i < 3; ++i) {
           QWheelEvent w(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
           QApplication::sendEvent(view, &w);
         }
         t.advance(400);
         // The pans follow the zoom because a square at zoom 1 already spans the picture's short
         // side and has no room to move along it.
         t.key(Qt::Key_Left);
         t.advance(260);
         t.key(Qt::Key_Up);
         t.advance(260);
       }},
      {"free frame dragged in from a corner and released", {1200, 800}, false,
       [](CropExport& t, CropRotateEditor*& tool) {
         CropRotateState& s = tool->state();
         QWidget* view = tool->view();
         // Two units inside the corner on the painter's plane, so the press takes hold of the
         // corner and not of the picture.
         const QPointF corner = s.painterToBody().map(s.cropRect().bottomRight() - QPointF(2, 2));
         const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton b, Qt::MouseButtons bs) {
           QMouseEvent e(type, p, view->mapToGlobal(p), b, bs, Qt::NoModifier);
           QApplication::sendEvent(view, &e);
         };
         // The hover comes before the press, as with a real mouse, and settles which part of the
         // frame the drag will move.
         send(QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
         send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
         // Six moves of (40, 15) end at (240, 90), the same point the release uses, so letting go
         // adds no movement. The 2 ms pauses matter since updates only count from 1 ms after the
         // start.
         for (int i = 1; i <= 6; ++i) {
           t.advance(2);
           send(QEvent::MouseMove, corner - QPointF(40 * i, 15 * i), Qt::NoButton, Qt::LeftButton);
         }
         send(QEvent::MouseButtonRelease, corner - QPointF(240, 90), Qt::LeftButton, Qt::NoButton);
         t.advance(500);
         t.key(Qt::Key_R);
       }},
      {"a text and an emoji on a turned square", {1200, 800}, true, ratio(1, 1)},
      {"layers on a free crop dragged from the left edge", {1200, 800}, true,
       [](CropExport& t, CropRotateEditor*& tool) {
         CropRotateState& s = tool->state();
         QWidget* view = tool->view();
         // Halfway down the edge, far from both corners, so only the left side moves.
         const QPointF edge = s.painterToBody().map(QPointF(s.cropRect().left() + 2, s.cropRect().center().y()));
         const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton b, Qt::MouseButtons bs) {
           QMouseEvent e(type, p, view->mapToGlobal(p), b, bs, Qt::NoModifier);
           QApplication::sendEvent(view, &e);
         };
         send(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
         send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
         for (int i = 1; i <= 5; ++i) {
           t.advance(2);
           send(QEvent::MouseMove, edge + QPointF(40 * i, 0), Qt::NoButton, Qt::LeftButton);
         }
         send(QEvent::MouseButtonRelease, edge + QPointF(200, 0), Qt::LeftButton, Qt::NoButton);
         t.advance(500);
       }},
      {"re-opened on a turned 16*9 crop, panned and turned again", {1200, 800}, true,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(16.0 / 9.0, 1)(t, tool);
         t.pressDone(tool);
         tool = t.openTool();
         t.key(Qt::Key_Right);
         t.advance(260);
         t.key(Qt::Key_R);
       }},
      {"re-opened on a turned 16*9 crop with layers, unchanged", {1200, 800}, true,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(16.0 / 9.0, 1)(t, tool);
         t.pressDone(tool);
         tool = t.openTool();
       }},
      {"re-opened on a mirrored square and undone to its first entry", {1200, 800}, false,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(1, 1)(t, tool);
         t.key(Qt::Key_F);
         t.pressDone(tool);
         tool = t.openTool();
         // The history of a re-opened tool starts with the crop it was opened on. Undoing this
         // turn therefore leads back to the mirrored square, not to the untouched picture.
         t.key(Qt::Key_R);
         t.advance(260);
         t.key(Qt::Key_Z, Qt::ControlModifier);
       }},
      {"re-opened on a turned 4*3 crop and reset", {1200, 800}, true,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(4.0 / 3.0, 1)(t, tool);
         t.pressDone(tool);
         tool = t.openTool();
         toolButton(tool, "crop-rotate-editor-reset-btn")->click();
       }},
      {"re-opened after the main window changed size, then turned", {1200, 800}, true,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(16.0 / 9.0, 1)(t, tool);
         t.pressDone(tool);
         t.editor->resize(1400, 900);
         t.advance(300);
         tool = t.openTool();
         t.key(Qt::Key_R);
       }},
      {"window narrowed, then widened, while the tool is open", {1200, 800}, true,
       [ratio](CropExport& t, CropRotateEditor*& tool) {
         ratio(4.0 / 3.0, 1)(t, tool);
         t.editor->resize(760, 700);
         // The refit waits for 50 ms without a change. This pause makes the narrow layout really
         // take effect instead of being skipped by the second resize.
         t.advance(300);
         t.editor->resize(1500, 980);
         t.advance(300);
       }},
      {"tall picture, 16*9", {600, 1400}, false, ratio(16.0 / 9.0, 0)},
      // The tool shows a tiny picture's pixels sharp; the export, under twice its size, smooths them.
      {"tiny picture turned, 3*4", {40, 30}, false, ratio(0.75, 1), 12},
      {"huge picture turned and mirrored", {5000, 3000}, false,
       [](CropExport& t, CropRotateEditor*&) {
         t.key(Qt::Key_R);
         t.advance(260);
         t.key(Qt::Key_F);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own editor, so no crop, layer or undo step carries over. In the first
    // round the pointer may be null, which delete accepts.
    delete editor.data();
    open(encoded(pattern(c.picture.width(), c.picture.height())));
    if (c.layers) {
      // The layers go in before the tool opens, so they appear in its view and must land at the
      // same place in the export.
      editor->addLayer(textLayer(QStringLiteral("桌牌"), {90, -40}, 4));
      editor->addLayer(emojiLayer({-120, 60}, 4));
    }
    CropRotateEditor* tool = openTool();
    ASSERT_TRUE(tool);
    c.act(*this, tool);
    // Read before done is clicked, because the click replaces the live view with the still
    // preview.
    const Shown shown = shownBy(tool);
    // The still preview that fades out with the result, as done switches to it.
    tool->doneButton()->click();
    // Grabbed without advancing time, while the tool is still there; the wait for it to close
    // comes after.
    const QImage still = tool->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The still picture is laid out in the view less 20 px on each side, the same margin that
    // turns an 840 × 640 body into an 800 × 600 working area.
    const QRectF space = QRectF(still.rect()).adjusted(20, 20, -20, -20);
    const TransformConfigs result = editor->stateManager().current().transformConfigs;
    ASSERT_TRUE(runUntil([this] { return !editor->subEditorOpen(); }, 3000));
    const QImage out = exported();
    expectSame(shown, out, c.tolerance);
    // Without a transform there is no clip to locate in the still preview, and the comparison
    // above has to do.
    if (result.isNotEmpty()) {
      const TransformedContentGeometry g = transformedContentGeometry(space.size(), result);
      // QTransform products apply the left factor first: the clip goes into the space, then moves
      // by the 20 px margin into the view's coordinates.
      const QRectF frame = (g.clipToSpace * QTransform::fromTranslate(space.left(), space.top())).mapRect(g.clip);
      SCOPED_TRACE("the still preview");
      expectSame({still, frame}, out, c.tolerance);
    }
  }
}

TEST_F(CropExport, UndoAndRedoInTheMainEditorGiveThePictureBeforeAndAfterTheCrop) {
  open(encoded(pattern(1200, 800)));
  editor->addLayer(textLayer(QStringLiteral("桌牌"), {90, -40}, 4));
  const QImage before = exported();
  ASSERT_FALSE(before.isNull());

  CropRotateEditor* tool = openTool();
  tool->state().updateAspectRatio(1);
  advance(260);
  key(Qt::Key_R);
  // Pressed while the turn may still be running. Whatever the tool makes of it, `shown` is read
  // after everything has settled and the export is held against that.
  key(Qt::Key_F);
  const Shown shown = shownBy(tool);
  pressDone(tool);
  const QImage cropped = exported();
  expectSame(shown, cropped, 3);

  // Sent to the main editor, whose history holds the whole crop as one step: a single undo removes
  // ratio, turn and mirror together.
  key(Qt::Key_Z, Qt::ControlModifier, editor);
  const QImage undone = exported();
  EXPECT_EQ(undone.size(), before.size());
  // Tighter than the 3 used against the screen, since both pictures come from the same export path
  // at the same size.
  EXPECT_LT(meanDifference(sample(undone, undone.rect()), sample(before, before.rect())), 1);

  key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, editor);
  const QImage redone = exported();
  EXPECT_EQ(redone.size(), cropped.size());
  EXPECT_LT(meanDifference(sample(redone, redone.rect()), sample(cropped, cropped.rect())), 1);

  // Opened on the redone step, the tool starts from the crop and shows what was exported.
  tool = openTool();
  ASSERT_TRUE(tool);
  // The tool's first history entry has to be the crop the main editor holds now, or undo inside
  // the tool would lead to another picture.
  EXPECT_TRUE(tool->state().history().front().sameAs(editor->stateManager().current().transformConfigs));
  expectSame(shownBy(tool), redone, 3);
}
