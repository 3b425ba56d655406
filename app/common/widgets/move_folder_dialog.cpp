/*
 * Lets the user pick a destination folder and runs the caller's move on it. The constructor loads
 * the folders once and builds a row for each; a row decides nothing itself but calls clickRow or
 * clickRadio, which change chosen_, and sync then copies that choice into the rows' checked
 * states. The confirm button leads to confirm, which passes the chosen folder's id, or nullopt, to
 * the move, waits for it and accepts the dialog. With no folders stored, a hint takes the place of
 * the rows and confirming just closes.
 */
#include "widgets/move_folder_dialog.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "time/scheduler.h"
#include "utils/log.h"
#include "utils/time_ago.h"
#include "widgets/accessible.h"
#include "widgets/empty_state.h"
#include "widgets/folder_column.h"
#include "widgets/style.h"

namespace {

constexpr int kRowHeight = 56;
constexpr int kRadio = 18;

// One folder: icon, name and age, and a radio at the end. The row is one control for the keyboard:
// Space on the chosen row clears the choice, as a click on its radio does.
class ChoiceRow : public QAbstractButton {
 public:
  ChoiceRow(const Folder& f, std::function<void()> onRow, std::function<void()> onRadio)
      : folder_(f), onRow_(std::move(onRow)), onRadio_(std::move(onRadio)) {
    setObjectName(QStringLiteral("moveRow_") + f.id);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(f.name);
    setAccessibleName(f.name);
    setFixedHeight(kRowHeight);
  }
  QSize sizeHint() const override { return {280, kRowHeight}; }
  // Painting and hit testing share this rectangle. In a row 298 wide and 56 high it starts at x
  // 268 and y 19.
  QRect radioRect() const { return QRect(width() - 12 - kRadio, (height() - kRadio) / 2, kRadio, kRadio); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = style::rgb(style::theme().colorScheme.primary);
    if (isChecked()) p.fillRect(rect(), QColor(0x9E, 0x9E, 0x9E, 128));
    else if (underMouse()) p.fillRect(rect(), QColor(0, 0, 0, 10));
    if (hasFocus()) {
      p.setPen(QPen(primary, 1));
      // The half-pixel inset centres the 1 px pen on whole pixels, so the antialiased frame stays
      // sharp and inside the row.
      p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.drawPixmap(12, (height() - 24) / 2,
                 style::iconPixmap(isChecked() ? icons::folder : icons::folderOutlined, 24,
                                   isChecked() ? primary : QColor(0x44, 0x47, 0x4e)));
    // 48 is the 12 px margin, the 24 px icon and a 12 px gap; the width ends the text 8 px before
    // the radio.
    const QRect text(48, 8, radioRect().left() - 56, height() - 16);
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(isChecked() ? primary : QColor(Qt::black));
    p.drawText(QRect(text.left(), text.top(), text.width(), 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(folder_.name, Qt::ElideRight, text.width()));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0x75, 0x75, 0x75));
    p.drawText(QRect(text.left(), text.top() + 22, text.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
               TimeAgo::format(folder_.createTime, Scheduler::instance().nowMs()));
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = radioRect();
    // Replaces the state that initFrom took from the row, so the row's focus and hover don't show
    // on the radio.
    o.state = QStyle::State_Enabled | (isChecked() ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &o, &p, this);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
      // The margin of 6 makes the 18 px radio a 30 px target.
      const bool radio = radioRect().adjusted(-6, -6, 6, 6).contains(e->position().toPoint());
      // This path skips the base handler, which would toggle the checkable button by itself, so
      // the pressed look has to be undone here.
      setDown(false);
      (radio ? onRadio_ : onRow_)();
      return;
    }
    QAbstractButton::mouseReleaseEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
      onRadio_();
      return;
    }
    QAbstractButton::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    // The press has already acted; the base class would treat the release of Space as a click.
    if (e->key() == Qt::Key_Space) return;
    QAbstractButton::keyReleaseEvent(e);
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

 private:
  Folder folder_;
  std::function<void()> onRow_, onRadio_;
};

QFrame* divider() {
  auto* d = new QFrame;
  d->setFrameShape(QFrame::HLine);
  d->setStyleSheet("color: #e0e0e0;");
  return d;
}

}  // namespace

