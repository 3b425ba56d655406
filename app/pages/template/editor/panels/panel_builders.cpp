/*
 * Registers three factory lambdas with EditorPanels: the left column, the template style panel,
 * and buildStyle for a block's panel.
 */
#include "panel_builders.h"

#include "editor_panels.h"
#include "left_panel.h"
#include "style_panels.h"

void installTemplateEditorPanels() {
  EditorPanels::install(EditorPanels::Builders{
      [](const TemplatePtr& t) -> QWidget* { return new Left(t); },
      [](const TemplatePtr& t) -> QWidget* { return new TemplateStyleWidget(t); },
      [](const BlockPtr& b, const TemplatePtr& t) { return buildStyle(b, t); },
  });
}
