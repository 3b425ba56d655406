/*
 * Shows one task entry as a card that can be rebound to another entry while its widgets stay.
 * EntryCard::bind hands the entry on to the template area, the progress strip and the tick, and
 * each part redraws through subscriptions to the entry's own signals. Clicks on the swap button
 * and the tick only write to the entry, while the other buttons call the page's actions with the
 * entry bound at that moment. LogListWatch is shared with the strip by pointer and makes it look
 * its log up again. In the strip, resolveLog has to run before sync wherever the log may have
 * changed, because sync draws from the log found last.
 */
#include "entry_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "entities/ble_device.h"
#include "entities/template.h"
#include "reactive/registry.h"
#include "refresh_icons.h"
#include "refresh_rules.h"
#include "refresh_widgets.h"
#include "services/refresh_logs.h"
#include "template_item.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/empty_state.h"
#include "widgets/style.h"

namespace {

const QColor kIconGrey(0x44, 0x47, 0x4e);
constexpr int kStripHeight = 40;

// The button is 12 pixels larger than its icon, so a 20-pixel icon gives a 32-pixel button and the
// 18-pixel swap icon a 30-pixel one.
QToolButton* iconButton(char16_t glyph, const QString& tip, const char* objectName, int size = 20) {
  auto* b = new QToolButton;
  b->setObjectName(objectName);
  Accessible::nameByToolTip(b, tip);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setIcon(style::icon(glyph, size, kIconGrey));
  b->setIconSize(QSize(size, size));
  b->setFixedSize(size + 12, size + 12);
  // The focus ring takes the theme's primary colour, so the sheet is built in a callback and not
  // once for good.
  style::followTheme(b, [b] {
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: transparent; }"
                                    "QToolButton:hover { background: rgba(0,0,0,0.08); }"
                                    "QToolButton:focus { border: 2px solid %1; }")
                         .arg(style::rgb(style::theme().colorScheme.primary).name()));
  });
  return b;
}

// The attempt's bar: a grey rounded track and the value in the status's colour.
class ProgressBar : public QWidget {
 public:
  // The strip is held as a plain pointer: the bar sits inside the strip's own widget tree and is
  // destroyed with it.
  explicit ProgressBar(const ProgressStrip* strip, QWidget* parent) : QWidget(parent), strip_(strip) {
    setFixedHeight(10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(rect());
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRoundedRect(track, 5, 5);
    // The value is read from the strip at each paint, so the bar keeps no copy that could grow
    // stale. At 0 only the grey track is drawn; at 0.25 a 200-pixel track gets 50 coloured pixels.
    const double v = strip_->barValue();
    if (v <= 0) return;
    p.setBrush(strip_->barColour());
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * v, track.height()), 5, 5);
  }

 private:
  const ProgressStrip* strip_;
};

}  // namespace

// ------------------------------------------------------------------------------------- log watch

LogListWatch::LogListWatch() {
  // Without a refresh engine in the registry there is nothing to listen to and `changed` does not
  // fire; cards still work.
  auto* engine = Registry::instance().tryFind<RefreshLogsService>();
  if (!engine) return;
  list_ = engine->refreshLogs.listen([this] {
    // The zero-delay timer gathers a burst: when a batch inserts five logs in a row, the first
    // starts the timer, the other four find it active, and `changed` fires once.
    if (!turn_.isActive()) turn_.start(0, [this] { changed.fire(); });
  });
}

// ------------------------------------------------------------------------------------------ strip