MoveFolderDialog::MoveFolderDialog(FolderType type, std::optional<QString> firstItemFolder, const QString& allTitle,
                                   Move move, QWidget* parent)
    : QDialog(parent), move_(std::move(move)) {
  folders_ = FolderColumn::storedFolders(type);
  if (!folders_.isEmpty()) {
    // The first folder is the fallback: with folders A, B, C, an item in C gives 2, while no
    // folder or an unknown id leaves 0.
    chosen_ = 0;
    for (int i = 0; i < folders_.size(); ++i)
      if (firstItemFolder && folders_[i].id == *firstItemFolder) chosen_ = i;
  }

  QVBoxLayout* l = style::headedDialog(this, "moveFolderDialog", QStringLiteral("移动文件夹"), {24, 16, 24, 16}, 12);

  auto* box = new QFrame;
  box->setObjectName("moveBox");
  box->setStyleSheet("#moveBox { border: 1px solid #e0e0e0; border-radius: 4px; }");
  box->setFixedWidth(300);
  box->setMinimumHeight(200);
  box->setMaximumHeight(400);
  auto* bl = new QVBoxLayout(box);
  bl->setContentsMargins(1, 8, 1, 1);
  bl->setSpacing(0);
  if (folders_.isEmpty()) {
    auto* hint = new QWidget;
    auto* hl = new QHBoxLayout(hint);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(2);
    auto grey = [](const QString& t) {
      auto* g = new QLabel(t);
      g->setStyleSheet("color: #9e9e9e; font-size: 13px;");
      return g;
    };
    hl->addWidget(grey(QStringLiteral("点击") + allTitle));
    auto* add = new QLabel;
    add->setPixmap(style::iconPixmap(icons::add, 16, QColor(0x9e, 0x9e, 0x9e)));
    hl->addWidget(add);
    hl->addWidget(grey(QStringLiteral("按钮创建文件夹")));
    bl->addWidget(new EmptyState(QStringLiteral("assets/svg/empty_folder.svg"), 160, QStringLiteral("暂无文件夹"), hint));
  } else {
    auto* prompt = new QLabel(QStringLiteral("请选择文件夹"));
    prompt->setContentsMargins(12, 0, 12, 8);
    bl->addWidget(prompt);
    bl->addWidget(divider());
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    Accessible::nameScrollBars(scroll, QStringLiteral("文件夹列表"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    for (int i = 0; i < folders_.size(); ++i) {
      if (i > 0) ll->addWidget(divider());
      // The captured index serves both folders_ and rows_, which are filled here in the same order
      // and not changed afterwards.
      auto* row = new ChoiceRow(folders_[i], [this, i] { clickRow(i); }, [this, i] { clickRadio(i); });
      ll->addWidget(row);
      rows_ << row;
    }
    ll->addStretch(1);
    scroll->setWidget(list);
    bl->addWidget(scroll, 1);
  }
  l->addWidget(box);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  confirm_ = style::addDialogButtons(this, buttons, QStringLiteral("确定")).primary;
  l->addLayout(buttons);
  connect(confirm_, &QPushButton::clicked, this, [this] { confirmFromButton(); });
  sync();
}

void MoveFolderDialog::clickRow(int i) {
  // Keeps chosen_ either empty or a valid index, which confirm relies on when it reads folders_.
  if (i < 0 || i >= folders_.size()) return;
  chosen_ = i;
  sync();
}

void MoveFolderDialog::clickRadio(int i) {
  if (i < 0 || i >= folders_.size()) return;
  // With row 2 chosen, its radio clears the choice and the radio of row 1 moves it there.
  if (chosen_ == i) chosen_.reset();
  else chosen_ = i;
  sync();
}

void MoveFolderDialog::sync() {
  // An empty chosen_ equals no index, so every row is unchecked.
  for (int i = 0; i < rows_.size(); ++i) rows_[i]->setChecked(chosen_ == i);
}

QCoro::Task<> MoveFolderDialog::confirmFromButton() { co_await confirm(); }

QCoro::Task<> MoveFolderDialog::confirm() {
  // confirm is public, so the disabled button alone would not stop a second move during the wait.
  if (busy_) co_return;
  // The dialog can be closed and deleted while the move is running; this pointer then turns null.
  QPointer<MoveFolderDialog> self(this);
  if (!folders_.isEmpty() && move_) {
    busy_ = true;
    confirm_->setEnabled(false);
    // The id is copied into the coroutine before the wait, so the move does not depend on the
    // dialog's members.
    const std::optional<QString> target = chosen_ ? std::optional<QString>(folders_[*chosen_].id) : std::nullopt;
    try {
      co_await move_(target);
    } catch (const std::exception& e) {
      // A failed move is logged and goes on to close the dialog like a finished one.
      log::error(QStringLiteral("move to folder error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      log::error(QStringLiteral("move to folder error"));
    }
    // No member may be touched after the wait until this check has passed.
    if (!self) co_return;
    busy_ = false;
    confirm_->setEnabled(true);
  }
  accept();
}
