// The batch bar slides over the grid's bottom edge in virtual time and runs its actions.
#include <gtest/gtest.h>

#include <QToolButton>

#include "time/virtual_scheduler.h"
#include "widgets/batch_bar.h"

namespace {

// Puts a bar with two actions on an 800 x 600 host and drives its slide by a virtual clock, so no
// test waits in real time.
class BatchBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the bar is made, so that its slide runs on the virtual clock from the
    // start.
    Scheduler::setInstance(vs);
    host.resize(800, 600);
    bar = new BatchBar({{"moveButton", QStringLiteral("移动文件夹"), 0xe675, {}, [this] { ++moves; }},
                        {"clearButton", QStringLiteral("取消选择"), 0xe5c9, {}, {}}},
                       &host);
    host.show();
  }
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Declared before host, so it is destroyed after the host and the bar on it.
  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
  QWidget host;
  BatchBar* bar = nullptr;
  int moves = 0;
};

TEST_F(BatchBarTest, SlidesInAndOutOverHalfASecond) {
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->gap(), BatchBar::kHiddenGap);

  bar->setShown(true);
  EXPECT_TRUE(bar->isVisible());
  vs->advance(250);
  EXPECT_GT(bar->gap(), BatchBar::kHiddenGap);
  EXPECT_LT(bar->gap(), BatchBar::kShownGap);
  // 250 + 260 makes 510 ms, just past the half second.
  vs->advance(260);
  EXPECT_EQ(bar->gap(), BatchBar::kShownGap);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge.
  EXPECT_EQ(bar->geometry().bottom() + 1, host.height() - BatchBar::kShownGap);
  EXPECT_NEAR(bar->geometry().center().x(), host.rect().center().x(), 1);

  bar->setShown(false);
  // One millisecond short of the full slide: the bar must stay visible until it is wholly out.
  vs->advance(499);
  EXPECT_TRUE(bar->isVisible());
  vs->advance(20);
  EXPECT_EQ(bar->gap(), BatchBar::kHiddenGap);
  EXPECT_GE(bar->geometry().top(), host.height());
  // Out of sight it is hidden, so Tab and screen readers pass it by.
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(BatchBarTest, ASlideOfItsOwnLength) {
  bar->setSlideMs(300);
  bar->setShown(true);
  vs->advance(150);
  EXPECT_GT(bar->gap(), BatchBar::kHiddenGap);
  EXPECT_LT(bar->gap(), BatchBar::kShownGap);
  vs->advance(151);
  EXPECT_EQ(bar->gap(), BatchBar::kShownGap);
}

TEST_F(BatchBarTest, TurnsMidwayAndFollowsTheHost) {
  bar->setShown(true);
  vs->advance(250);
  const int midway = bar->gap();
  bar->setShown(false);
  vs->advance(100);
  EXPECT_LT(bar->gap(), midway);  // back from where it was, not from the far end
  bar->setShown(true);
  vs->advance(600);
  EXPECT_EQ(bar->gap(), BatchBar::kShownGap);

  // The clock is not advanced after this: the bar must follow a resize at once, without a new
  // slide.
  host.resize(1000, 700);
  EXPECT_EQ(bar->geometry().bottom() + 1, 700 - BatchBar::kShownGap);
  EXPECT_NEAR(bar->geometry().center().x(), host.rect().center().x(), 1);
}

TEST_F(BatchBarTest, ButtonsAreNamedByTheirTooltipAndRunTheirAction) {
  QToolButton* move = bar->button("moveButton");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->accessibleName(), QStringLiteral("移动文件夹"));
  EXPECT_EQ(bar->button("clearButton")->toolTip(), QStringLiteral("取消选择"));
  bar->setShown(true);
  move->click();
  bar->button("clearButton")->click();  // no action: nothing happens
  EXPECT_EQ(moves, 1);
}

}  // namespace
