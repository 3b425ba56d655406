#pragma once
// The editor's right column, 240 wide: the style tab ("样式" while a block is selected, else "画布")
// with the first selected block's panel or the template's panel, and the layer tab "图层". A
// selection made anywhere replaces the style panel but never switches the tab.

#include <QTabWidget>
#include <QWidget>
#include <variant>
#include <vector>

#include "entities/template.h"
#include "reactive/signal.h"

class LayerList;
class QVBoxLayout;

class RightPanel : public QWidget {
 public:
  static constexpr int kWidth = 240;

  explicit RightPanel(TemplatePtr t, QWidget* parent = nullptr);

  QTabWidget* tabs() const { return tabs_; }
  LayerList* layers() const { return layers_; }
  // The panel the style tab shows now.
  QWidget* stylePanel() const { return panel_; }
  // The block whose panel shows, or null for the template's panel.
  BlockPtr styledBlock() const;

 private:
  void listenToSelection();
  void scheduleRefresh();
  void refresh();

  TemplatePtr template_;
  QTabWidget* tabs_;
  QWidget* styleHost_;
  QVBoxLayout* styleLayout_;
  LayerList* layers_;
  QWidget* panel_ = nullptr;
  // What the panel was built for: a block, or the template (null).
  BlockPtr panelBlock_;
  bool panelBuilt_ = false;
  bool refreshPending_ = false;
  std::vector<Subscription> subscriptions_;
  std::vector<Subscription> selectionSubscriptions_;
};
