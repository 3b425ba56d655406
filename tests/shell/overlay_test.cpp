#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "global_back.h"
#include "loading_overlay.h"
#include "notice_bar.h"
#include "time/virtual_scheduler.h"

namespace {

using Mode = OverlayWidget::Mode;

// A window with a button filling it, under the overlay and the notice bar, on virtual time.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scheduler_ = std::make_shared<VirtualScheduler>();
    Scheduler::setInstance(scheduler_);
    window_ = std::make_unique<QWidget>();
    window_->resize(800, 600);
    auto* l = new QVBoxLayout(window_.get());
    button_ = new QPushButton("page");
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    l->addWidget(button_);
    QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
    bar_ = new NoticeBar(window_.get(), *scheduler_);
    overlay_ = new OverlayWidget(window_.get(), *scheduler_);
    overlay_->applyStyle(LoadingStyle{});
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // A click where the user sees the page's button, through whatever lies above it.
  void clickPage() {
    const QPoint at(400, 300);
    QWidget* target = window_->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window_.get(), at));
  }

  std::shared_ptr<VirtualScheduler> scheduler_;
  std::unique_ptr<QWidget> window_;
  QPushButton* button_;
  NoticeBar* bar_;
  OverlayWidget* overlay_;
  int clicks_ = 0;
};

