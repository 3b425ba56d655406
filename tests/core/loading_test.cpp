#include <gtest/gtest.h>

#include "time/virtual_scheduler.h"
#include "utils/loading.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"

namespace {

using Op = RecordingLoading::Op;
using Call = RecordingLoading::Call;

class LoadingFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::setInstance(vs);
    Loading::install(overlay);
  }
  void TearDown() override {
    Loading::install(nullptr);
    Scheduler::setInstance(nullptr);
  }
  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
  std::shared_ptr<RecordingLoading> overlay = std::make_shared<RecordingLoading>(*vs);
};

}  // namespace

void PrintTo(const Call& c, std::ostream* os) { *os << int(c.op) << ":" << c.text.toStdString(); }

TEST_F(LoadingFacade, InitAppliesTheStyleOnceAndAnOverlayInstalledLaterGetsIt) {
  Loading::init();
  ASSERT_TRUE(overlay->style());
  EXPECT_EQ(overlay->style()->displayTimeMs, 2000);
  EXPECT_EQ(overlay->style()->indicatorSize, 35);
  EXPECT_EQ(qAlpha(overlay->style()->maskColor), 153);
  EXPECT_EQ(qAlpha(overlay->style()->backgroundColor), 178);

  auto later = std::make_shared<RecordingLoading>(*vs);
  Loading::install(later);
  EXPECT_EQ(later->calls(), (QList<Call>{{Op::applyStyle, {}}}));
}

TEST_F(LoadingFacade, ASuccessMessageReplacesTheBusyRingAndClosesAfterTwoSeconds) {
  Loading::show("保存中...");
  vs->advance(60'000);
  EXPECT_EQ(overlay->current(), (Call{Op::show, "保存中..."}));

  Loading::showSuccess("保存成功");
  EXPECT_EQ(overlay->current(), (Call{Op::success, "保存成功"}));
  vs->advance(1999);
  EXPECT_TRUE(overlay->current());
  vs->advance(1);
  EXPECT_FALSE(overlay->current());
}

TEST_F(LoadingFacade, DismissClosesWhateverShowsAndStopsItsTimer) {
  overlay->clear();
  Loading::toast("请先添加设备");
  Loading::dismiss();
  EXPECT_FALSE(overlay->current());
  Loading::show("删除中...");
  vs->advance(5000);  // the toast's old timer must not close the new ring
  EXPECT_EQ(overlay->current(), (Call{Op::show, "删除中..."}));
  Loading::dismiss();
  Loading::dismiss();  // nothing showing: nothing happens
  EXPECT_EQ(overlay->calls(), (QList<Call>{{Op::toast, "请先添加设备"},
                                           {Op::dismiss, {}},
                                           {Op::show, "删除中..."},
                                           {Op::dismiss, {}},
                                           {Op::dismiss, {}}}));
}

TEST(LoadingWithoutOverlay, EveryCallDoesNothing) {
  Loading::install(nullptr);
  EXPECT_NO_THROW({
    Loading::init();
    Loading::show("x");
    Loading::showError("y");
    Loading::dismiss();
    Notices::notice("提示", "无法打开下载链接");
  });
}

TEST(NoticesFacade, PassesNoticesAndDialogsToThePresenter) {
  auto rec = std::make_shared<RecordingNotices>();
  Notices::install(rec);
  Notices::notice("提示", "无法打开下载链接");
  Notice low{"AABBCCDDEEFF", "电量低于15%，设备可能刷新失败", Notice::Position::top, 10'000, 400, 0xFFFFD600};
  Notices::notice(low);
  Notices::message({"共0个电量更新失败", ""});
  Notices::install(nullptr);

  ASSERT_EQ(rec->notices().size(), 2);
  EXPECT_EQ(rec->notices()[0].position, Notice::Position::bottom);
  EXPECT_EQ(rec->notices()[0].durationMs, 2000);
  EXPECT_EQ(rec->notices()[1], low);
  ASSERT_EQ(rec->messages().size(), 1);
  EXPECT_EQ(rec->messages()[0].button, "确定");
}
