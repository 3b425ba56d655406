#pragma once
// Where the editor's left column and the panels of its style tab come from. The panel library
// installs its builders once, when the template pages are registered; until then (and in tests that
// need no panels) the editor shows empty columns.
//
// Every panel edits the template's observables itself; the editor keeps no state for them. A built
// widget belongs to the editor from then on: the left column lives as long as the page, a style panel
// until the style tab shows something else (it is then deleted after the handler that caused the
// change has returned).

#include <QWidget>
#include <functional>

#include "entities/blocks.h"
#include "entities/template.h"

namespace EditorPanels {

struct Builders {
  // The left column (the components and background tabs).
  std::function<QWidget*(const TemplatePtr&)> left;
  // The style tab while no block is selected.
  std::function<QWidget*(const TemplatePtr&)> templateStyle;
  // The style tab for the first selected block, in list order.
  std::function<QWidget*(const BlockPtr&, const TemplatePtr&)> blockStyle;
};

// Replaces the builders (a missing one leaves an empty column).
void install(Builders builders);
const Builders& builders();

// What the editor mounts; each falls back to an empty widget.
QWidget* buildLeft(const TemplatePtr& t);
QWidget* buildTemplateStyle(const TemplatePtr& t);
QWidget* buildBlockStyle(const BlockPtr& b, const TemplatePtr& t);

}  // namespace EditorPanels
