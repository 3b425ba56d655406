// The shared controls: the colour bar, the loading dialog's show and hide sequences, the pop guard
// and the resize detector.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "pictavo/page/controls.h"
#include "pictavo/page/extended_controls.h"
#include "pictavo/page/filtered_image_view.h"
#include "pictavo/page/loading_dialog.h"
#include "time/virtual_scheduler.h"

using namespace pictavo;

namespace {

class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(vs); }
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scheduler::setInstance(nullptr);
  }
  void advance(qint64 ms) {
    vs->advance(ms);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
};

}  // namespace

TEST(ColorBar, ColoursAtPositions) {
  const QList<QRgb> stops = colorBarStops(PickMode::color);
  struct Case {
    double position;
    QRgb colour;
  };
  const Case cases[] = {{0, 0xFF000000}, {0.0625, 0xFF7F7F7F}, {0.125, 0xFFFFFFFF}, {0.5, 0xFF00FF00},
                        {1, 0xFFFF0000}, {-0.5, 0xFF000000}, {1.5, 0xFFFF0000}};
  for (const Case& c : cases)
    EXPECT_EQ(colorAtPosition(stops, c.position), c.colour) << c.position;
  EXPECT_EQ(pickedColor(PickMode::greyscale, 0.5), 0xFF7F7F7Fu);
}

TEST(ColorBar, InitialColoursFindTheirPosition) {
  const QList<QRgb> stops = colorBarStops(PickMode::color);
  // Red sits at both ends of the hues; the first segment that reaches it wins: 0.25, not 1.
  EXPECT_DOUBLE_EQ(estimateColorPosition(stops, 0xFFFF0000), 0.25);
  EXPECT_DOUBLE_EQ(estimateColorPosition(stops, 0xFFFFFFFF), 0.125);
  EXPECT_DOUBLE_EQ(estimateColorPosition(stops, 0xFF000000), 0);
}

TEST_F(VirtualTime, ColorBarPicksWhereTouchedAndByKeys) {
  QList<QRgb> colours;
  QList<double> positions;
  BarColorPicker picker(PickMode::color, 200, 0xFFFFFFFF, std::nullopt, [&](QRgb c) { colours << c; },
                        [&](double p) { positions << p; });
  EXPECT_DOUBLE_EQ(picker.position(), 0.125);
  const auto touch = [&](double y) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(15, y), QPointF(15, y), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&picker, &e);
  };
  touch(6 + 100);  // the middle of the bar
  touch(-30);      // above it: the top
  touch(400);      // below it: the bottom
  EXPECT_EQ(colours, (QList<QRgb>{0xFF00FF00, 0xFF000000, 0xFFFF0000}));
  EXPECT_EQ(positions, (QList<double>{0.5, 0, 1}));
  QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QApplication::sendEvent(&picker, &up);
  EXPECT_DOUBLE_EQ(picker.position(), 0.875);
  EXPECT_EQ(picker.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_FALSE(picker.accessibleName().isEmpty());
}

TEST_F(VirtualTime, LoadingDialogShowAndHideSequences) {
  LoadingDialog& d = LoadingDialog::instance();
  QWidget page;
  page.resize(600, 400);
  page.show();
  int notified = 0;
  Subscription s = d.changed.subscribe([&] { ++notified; });
  const PictavoConfigs configs;

  d.hide();  // nothing shows: only a notification
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(d.hasActiveOverlay());
  EXPECT_TRUE(d.isDismissible());

  const auto a = d.show(&page, configs, QStringLiteral("正在应用更改"));
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(d.hasActiveOverlay());
  EXPECT_FALSE(d.isDismissible());
  advance(150);  // faded in
  d.hide();
  EXPECT_TRUE(d.hasActiveOverlay());  // fading out, still listed
  advance(150);
  EXPECT_FALSE(d.hasActiveOverlay());
  EXPECT_EQ(notified, 3);  // the removal itself does not notify
  EXPECT_EQ(d.widget(a), nullptr);

  // Two shows, two hides: the newer goes first.
  const auto first = d.show(&page, configs, QStringLiteral("1"));
  const auto second = d.show(&page, configs, QStringLiteral("2"));
  advance(150);
  d.hide();
  advance(150);
  EXPECT_NE(d.widget(first), nullptr);
  EXPECT_EQ(d.widget(second), nullptr);
  d.hide();
  advance(150);
  EXPECT_EQ(d.count(), 0);
}

TEST_F(VirtualTime, EachLoadingDialogRemovesItselfNotTheNewest) {
  LoadingDialog& d = LoadingDialog::instance();
  QWidget page;
  page.resize(600, 400);
  page.show();
  const PictavoConfigs configs;
  const auto a = d.show(&page, configs, QStringLiteral("a"));
  advance(150);
  d.hide();  // a fades out…
  advance(50);
  const auto b = d.show(&page, configs, QStringLiteral("b"));  // …while b comes
  advance(150);
  // a's fade-out took a away, not b: no invisible barrier is left behind.
  EXPECT_EQ(d.widget(a), nullptr);
  ASSERT_NE(d.widget(b), nullptr);
  EXPECT_TRUE(d.widget(b)->isVisible());
  d.hide(b);
  advance(150);
  EXPECT_FALSE(d.hasActiveOverlay());
  // A page destroyed under its dialog takes the dialog out of the list.
  {
    QWidget gone;
    gone.resize(100, 100);
    d.show(&gone, configs, QStringLiteral("c"));
  }
  EXPECT_FALSE(d.hasActiveOverlay());
}

