#pragma once

#include <QFrame>

#include "entities/info.h"

class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

namespace info_pages {

class FieldTable;
class InfoPageState;

// What a card asks of its page.
class CardHost {
 public:
  virtual ~CardHost() = default;
  virtual InfoPageState& pageState() = 0;
  virtual void editInfo(const InfoPtr& info) = 0;
  virtual void moveInfo(const InfoPtr& info) = 0;
  virtual void removeInfo(const InfoPtr& info) = 0;
  virtual void toggleStar(const InfoPtr& info) = 0;
};

// One record of the grid: its fields, its title and age, the star and, by mode, the "更多操作"
// menu or a tick box. The grid binds one card to whichever record is in its cell.
class InfoCard : public QFrame {
 public:
  explicit InfoCard(CardHost* host, QWidget* parent = nullptr);

  void bind(InfoPtr info);
  const InfoPtr& info() const { return info_; }

  FieldTable* fields() const { return fields_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* timeLabel() const { return time_; }
  QToolButton* star() const { return star_; }
  QToolButton* menuButton() const { return more_; }
  QMenu* menu() const { return menu_; }
  QCheckBox* tick() const { return tick_; }
  // The controls the keyboard reaches on this card, in order: the star and the menu, or the tick box.
  QList<QWidget*> focusOrder() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CardHost* host_;
  InfoPtr info_;
  QScrollArea* scroll_;
  FieldTable* fields_;
  QLabel* title_;
  QLabel* time_;
  QToolButton* star_;
  QToolButton* more_;
  QMenu* menu_;
  QCheckBox* tick_;
};

}  // namespace info_pages
