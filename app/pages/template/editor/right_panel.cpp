/*
 * Keeps the style tab in step with the template's selection. Changes to the block list or to a
 * block's selected flag schedule one deferred refresh, which finds the first selected block and
 * swaps the panel if the target differs. The per-block subscriptions are rebuilt whenever the list
 * changes, so newly added blocks are heard too.
 */
#include "right_panel.h"

#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "editor_icons.h"
#include "editor_panels.h"
#include "layer_list.h"
#include "widgets/style.h"

namespace {
// With several blocks selected, the earliest in list order wins; null means that none is selected.
BlockPtr firstSelected(const Template& t) {
  for (const BlockPtr& b : t.blocks)
    if (b->selected()) return b;
  return nullptr;
}
}  // namespace

RightPanel::RightPanel(TemplatePtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  setObjectName("editorRight");
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#editorRight { background: white; border-radius: 15px; }"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(6, 8, 6, 8);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("editorRightTabs");
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setExpanding(true);
  tabs_->tabBar()->setAccessibleName(QStringLiteral("样式与图层"));
  style::followTheme(tabs_, [tabs = tabs_] {
    const QString primary = style::rgb(style::theme().colorScheme.primary).name();
    tabs->setStyleSheet(QStringLiteral("QTabWidget::pane { border: none; background: white; }"
                                       "QTabBar { background: white; }"
                                       "QTabBar::tab { font-size: 16px; font-weight: bold; padding: 8px 10px; color: #555;"
                                       " background: white; border: none; border-bottom: 1px solid #e0e0e0; }"
                                       "QTabBar::tab:selected { color: %1; border-bottom: 3px solid %1; }"
                                       "QTabBar::tab:focus { background: #f2f2f2; }")
                            .arg(primary));
  });
  styleHost_ = new QWidget;
  styleHost_->setObjectName("styleTab");
  styleLayout_ = new QVBoxLayout(styleHost_);
  styleLayout_->setContentsMargins(0, 8, 0, 0);
  layers_ = new LayerList(template_);
  // Must stay the first tab, because refresh() addresses it as index 0. Its text and icon are left
  // for refresh() to fill in.
  tabs_->addTab(styleHost_, QString());
  tabs_->addTab(layers_, style::icon(editor_icons::layers, 18, QColor(0x44, 0x44, 0x44)), QStringLiteral("图层"));
  l->addWidget(tabs_);

  subscriptions_.push_back(template_->blocks.changed.subscribe([this] {
    listenToSelection();
    scheduleRefresh();
  }));
  // Run directly and not through the timer, so that a panel already exists when the constructor
  // returns.
  listenToSelection();
  refresh();
}

BlockPtr RightPanel::styledBlock() const { return panelBlock_; }

void RightPanel::listenToSelection() {
  // Dropping the old subscriptions first keeps a block that stays in the list from being
  // subscribed twice.
  selectionSubscriptions_.clear();
  for (const BlockPtr& b : template_->blocks)
    selectionSubscriptions_.push_back(b->selected.changed.subscribe([this] { scheduleRefresh(); }));
}

// A selection change often comes in steps (every block cleared, then one set): the tab is
// re-evaluated once, after the handler that made them has returned.
void RightPanel::scheduleRefresh() {
  // Further requests fold into the one already queued. refresh() resets the flag at its start, so
  // a change made while it runs can queue another pass.
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] { refresh(); });
}

void RightPanel::refresh() {
  refreshPending_ = false;
  const BlockPtr selected = firstSelected(*template_);
  const QColor ink(0x44, 0x44, 0x44);
  tabs_->setTabText(0, selected ? QStringLiteral("样式") : QStringLiteral("画布"));
  tabs_->setTabIcon(0, style::icon(selected ? editor_icons::style : editor_icons::map, 18, ink));

  // The same target keeps its panel, and with it whatever is being typed there.
  if (panelBuilt_ && selected == panelBlock_) return;
  if (panel_) {
    styleLayout_->removeWidget(panel_);
    panel_->hide();
    // Deletion waits for the event loop, so the old panel is hidden at once to keep it from
    // showing beside its successor.
    panel_->deleteLater();
  }
  panelBlock_ = selected;
  // Tells "nothing built yet" from "built for the template". Both have a null panelBlock_, so
  // without the flag the first refresh with no selection would return without a panel.
  panelBuilt_ = true;
  panel_ = selected ? EditorPanels::buildBlockStyle(selected, template_) : EditorPanels::buildTemplateStyle(template_);
  styleLayout_->addWidget(panel_, 1);
  panel_->show();
}