ProgressStrip::ProgressStrip(LogListWatch* logs, QWidget* parent) : QWidget(parent), logs_(logs) {
  setObjectName("progressStrip");
  setFixedHeight(kStripHeight);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(8, 0, 4, 0);
  l->setSpacing(6);
  // The pages must be added in the order of the Face enum (device 0, noLog 1, progress 2), because
  // sync turns the face straight into the page index.
  stack_ = new QStackedWidget;
  l->addWidget(stack_, 1);

  auto* device = new QWidget;
  auto* dl = new QVBoxLayout(device);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->setSpacing(0);
  name_ = new QLabel;
  name_->setObjectName("deviceName");
  name_->setStyleSheet("font-size: 14px; color: #1d1b20;");
  id_ = new QLabel;
  id_->setObjectName("deviceId");
  id_->setStyleSheet("font-size: 12px; color: #9e9e9e;");
  dl->addWidget(name_);
  dl->addWidget(id_);
  stack_->addWidget(device);

  noLog_ = new QLabel(QStringLiteral("无刷新记录"));
  noLog_->setObjectName("noLog");
  noLog_->setStyleSheet("font-size: 13px; color: #757575;");
  stack_->addWidget(noLog_);

  auto* progress = new QWidget;
  auto* pl = new QVBoxLayout(progress);
  pl->setContentsMargins(0, 4, 0, 2);
  pl->setSpacing(3);
  auto* barRow = new QHBoxLayout;
  barRow->setSpacing(6);
  bar_ = new ProgressBar(this, progress);
  percent_ = new QLabel;
  percent_->setObjectName("percent");
  percent_->setStyleSheet("font-size: 12px; color: #1d1b20;");
  // The percentage keeps its natural width, and the bar takes 70 of 71 parts of the room left
  // over.
  barRow->addWidget(bar_, 70);
  barRow->addWidget(percent_, 0);
  barRow->addStretch(1);
  status_ = new QLabel;
  status_->setObjectName("statusLine");
  // Black, as most states are: a new attempt's first state restyles nothing.
  statusColour_ = QColor(Qt::black);
  status_->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(statusColour_.name()));
  pl->addLayout(barRow);
  pl->addWidget(status_);
  stack_->addWidget(progress);

  swap_ = iconButton(refresh_icons::swap, QStringLiteral("显示刷新进度"), "swapButton", 18);
  l->addWidget(swap_);
  // The click only flips the entry's flag; the listener set in bind then picks the page, so a flag
  // changed elsewhere takes the same path.
  connect(swap_, &QToolButton::clicked, this, [this] {
    if (entry_) entry_->showProgress.set(!entry_->showProgress.value());
  });
  if (logs_) logs_->changed.connect(this, [this] {
    resolveLog();
    sync();
  });
}

// The flag's subscription is renewed only for a different entry. The device's is renewed on every
// call, because the same entry may by then hold another device object.
void ProgressStrip::bind(const RefreshContentPtr& entry) {
  if (entry != entry_) {
    entry_ = entry;
    flag_ = entry_ ? entry_->showProgress.listen([this] {
      resolveLog();  // a new batch sets the flag: its log may be a new one
      sync();
    })
                   : Subscription();
  }
  device_ = entry_ && entry_->bleDevice ? entry_->bleDevice->listen([this] { sync(); }) : Subscription();
  resolveLog();
  sync();
}

// Finds the entry's current log and listens to it. A lookup that throws is logged and counts as no
// log, so the strip falls back to its other faces.
void ProgressStrip::resolveLog() {
  RefreshLogPtr found;
  try {
    if (entry_) found = entry_->refreshLog();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("refresh log lookup error: "), e);
  }
  // The same log keeps its subscription; only a different one, or none, replaces it.
  if (found == log_) return;
  log_ = found;
  logSub_ = log_ ? log_->listen([this] { sync(); }) : Subscription();
}

// Progress outside 0 to 1 is clamped, so 1.3 fills the bar exactly and cannot draw past the track;
// without a log the bar is empty.
double ProgressStrip::barValue() const { return log_ ? std::clamp(log_->value().progress, 0.0, 1.0) : 0.0; }

QColor ProgressStrip::barColour() const {
  return log_ ? QColor::fromRgba(log_->value().status.progressColor()) : QColor(0x21, 0x96, 0xF3);
}