TEST_F(VirtualTime, LoadingDialogBarrierTakesThePointerAndClosesNothing) {
  LoadingDialog& d = LoadingDialog::instance();
  QWidget page;
  page.resize(600, 400);
  int pagePresses = 0;
  struct Counting : QWidget {
    int* n;
    void mousePressEvent(QMouseEvent*) override { ++*n; }
  } under;
  under.n = &pagePresses;
  under.setParent(&page);
  under.setGeometry(page.rect());
  page.show();
  const auto h = d.show(&page, PictavoConfigs{}, QStringLiteral("x"));
  advance(150);
  QWidget* w = d.widget(h);
  ASSERT_NE(w, nullptr);
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &e);
  EXPECT_TRUE(d.hasActiveOverlay());
  EXPECT_EQ(pagePresses, 0);
  d.hide(h);
  advance(150);
}

TEST_F(VirtualTime, PopGuardRefusesUnderALoadingDialog) {
  bool canPop = true;
  QList<bool> reports;
  int pops = 0;
  ExtendedPopScope scope([&] { return canPop; }, [&](bool did) { reports << did; });
  EXPECT_TRUE(scope.attemptPop([&] { ++pops; }));
  canPop = false;
  EXPECT_FALSE(scope.attemptPop([&] { ++pops; }));
  canPop = true;
  QWidget page;
  page.resize(100, 100);
  const auto h = LoadingDialog::instance().show(&page, PictavoConfigs{}, QStringLiteral("x"));
  EXPECT_FALSE(scope.attemptPop([&] { ++pops; }));
  EXPECT_TRUE(LoadingDialog::instance().widget(h));  // not dismissible: it stays
  EXPECT_EQ(pops, 1);
  EXPECT_EQ(reports, (QList<bool>{true, false, false}));
  LoadingDialog::instance().hide(h);
  advance(150);
}

TEST_F(VirtualTime, ResizeDetectorReportsEachChangeAndOneEndPerBurst) {
  QList<QString> events;
  const auto text = [](const char* what, ResizeEvent e) {
    return QStringLiteral("%1 %2x%3>%4x%5")
        .arg(QLatin1String(what))
        .arg(e.oldSize.width())
        .arg(e.oldSize.height())
        .arg(e.newSize.width())
        .arg(e.newSize.height());
  };
  ScreenResizeDetector d([&](ResizeEvent e) { events << text("update", e); },
                         [&](ResizeEvent e) { events << text("end", e); });
  d.layout({800, 600});
  advance(50);
  EXPECT_EQ(events, (QList<QString>{"update 0x0>800x600", "end 800x600>800x600"}));
  events.clear();
  d.layout({800, 600});  // the same size: nothing
  d.layout({900, 600});
  advance(20);
  d.layout({1000, 600});
  advance(20);
  d.layout({1100, 600});
  advance(49);
  EXPECT_EQ(events.size(), 3);
  advance(1);
  // The end reports from the size at the burst's first change to the last one.
  EXPECT_EQ(events.last(), "end 900x600>1100x600");
  EXPECT_EQ(events.size(), 4);
}

TEST_F(VirtualTime, DialogActionsAndHeaderRow) {
  QString chosen;
  AdaptiveDialog dialog(nullptr, QStringLiteral("关闭图片编辑器？"), QStringLiteral("text"),
                        {{QStringLiteral("取消"), [&](AdaptiveDialog& d) { d.closeWith("Cancel"); }},
                         {QStringLiteral("确定"), [&](AdaptiveDialog& d) { d.closeWith("OK"); }}},
                        AdaptiveDialogTheme{});
  dialog.open();
  ASSERT_EQ(dialog.actionButtons().size(), 2);
  dialog.actionButtons()[1]->click();
  EXPECT_EQ(dialog.value(), "OK");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(BottomSheetHeaderRow::closeButtonColor(true), 0xFF424242u);
  EXPECT_EQ(BottomSheetHeaderRow::closeButtonColor(false), 0xFFEEEEEEu);
  int closed = 0;
  BottomSheetHeaderRow row(QStringLiteral("表情符号"), true, [&] { ++closed; });
  row.closeButton()->click();
  EXPECT_EQ(closed, 1);
}

TEST(FilteredImageViewTest, PlainPictureOpacityBlendAndReuse) {
  QImage picture(40, 20, QImage::Format_ARGB32);
  picture.fill(0xFF3366CC);
  FilteredImageView view(picture);
  view.resize(40, 20);
  const auto centre = [&] { return view.shown().convertToFormat(QImage::Format_ARGB32).pixel(20, 10); };
  EXPECT_EQ(centre(), 0xFF3366CCu);  // no matrix, no blur: the plain picture
  ColorFilters grey = {ColorFilterAddons::grayscale()};
  view.setFilters(grey);
  EXPECT_NE(centre(), 0xFF3366CCu);
  const int made = view.renders();
  view.setFilters(grey);  // the same matrices: the picture made for them is kept
  centre();
  EXPECT_EQ(view.renders(), made);
  // An opacity of 0 at the end of the list leaves only the unfiltered picture beneath.
  grey.push_back(ColorFilterAddons::opacity(0));
  view.setFilters(grey);
  EXPECT_EQ(centre(), 0xFF3366CCu);
  EXPECT_EQ(view.renders(), made + 1);
}
