// The select-all line: its three states, what a click asks for under each page's rule, and when
// the cards show their stars.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "widgets/select_all_header.h"

namespace {

// Checks the select-all rules first as plain functions of counts, then through the SelectAllHeader
// widget. The page pushes listed and ticked counts in with setCounts, which sets the box and the
// text; a click goes out through toggleRequested as a wish to tick or untick, and the box stays as
// it was until new counts arrive.
TEST(SelectionRules, BoxStateAndWhatAClickAsksFor) {
  struct Case {
    int listed, ticked;
    Qt::CheckState state;
    bool templatesTick;  // MixedClick::tickAll
    bool recordsTick;    // MixedClick::untickAll
  };
  const Case cases[] = {
      {5, 0, Qt::Unchecked, true, true},
      {5, 2, Qt::PartiallyChecked, true, false},
      {5, 5, Qt::Checked, false, false},
      {1, 1, Qt::Checked, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.listed << "/" << c.ticked);
    EXPECT_EQ(selection::boxState(c.listed, c.ticked), c.state);
    // The two rules differ just in the mixed state: at 5/2 one asks to tick all and the other to
    // untick. With none ticked both tick, with all ticked both untick.
    EXPECT_EQ(selection::clickTicks(c.listed, c.ticked, kTemplateSelection.mixedClick), c.templatesTick);
    EXPECT_EQ(selection::clickTicks(c.listed, c.ticked, kRecordSelection.mixedClick), c.recordsTick);
  }
}

TEST(SelectionRules, StarsHideByTheTicksOfTheirScope) {
  // A ticked item that the search hides: the template list still shows stars, the record grid not.
  EXPECT_TRUE(selection::starsShown(0, 1, kTemplateSelection.starsHiddenBy));
  // The first number is the ticks among the listed items, the second the ticks overall. With 0 and
  // 1, the record rule looks at the second and hides the stars.
  EXPECT_FALSE(selection::starsShown(0, 1, kRecordSelection.starsHiddenBy));
  EXPECT_FALSE(selection::starsShown(1, 1, kTemplateSelection.starsHiddenBy));
  EXPECT_TRUE(selection::starsShown(0, 0, kRecordSelection.starsHiddenBy));
}

TEST(SelectAllHeader, TextStateAndClicks) {
  for (MixedClick rule : {MixedClick::tickAll, MixedClick::untickAll}) {
    SelectAllHeader h(QStringLiteral("个模板"), rule);
    QList<bool> asked;
    Subscription sub = h.toggleRequested.subscribe([&](bool tick) { asked << tick; });
    h.show();
    h.setCounts(5, 2);
    EXPECT_EQ(h.text(), QStringLiteral("全选，共5个模板，已选中2个"));
    EXPECT_EQ(h.box()->text(), h.text());
    EXPECT_EQ(h.boxState(), Qt::PartiallyChecked);
    QTest::mouseClick(h.box(), Qt::LeftButton);
    // The box waits for the page: a click alone does not change it.
    EXPECT_EQ(h.boxState(), Qt::PartiallyChecked);
    h.setCounts(5, 5);
    h.box()->click();
    h.setCounts(5, 0);
    h.box()->click();
    // One request per click: at 5/2 the rule decides, at 5/5 it is false, at 5/0 it is true.
    EXPECT_EQ(asked, (QList<bool>{rule == MixedClick::tickAll, false, true}));
  }
}

TEST(SelectAllHeader, ACaptionWordsTheLineFromTheCountsAndFollowsThem) {
  SelectAllHeader h(QStringLiteral("个设备"), MixedClick::tickAll);
  int total = 9;
  h.setCaption([&](int, int ticked) { return QStringLiteral("全选，共 %1 个设备,已选 %2 个设备").arg(total).arg(ticked); });
  h.setCounts(4, 1);
  EXPECT_EQ(h.box()->text(), QStringLiteral("全选，共 9 个设备,已选 1 个设备"));
  total = 10;
  // The caption runs again on each setCounts, which is how the new total of 10 gets into the text.
  h.setCounts(4, 4);
  EXPECT_EQ(h.text(), QStringLiteral("全选，共 10 个设备,已选 4 个设备"));
  EXPECT_EQ(h.boxState(), Qt::Checked) << "the box still follows the listed counts";
}

TEST(SelectAllHeader, WithoutTheBoxOnlyTheTextShows) {
  SelectAllHeader h(QStringLiteral("个信息"), MixedClick::untickAll);
  h.setBoxShown(false);
  h.setCounts(3, 1);
  // Shown before the checks, since isVisible() is false for any child of a hidden parent and the
  // box check would then prove nothing.
  h.show();
  EXPECT_FALSE(h.box()->isVisible());
  auto* label = h.findChild<QLabel*>("selectAllText");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), QStringLiteral("全选，共3个信息，已选中1个"));
}

}  // namespace
