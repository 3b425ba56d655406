#include <QTabWidget>
#include <QToolButton>

#include "accessibility_check.h"
#include "editor_panels.h"
#include "field_controls.h"
#include "left_panel.h"
#include "panel_builders.h"
#include "panel_fixture.h"
#include "right_panel.h"
#include "style_panels.h"
#include "template_edit_page.h"

namespace {

class EditorMount : public PanelFixture {
 protected:
  void TearDown() override {
    EditorPanels::install({});
    PanelFixture::TearDown();
  }
};

// In the editor the style tab follows the selection: the template's panel, then the block's, and back.
TEST_F(EditorMount, StyleTabFollowsTheSelection) {
  installTemplateEditorPanels();
  TemplatePtr t = templates->systemTemplates.first()->copy();
  auto* page = show(new TemplateEditPage(t, {}));
  ASSERT_NE(dynamic_cast<Left*>(page->left()), nullptr);
  auto stylePanel = [&] {
    advance(1);
    return page->right()->stylePanel();
  };
  EXPECT_NE(dynamic_cast<TemplateStyleWidget*>(stylePanel()), nullptr);

  // An adder of the left panel selects its new block: its panel shows.
  static_cast<Left*>(page->left())->module()->adder("二维码")->click();
  EXPECT_NE(dynamic_cast<QrCodeStyleWidget*>(stylePanel()), nullptr);
  for (const BlockPtr& b : t->blocks) b->selected.set(false);
  EXPECT_NE(dynamic_cast<TemplateStyleWidget*>(stylePanel()), nullptr);
  for (const BlockPtr& b : t->blocks) {
    if (b->type() != BlockType::text) continue;
    b->selected.set(true);
    break;
  }
  EXPECT_NE(dynamic_cast<TextStyleWidget*>(stylePanel()), nullptr);
  EXPECT_TRUE(a11y::namelessControls(page).isEmpty()) << a11y::report(page);

  // The save's check shows the message in the panel of the failing block.
  auto added = t->blocks.at(t->blocks.size() - 1);
  page->save();
  advance(1);
  auto* panel = dynamic_cast<QrCodeStyleWidget*>(stylePanel());
  ASSERT_NE(panel, nullptr);
  auto* form = child<KeyValueTextField>(panel);
  runUntil([&] { return !form->errorText().isEmpty(); }, 5000);
  EXPECT_EQ(form->errorText(), "请输入名称");
  EXPECT_TRUE(added->selected());
}

}  // namespace
