/*
 * Drives the font controls in both directions: clicks, picks and typing must reach the properties
 * of a text or QR code block, and values set on those properties must show in the control. Each
 * test builds its own blocks, shows controls bound to them through the fixture, then runs its
 * steps in order. The click tables for decoration and alignment run on one block, so a row starts
 * from the state the row before it left. The font list comes from the shared ConfigStore, and one
 * test appends to it.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "font_controls.h"
#include "panel_fixture.h"
#include "values/tables.h"

namespace {

class FontControls : public PanelFixture {};

// A weight that is neither bold nor normal shows bold off; any click writes both values.
TEST_F(FontControls, BoldAndItalicWriteWeightAndStyle) {
  // weight and style are stored before the control exists, and the two After fields must be stored
  // once segment click is pressed. With 500 or 900 bold counts as off, so an italic click writes
  // 400 next to the toggled style, while a bold click on 500 writes 700 and keeps the style.
  struct Case {
    int weight;
    FontStyle style;
    int click;  // 0 bold, 1 italic
    int weightAfter;
    FontStyle styleAfter;
  } cases[] = {
      {500, FontStyle::normal, 1, 400, FontStyle::italic}, {500, FontStyle::normal, 0, 700, FontStyle::normal},
      {700, FontStyle::italic, 0, 400, FontStyle::italic}, {700, FontStyle::italic, 1, 700, FontStyle::normal},
      {900, FontStyle::italic, 1, 400, FontStyle::normal},
  };
  for (const Case& c : cases) {
    auto block = std::make_shared<TextBlock>();
    block->fontWeight.set(c.weight);
    block->fontStyle.set(c.style);
    auto* control = show(new FontWeightAndStyleSegmentedButton(block));
    // Only exactly 700 counts as bold, so 900 starts unchecked too.
    EXPECT_EQ(control->segment(0)->isChecked(), c.weight == 700) << c.weight;
    EXPECT_EQ(control->segment(0)->accessibleName(), "加粗");
    EXPECT_EQ(control->segment(1)->accessibleName(), "斜体");
    control->segment(c.click)->click();
    EXPECT_EQ(block->fontWeight(), c.weightAfter) << c.weight << " click " << c.click;
    EXPECT_EQ(block->fontStyle(), c.styleAfter) << c.weight << " click " << c.click;
    EXPECT_EQ(control->segment(0)->isChecked(), c.weightAfter == 700);
    EXPECT_EQ(control->segment(1)->isChecked(), c.styleAfter == FontStyle::italic);
    delete control;
  }
}

// At most one segment; clicking the one that is on returns to none (decoration) or to left.
TEST_F(FontControls, DecorationAndAlignmentSegments) {
  auto block = std::make_shared<TextBlock>();
  auto* decoration = show(new FontTextDecorationWeight(block->textDecoration), block);
  auto* align = show(new TextAlignWeight(block->textAlign), block);
  const QStringList decorationTips{"下划线", "上划线", "删除线"};
  const QStringList alignTips{"左对齐", "居中", "右对齐", "两端对齐"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(decoration->segment(i)->accessibleName(), decorationTips[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(align->segment(i)->accessibleName(), alignTips[i]);

  // The rows build on each other: 0 gives underline, 2 replaces it with lineThrough, 2 again
  // clears to none, then 1 gives overline.
  struct Click {
    int segment;
    TextDecoration after;
  } decorations[] = {{0, TextDecoration::underline}, {2, TextDecoration::lineThrough},
                     {2, TextDecoration::none},      {1, TextDecoration::overline}};
  for (const Click& c : decorations) {
    decoration->segment(c.segment)->click();
    EXPECT_EQ(block->textDecoration(), c.after) << c.segment;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(decoration->segment(i)->isChecked(), c.after != TextDecoration::none && i == c.segment);
  }

  // The last two rows both press left. The second press hits a segment that is already on, and
  // since the fallback is left itself, the alignment stays left.
  struct AlignClick {
    int segment;
    TextAlign after;
  } aligns[] = {{1, TextAlign::center}, {1, TextAlign::left}, {3, TextAlign::justify}, {0, TextAlign::left},
                {0, TextAlign::left}};
  for (const AlignClick& c : aligns) {
    align->segment(c.segment)->click();
    EXPECT_EQ(block->textAlign(), c.after) << c.segment;
  }
  // A stored alignment the segments do not name shows none.
  block->textAlign.set(TextAlign::end);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(align->segment(i)->isChecked());
  block->textAlign.set(TextAlign::right);
  EXPECT_TRUE(align->segment(2)->isChecked());
}

TEST_F(FontControls, FamilyDropDownOffersTheConfiguredFonts) {
  ObservableList<FontFamily>& fonts = ConfigStore::to().fonts;
  // The alias step below reads entry 3, so at least four fonts are needed.
  ASSERT_GE(fonts.size(), 4);
  auto block = std::make_shared<TextBlock>();
  block->fontFamily.set(FontFamily{"Papyrus", "Papyrus", false, "/fonts/p.ttf"});
  auto* box = show(new FontFamilyDropDownButton(block->fontFamily, fonts), block);
  ASSERT_EQ(box->count(), fonts.size());
  for (int i = 0; i < box->count(); ++i) {
    EXPECT_EQ(box->itemText(i), fonts.at(i).label);
    EXPECT_EQ(box->itemData(i, Qt::FontRole).value<QFont>().family(), fonts.at(i).value.value());
  }
  EXPECT_EQ(box->currentIndex(), -1);  // not offered: nothing chosen

  // A second entry with the same value but another label: choosing picks the list's first.
  const FontFamily song = fonts.at(3);
  // The drop-down was built before this append, so the count check shows that it follows the list
  // while on screen.
  fonts.append(FontFamily{song.value, "别名", false, "/fonts/alias.ttf"});
  ASSERT_EQ(box->count(), fonts.size());
  box->setFocus();
  // Emitting activated stands for the user's pick, but the signal alone does not move the current
  // index. Index 3 below is therefore the control's own doing, found by the shared value.
  box->activated(box->count() - 1);
  EXPECT_EQ(block->fontFamily(), song);
  EXPECT_EQ(box->currentIndex(), 3);
  block->fontFamily.set(fonts.at(0));
  EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(FontControls, ColourDropDownAndSizeField) {
  auto text = std::make_shared<TextBlock>();
  auto qr = std::make_shared<QrCodeBlock>();
  auto* textColour = show(new FontColorDropDownButton(text->color), text);
  auto* qrColour = show(new FontColorDropDownButton(qr->color), qr);
  const auto& table = TableColors::colors();
  ASSERT_EQ(textColour->count(), table.size());
  for (int i = 0; i < table.size(); ++i) {
    EXPECT_EQ(textColour->itemText(i), table[i].name);
    EXPECT_EQ(qrColour->itemText(i), table[i].name);
  }
  EXPECT_EQ(textColour->currentText(), "黑色");
  // Positions follow the table: entry 4 is 0xFFFF0000, and entry 3, picked below, is 0xFF0000FF.
  textColour->activated(4);
  EXPECT_EQ(text->color(), 0xFFFF0000);
  text->color.set(0xFF123456);  // not in the table
  EXPECT_EQ(textColour->currentIndex(), -1);
  qrColour->activated(3);
  EXPECT_EQ(qr->color(), 0xFF0000FF);

  auto* size = show(new FontSizeTextField(text->fontSize));
  EXPECT_EQ(size->edit()->text(), "18");
  // An emptied field stores 0 yet stays empty, so the next digits get no 0 in front. Typing 2a4
  // then drops the letter and gives 24.
  retype(size->edit(), "");
  EXPECT_EQ(text->fontSize(), 0);
  EXPECT_EQ(size->edit()->text(), "");
  typeText(size->edit(), "2a4");
  EXPECT_EQ(size->edit()->text(), "24");
  EXPECT_EQ(text->fontSize(), 24);
  // A size set from outside is truncated for display, not rounded: 30.9 reads 30.
  text->fontSize.set(30.9);
  EXPECT_EQ(size->edit()->text(), "30");
}

}  // namespace