// Redraws the strip from the entry, its device and the log already found; it looks up no log
// itself. It runs for each change of the log, so costly steps are skipped when their value is
// unchanged.
void ProgressStrip::sync() {
  if (!entry_) return;
  const BleDevice& d = entry_->bleDevice->value();
  const QFontMetrics fm(name_->font());
  // A strip not yet laid out may be very narrow, so the name is elided to at least 40 pixels. The
  // tooltip carries the full name.
  const int room = std::max(40, stack_->width());
  name_->setText(fm.elidedText(d.myName(), Qt::ElideRight, room));
  name_->setToolTip(d.myName());
  id_->setText(d.deviceId());
  const bool progress = entry_->showProgress.value();
  // The entry's flag decides first: when it is off the device shows even if a log exists. When it
  // is on, the log's presence picks between the bar and the "no log" text.
  face_ = !progress ? Face::device : log_ ? Face::progress : Face::noLog;
  stack_->setCurrentIndex(int(face_));
  const QString tip = progress ? QStringLiteral("显示设备信息") : QStringLiteral("显示刷新进度");
  if (swap_->toolTip() != tip) Accessible::nameByToolTip(swap_, tip);
  if (face_ == Face::progress) {
    const RefreshLog& l = log_->value();
    percent_->setText(RefreshRules::percentText(l.progress));
    status_->setText(RefreshRules::statusLine(l));
    // A style sheet is re-polished whenever it is set: only when the colour changes, not per packet.
    const QColor colour = QColor::fromRgba(l.status.textTipColor());
    if (colour != statusColour_) {
      statusColour_ = colour;
      status_->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colour.name()));
    }
    // The bar has no signal of its own and reads its value when painting, so it has to be told to
    // repaint.
    bar_->update();
  }
}

// ------------------------------------------------------------------------------------------- card

EntryCard::EntryCard(LogListWatch* logs, EntryCardActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName("entryCard");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(8, 8, 8, 4);
  l->setSpacing(4);
  // This stack holds the empty page for good and, once syncTemplate has made one, a single
  // template tile.
  top_ = new QStackedWidget;
  top_->setObjectName("templateArea");
  // Light grey behind the design, so a white template shows its edges on the white card.
  top_->setStyleSheet("#templateArea { background: #f2f2f4; border-radius: 8px; }");
  empty_ = new QWidget;
  auto* el = new QVBoxLayout(empty_);
  el->addStretch(1);
  auto* picture = new QLabel;
  picture->setPixmap(svgPixmap(QStringLiteral("assets/svg/empty_template_grey.svg"), 70));
  picture->setAlignment(Qt::AlignCenter);
  el->addWidget(picture);
  auto* none = new QLabel(QStringLiteral("未选择模板请选择"));
  none->setAlignment(Qt::AlignCenter);
  none->setStyleSheet("font-size: 12px; color: #9e9e9e;");
  el->addWidget(none);
  chooseEmpty_ = refresh_widgets::textButton(QStringLiteral("选择模板"), icons::add, "chooseTemplateButton");
  connect(chooseEmpty_, &QPushButton::clicked, this, [this] {
    // The entry is read at the click, since the card may have been rebound after this connection
    // was made. An action may be left unset, and calling an empty std::function would throw.
    if (entry_ && actions_.selectTemplate) actions_.selectTemplate(entry_);
  });
  el->addWidget(chooseEmpty_, 0, Qt::AlignHCenter);
  el->addStretch(1);
  top_->addWidget(empty_);
  l->addWidget(top_, 1);

  strip_ = new ProgressStrip(logs);
  l->addWidget(strip_);

  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addStretch(1);
  template_ = iconButton(icons::colorLens, QStringLiteral("选择模板"), "selectTemplateButton");
  info_ = iconButton(refresh_icons::person, QStringLiteral("选择信息"), "selectInfoButton");
  edit_ = iconButton(icons::edit, QStringLiteral("编辑模板信息"), "editButton");
  tick_ = new QCheckBox;
  tick_->setObjectName("entryTick");
  tick_->setCursor(Qt::PointingHandCursor);
  tick_->setFocusPolicy(Qt::StrongFocus);
  for (QWidget* w : {static_cast<QWidget*>(template_), static_cast<QWidget*>(info_), static_cast<QWidget*>(edit_),
                     static_cast<QWidget*>(tick_)})
    row->addWidget(w);
  l->addLayout(row);
  connect(template_, &QToolButton::clicked, this, [this] {
    if (entry_ && actions_.selectTemplate) actions_.selectTemplate(entry_);
  });
  connect(info_, &QToolButton::clicked, this, [this] {
    if (entry_ && actions_.selectInfo) actions_.selectInfo(entry_);
  });
  connect(edit_, &QToolButton::clicked, this, [this] {
    if (entry_ && actions_.edit) actions_.edit(entry_);
  });
  // Writes the user's tick into the entry; the listener set in bind then runs syncTick, which
  // finds the box already right and only repaints the card.
  connect(tick_, &QCheckBox::toggled, this, [this](bool on) {
    if (entry_) entry_->checked.set(on);
  });
}