TEST_F(OverlayTest, BusyOverlayTakesInputAndATapClosesIt) {
  overlay_->show("保存中...");
  EXPECT_EQ(overlay_->mode(), Mode::busy);
  EXPECT_TRUE(overlay_->geometry().contains(window_->rect()));
  scheduler_->advance(60'000);
  EXPECT_EQ(overlay_->mode(), Mode::busy);  // stays until dismissed
  // Keys do not reach the page beneath either.
  button_->setFocus();
  overlay_->show("保存中...");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(clicks_, 0);
  clickPage();
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(overlay_->mode(), Mode::none);
  EXPECT_EQ(QApplication::focusWidget(), button_);  // the focus is back
  clickPage();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(OverlayTest, ToastLetsInputThroughAndClosesAfterTwoSeconds) {
  overlay_->toast("已复制");
  EXPECT_EQ(overlay_->mode(), Mode::toast);
  EXPECT_GT(overlay_->boxRect().top(), window_->height() / 2);  // at the bottom
  clickPage();
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(overlay_->mode(), Mode::toast);
  scheduler_->advance(1999);
  EXPECT_EQ(overlay_->mode(), Mode::toast);
  scheduler_->advance(1);
  EXPECT_EQ(overlay_->mode(), Mode::none);
}

TEST_F(OverlayTest, MessagesReplaceTheBusyOverlayAndCloseThemselves) {
  struct Case {
    void (OverlayWidget::*show)(const QString&);
    Mode mode;
  } cases[] = {{&OverlayWidget::showSuccess, Mode::success}, {&OverlayWidget::showError, Mode::error},
               {&OverlayWidget::showInfo, Mode::info}};
  for (const auto& c : cases) {
    overlay_->show("刷新中...");
    (overlay_->*c.show)("完成");
    EXPECT_EQ(overlay_->mode(), c.mode);
    EXPECT_EQ(overlay_->text(), "完成");
    scheduler_->advance(2000);
    EXPECT_EQ(overlay_->mode(), Mode::none);
  }
  // A message shown again restarts its time.
  overlay_->showSuccess("a");
  scheduler_->advance(1500);
  overlay_->showError("b");
  scheduler_->advance(1500);
  EXPECT_EQ(overlay_->mode(), Mode::error);
  scheduler_->advance(500);
  EXPECT_EQ(overlay_->mode(), Mode::none);
}

TEST_F(OverlayTest, DismissClosesAnythingAndIsHarmlessWhenNothingShows) {
  overlay_->dismiss();
  EXPECT_EQ(overlay_->mode(), Mode::none);
  overlay_->toast("t");
  overlay_->dismiss();
  EXPECT_EQ(overlay_->mode(), Mode::none);
  EXPECT_FALSE(overlay_->isVisible());
  overlay_->show("s");
  overlay_->dismiss();
  EXPECT_FALSE(overlay_->isVisible());
  EXPECT_TRUE(scheduler_->idle());  // no timer left behind
}

// The end of a flow: the ring goes, a result message shown before it stays its whole time.
TEST_F(OverlayTest, DismissBusyClosesOnlyTheRing) {
  overlay_->show("删除中...");
  overlay_->dismissBusy();
  EXPECT_EQ(overlay_->mode(), Mode::none);
  overlay_->show("删除中...");
  overlay_->showError("删除失败");
  overlay_->dismissBusy();
  EXPECT_EQ(overlay_->mode(), Mode::error);
  scheduler_->advance(1999);
  EXPECT_EQ(overlay_->mode(), Mode::error);
  scheduler_->advance(1);
  EXPECT_EQ(overlay_->mode(), Mode::none);
  overlay_->toast("t");
  overlay_->dismissBusy();
  EXPECT_EQ(overlay_->mode(), Mode::toast);
}

// A dialog is a window above the main window: the overlay shows over it while it is open, and comes
// back to the main window when it closes, even when the dialog is deleted at once.
TEST_F(OverlayTest, OverlayShowsAboveAnOpenDialogAndSurvivesIt) {
  for (bool deleteAtOnce : {false, true}) {
    SCOPED_TRACE(deleteAtOnce);
    auto* dialog = new QDialog(window_.get());
    dialog->resize(400, 300);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    overlay_->show("检查更新中...");
    EXPECT_EQ(overlay_->parentWidget(), dialog);
    EXPECT_EQ(overlay_->geometry(), dialog->rect());
    QPointer<OverlayWidget> alive = overlay_;
    if (!deleteAtOnce) dialog->reject();
    delete dialog;
    ASSERT_TRUE(alive);
    EXPECT_EQ(overlay_->parentWidget(), window_.get());
    EXPECT_EQ(overlay_->mode(), Mode::busy);
    EXPECT_TRUE(overlay_->isVisible());
    overlay_->dismiss();
  }
}

TEST_F(OverlayTest, NoticeBarClosesByItself) {
  Notice n;
  n.title = "提示";
  n.message = "保存成功";
  n.durationMs = 3000;
  bar_->notice(n);
  EXPECT_TRUE(bar_->isShowing());
  EXPECT_EQ(bar_->title(), "提示");
  scheduler_->advance(2999);
  EXPECT_TRUE(bar_->isShowing());
  scheduler_->advance(1);
  EXPECT_FALSE(bar_->isShowing());
}

// "校验失败" and its kind carry the error glyph before the title; a plain notice has none.
TEST_F(OverlayTest, NoticeBarShowsItsIcon) {
  QLabel* icon = bar_->findChild<QLabel*>("noticeIcon");
  ASSERT_NE(icon, nullptr);
  Notice n{"校验失败", "请输入名称"};
  n.icon = Notice::Icon::error;
  bar_->notice(n);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_FALSE(icon->pixmap().isNull());
  bar_->notice(Notice{"提示", "保存成功"});
  EXPECT_FALSE(icon->isVisible());
}

// A notice while a small dialog is open shows at the bottom of the main window, clear of the dialog
// (inside it, the bar would cover the dialog's buttons); it goes with the window.
TEST_F(OverlayTest, NoticeBarStaysAtTheWindowsBottomClearOfAnOpenDialog) {
  auto* dialog = new QDialog(window_.get());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->resize(300, 120);
  dialog->move(window_->mapToGlobal(QPoint(250, 240)));
  dialog->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  Notice n;
  n.title = "提示";
  n.message = "无法打开下载链接";
  bar_->notice(n);
  ASSERT_TRUE(bar_->isShowing());
  const QRect bar = bar_->frameGeometry();
  const QRect window(window_->mapToGlobal(QPoint(0, 0)), window_->size());
  EXPECT_EQ(bar.bottom(), window.bottom() - 20);
  EXPECT_EQ(bar.center().x(), window.center().x());
  EXPECT_FALSE(bar.intersects(dialog->frameGeometry()));

  window_->hide();
  EXPECT_FALSE(bar_->isShowing());
  bar_->notice(n);
  EXPECT_FALSE(bar_->isShowing());
  dialog->close();
}

// Escape and the mouse's back button: a notice bar closes first, the dialog under it stays.
TEST_F(OverlayTest, GlobalBackClosesTheNoticeBarBeforeTheTopDialog) {
  GlobalBack back(bar_);
  qApp->installEventFilter(&back);
  auto* dialog = new QDialog(window_.get());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QDialog> alive = dialog;
  dialog->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  Notice n;
  n.title = "校验失败";
  n.message = "请输入名称";
  bar_->notice(n);

  // A repeat of a held Escape closes nothing: not the bar, nor the dialog beneath it on its own.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(dialog, &repeat);
  ASSERT_TRUE(alive && alive->isVisible());
  EXPECT_TRUE(bar_->isShowing());

  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(bar_->isShowing());
  EXPECT_TRUE(dialog->isVisible());

  QTest::mouseClick(dialog, Qt::BackButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 1000));

  // Nothing left to close: back does nothing.
  EXPECT_FALSE(back.back());
  qApp->removeEventFilter(&back);
}

}  // namespace
