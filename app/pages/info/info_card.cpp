/*
 * Shows one record as a card and passes the user's actions on to its host. The constructor builds
 * the widgets and connections once; bind then fills them and can be called again with another
 * record. The handlers read info_ when they run, so they act on the record bound last and do
 * nothing when there is none. Ticks go to the host's page state, the other actions to the host
 * itself, and the card picks up the outcome at its next bind.
 */
#include "info_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "field_table.h"
#include "info_page_state.h"
#include "info_style.h"
#include "widgets/style.h"
#include "time/scheduler.h"
#include "utils/time_ago.h"
#include "widgets/accessible.h"

namespace info_pages {

// The host is kept as a plain pointer and used without a test, so it must be valid and outlive the
// card.
InfoCard::InfoCard(CardHost* host, QWidget* parent) : QFrame(parent), host_(host) {
  setObjectName(QStringLiteral("infoCard"));
  auto* l = new QVBoxLayout(this);
  // Inset so the field table stays inside the rounded corners.
  l->setContentsMargins(6, 6, 6, 4);
  l->setSpacing(0);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("cardFields"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The table takes the width of the view but keeps its fixed height, so long records scroll
  // vertically only.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setStyleSheet(QStringLiteral(
      "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
      "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
      "QScrollBar::handle:vertical { background: rgba(0,0,0,60); border-radius: 3px; min-height: 20px; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
  fields_ = new FieldTable;
  scroll_->setWidget(fields_);
  l->addWidget(scroll_, 1);

  auto* line = divider();
  auto* lineBox = new QHBoxLayout;
  lineBox->setContentsMargins(4, 4, 4, 0);
  lineBox->addWidget(line);
  l->addLayout(lineBox);

  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(4, 4, 0, 0);
  footer->setSpacing(0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("cardTitle"));
  // Lets the label shrink below the width of its text; otherwise a long title would set the card's
  // minimum width.
  title_->setMinimumWidth(10);
  time_ = new QLabel;
  time_->setObjectName(QStringLiteral("cardTime"));
  time_->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
  texts->addWidget(title_);
  texts->addWidget(time_);
  footer->addLayout(texts, 1);

  star_ = iconButton(icons::star, QStringLiteral("收藏"), "starButton", 22);
  connect(star_, &QToolButton::clicked, this, [this] {
    if (info_) host_->toggleStar(info_);
  });
  footer->addWidget(star_);
  footer->addSpacing(5);

  more_ = iconButton(icons::moreHoriz, QStringLiteral("更多操作"), "moreButton", 20);
  more_->setPopupMode(QToolButton::InstantPopup);
  more_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  menu_ = new QMenu(more_);
  menu_->setObjectName(QStringLiteral("cardMenu"));
  const QColor ink(0x44, 0x47, 0x4e);
  struct Entry {
    char16_t icon;
    const char* text;
    const char* name;
  };
  for (const Entry& e : {Entry{icons::edit, "编辑", "editAction"}, Entry{icons::folderOutlined, "移动", "moveAction"},
                         Entry{icons::checkBox, "选中", "selectAction"}, Entry{icons::deleteIcon, "删除", "deleteAction"}}) {
    QAction* a = menu_->addAction(style::icon(e.icon, 20, ink), QString::fromUtf8(e.text));
    a->setObjectName(QString::fromLatin1(e.name));
  }
  // The connections go by position, so the order of the entries above must match: 0 edits, 1
  // moves, 2 selects, 3 deletes.
  const QList<QAction*> actions = menu_->actions();
  connect(actions[0], &QAction::triggered, this, [this] {
    if (info_) host_->editInfo(info_);
  });
  connect(actions[1], &QAction::triggered, this, [this] {
    if (info_) host_->moveInfo(info_);
  });
  connect(actions[2], &QAction::triggered, this, [this] {
    if (info_) host_->pageState().setTicked(info_, true);
  });
  connect(actions[3], &QAction::triggered, this, [this] {
    if (info_) host_->removeInfo(info_);
  });
  more_->setMenu(menu_);
  footer->addWidget(more_);

  tick_ = new QCheckBox;
  tick_->setObjectName(QStringLiteral("tickBox"));
  tick_->setAccessibleName(QStringLiteral("选中信息"));
  tick_->setFocusPolicy(Qt::StrongFocus);
  // clicked comes from the user's action and not from setChecked, so filling the box in bind does
  // not tick the record again.
  connect(tick_, &QCheckBox::clicked, this, [this](bool checked) {
    if (info_) host_->pageState().setTicked(info_, checked);
  });
  footer->addWidget(tick_);
  l->addLayout(footer);
}

void InfoCard::bind(InfoPtr info) {
  info_ = std::move(info);
  // A null record makes the handlers inert; the widgets keep their last contents.
  if (!info_) return;
  QList<FieldTable::Field> fields;
  fields.reserve(info_->typeKeyValues.size());
  for (const TypeKeyValue& t : info_->typeKeyValues) fields.append({t.key->value(), t.type->value(), t.value->value()});
  fields_->setFields(std::move(fields));

  const QString title = info_->title();
  // Shortened for the card's width at this moment, so a resized card needs another bind. A width
  // of 300 leaves 220 for the title, and below 90 the floor of 10 applies.
  title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(10, width() - 80)));
  title_->setToolTip(title);
  // The age is worked out here and does not advance until the card is bound again.
  time_->setText(TimeAgo::format(info_->createTime, Scheduler::instance().nowMs()));

  const InfoPageState& state = host_->pageState();
  const bool picker = state.isPicker();
  // Counts ticks on the whole page: the first one swaps star and menu for the tick box on cards
  // that hold other records too, once they are bound again.
  const bool anyTicked = state.tickedCount() > 0;
  star_->setVisible(!picker && !anyTicked);
  const bool favorite = info_->isFavorite();
  star_->setIcon(style::icon(favorite ? icons::star : icons::starBorder, 22, favorite ? QColor(0xFF, 0x98, 0x00) : QColor(Qt::gray)));
  // Names what a click will do, not the present state.
  Accessible::nameByToolTip(star_, favorite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
  const bool showTick = picker || anyTicked;
  more_->setVisible(!showTick);
  tick_->setVisible(showTick);
  {
    // Setting the box from the record must not emit toggled as if the user had changed it.
    const QSignalBlocker quiet(tick_);
    tick_->setChecked(info_->selected());
  }
  // The background depends on the record's selection, which is read only in paintEvent.
  update();
}

QList<QWidget*> InfoCard::focusOrder() const {
  QList<QWidget*> out;
  for (QWidget* w : std::initializer_list<QWidget*>{star_, more_, tick_})
    if (!w->isHidden()) out << w;
  return out;
}

void InfoCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = Qt::white;
  if (info_ && info_->selected()) {
    fill = primaryContainer();
    fill.setAlphaF(0.5);
  }
  p.setPen(QPen(QColor(0xe3, 0xe3, 0xe3), 1));
  p.setBrush(fill);
  // The half-pixel inset centres the outline on whole pixels and keeps it inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace info_pages
