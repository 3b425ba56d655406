#pragma once
// The select-all line over a grid of tickable items: a three-state box and "全选，共N<unit>，已选中M个".
// Shared by the template list and the record grid, which differ only in the rules below.

#include <QString>
#include <QWidget>
#include <functional>

#include "reactive/signal.h"

class QCheckBox;
class QLabel;

// What a click on the mixed box does: the template list ticks every listed item, the record grid
// unticks them. A click on the empty box always ticks all, on the full box always unticks all.
enum class MixedClick { tickAll, untickAll };

// Whose ticks hide the cards' stars (and turn their menus into tick boxes): the ticks among the
// listed items (templates) or among all items, listed or not (records).
enum class TickScope { listed, all };

struct SelectionRules {
  MixedClick mixedClick;
  TickScope starsHiddenBy;
};
inline constexpr SelectionRules kTemplateSelection{MixedClick::tickAll, TickScope::listed};
inline constexpr SelectionRules kRecordSelection{MixedClick::untickAll, TickScope::all};

namespace selection {
// Empty when nothing listed is ticked, full when all are, mixed otherwise.
Qt::CheckState boxState(int listed, int ticked);
// Whether a click on the box ticks every listed item (true) or unticks them (false).
bool clickTicks(int listed, int ticked, MixedClick rule);
// Whether the cards show their stars.
bool starsShown(int tickedListed, int tickedAll, TickScope scope);
}  // namespace selection

class SelectAllHeader : public QWidget {
 public:
  // `unit` follows the count: "个模板", "个信息".
  SelectAllHeader(QString unit, MixedClick rule, QWidget* parent = nullptr);

  // The line's text from the counts, in place of "全选，共N<unit>，已选中M个" (the task page counts
  // the whole task and words it its own way).
  using Caption = std::function<QString(int listed, int ticked)>;
  void setCaption(Caption caption);
  // Without the box only the text shows (the template picker).
  void setBoxShown(bool shown);
  void setCounts(int listed, int ticked);

  QString text() const;
  Qt::CheckState boxState() const;
  QCheckBox* box() const { return box_; }

  // A click asks the page to tick (true) or untick (false) every listed item; the page then sets
  // the new counts.
  Signal<bool> toggleRequested;

 private:
  QString unit_;
  MixedClick rule_;
  int listed_ = 0;
  int ticked_ = 0;
  Caption caption_;
  QCheckBox* box_;
  QLabel* label_;
};