// Safe to call again with the same entry: the tick's subscription stays, while the template and
// the strip are still checked, as the entry may have got a new template or device.
void EntryCard::bind(const RefreshContentPtr& entry) {
  if (entry != entry_) {
    entry_ = entry;
    checked_ = entry_ ? entry_->checked.listen([this] { syncTick(); }) : Subscription();
  }
  syncTemplate();
  strip_->bind(entry_);
  syncTick();
  if (entry_) {
    const QString name = entry_->bleDevice->value().myName();
    // The buttons read the same on each card, so the device's name is added as their description
    // to tell the cards apart for a screen reader.
    for (QWidget* w : {static_cast<QWidget*>(template_), static_cast<QWidget*>(info_), static_cast<QWidget*>(edit_),
                       static_cast<QWidget*>(chooseEmpty_), static_cast<QWidget*>(strip_->swapButton())})
      w->setAccessibleDescription(name);
    tick_->setAccessibleName(QStringLiteral("选中 ") + name);
  }
}

// Brings the tile in line with the entry. No template removes the tile and shows the empty page,
// the same entry keeps its tile, and another entry gets a new one, because a tile is built for one
// entry.
void EntryCard::syncTemplate() {
  const TemplatePtr t = entry_ ? entry_->template_ : nullptr;
  if (!t) {
    if (item_) {
      top_->removeWidget(item_);
      delete item_;
      // The pointer must be cleared here: later calls and focusOrder test it to learn whether a
      // tile exists.
      item_ = nullptr;
    }
    shownTemplate_.reset();
    top_->setCurrentWidget(empty_);
    return;
  }
  // Templates are compared by pointer, so the tile is told of a change only when the entry holds
  // another template object.
  if (item_ && item_->content() == entry_) {
    // The same entry: a replaced template or device is drawn anew.
    if (shownTemplate_ != t) item_->contentChanged();
  } else {
    if (item_) {
      top_->removeWidget(item_);
      delete item_;
    }
    item_ = new TemplateItem(entry_);
    top_->addWidget(item_);
  }
  shownTemplate_ = t;
  top_->setCurrentWidget(item_);
}

void EntryCard::syncTick() {
  const bool on = entry_ && entry_->checked.value();
  if (tick_->isChecked() != on) {
    // Without the blocker, setChecked would emit toggled and write the value back into the entry
    // that is only being shown.
    const QSignalBlocker quiet(tick_);
    tick_->setChecked(on);
  }
  // Repaints even if the box was already right, because the card's tint also depends on the tick.
  update();
}

// The first control depends on the page shown: the tile's preview button or the empty page's
// choose button. The rest is fixed, so the list has to be asked for again after the template
// appears or goes.
QList<QWidget*> EntryCard::focusOrder() const {
  QList<QWidget*> out;
  if (item_ && top_->currentWidget() == item_) out << static_cast<QWidget*>(item_->previewButton());
  if (top_->currentWidget() == empty_) out << chooseEmpty_;
  out << strip_->swapButton() << template_ << info_ << edit_ << tick_;
  return out;
}

void EntryCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp and
  // inside the widget.
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QColor(0xE6, 0xE6, 0xE6));
  p.setBrush(Qt::white);
  p.drawRoundedRect(card, 12, 12);
  // The tint is half transparent and goes over the white card, so it has to be painted second.
  if (entry_ && entry_->checked.value()) {
    p.setPen(Qt::NoPen);
    p.setBrush(style::withOpacity(style::theme().colorScheme.secondaryContainer, 0.5));
    p.drawRoundedRect(card, 12, 12);
  }
}
