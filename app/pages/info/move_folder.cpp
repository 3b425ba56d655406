#include "move_folder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "empty_info.h"
#include "info_actions.h"
#include "info_page_state.h"
#include "time/scheduler.h"
#include "utils/time_ago.h"

namespace info_pages {

namespace {

class Tile : public QFrame {
 public:
  explicit Tile(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("folderTile"));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QCoro::Task<bool> moveAndClose(QPointer<MoveFolder> dialog, std::shared_ptr<InfoPageState> state, QList<InfoPtr> records,
                               std::optional<QString> folderId, bool any) {
  bool moved = false;
  if (any) moved = co_await moveInfos(state, records, folderId);
  if (dialog) dialog->accept();
  co_return moved;
}

}  // namespace

MoveFolder::MoveFolder(std::shared_ptr<InfoPageState> state, QList<InfoPtr> records, QWidget* parent)
    : InfoDialog("moveFolderDialog", QStringLiteral("移动文件夹"), parent),
      state_(std::move(state)),
      records_(std::move(records)),
      folders_(FolderColumn::storedFolders(FolderType::info)) {
  const std::optional<QString> current = records_.isEmpty() ? std::nullopt : records_.first()->folderId();
  for (int i = 0; i < folders_.size(); ++i)
    if (current && folders_[i].id == *current) chosen_ = i;
  if (!chosen_ && !folders_.isEmpty()) chosen_ = 0;

  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("folderBoxFrame"));
  box->setStyleSheet(QStringLiteral("#folderBoxFrame { border: 1px solid #e0e0e0; }"));
  box->setFixedWidth(300);
  box->setMinimumHeight(200);
  box->setMaximumHeight(400);
  auto* bl = new QVBoxLayout(box);
  bl->setContentsMargins(0, 8, 0, 0);
  bl->setSpacing(0);
  auto* heading = new QLabel(QStringLiteral("请选择文件夹"));
  heading->setContentsMargins(12, 0, 12, 8);
  bl->addWidget(heading);
  bl->addWidget(divider());

  if (folders_.isEmpty()) {
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyFolders"));
    auto* el = new QVBoxLayout(empty);
    el->addWidget(new SvgPicture(QStringLiteral("assets/svg/empty_folder.svg"), 160), 0, Qt::AlignHCenter);
    el->addSpacing(10);
    el->addWidget(new QLabel(QStringLiteral("暂无文件夹")), 0, Qt::AlignHCenter);
    el->addSpacing(10);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(2);
    auto grey = [](const QString& t) {
      auto* l = new QLabel(t);
      l->setStyleSheet(QStringLiteral("color: grey;"));
      return l;
    };
    auto* plus = new QLabel;
    plus->setPixmap(style::iconPixmap(icons::add, 16, Qt::gray));
    hint->addStretch(1);
    hint->addWidget(grey(QStringLiteral("点击全部信息")));
    hint->addWidget(plus);
    hint->addWidget(grey(QStringLiteral("按钮创建文件夹")));
    hint->addStretch(1);
    el->addLayout(hint);
    bl->addWidget(empty);
  } else {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    const qint64 now = Scheduler::instance().nowMs();
    for (int i = 0; i < folders_.size(); ++i) {
      if (i) ll->addWidget(divider());
      auto* tile = new Tile([this, i] { tapFolder(i); });
      auto* tl = new QHBoxLayout(tile);
      tl->setContentsMargins(12, 6, 8, 6);
      auto* icon = new QLabel;
      icon->setObjectName(QStringLiteral("folderIcon"));
      tl->addWidget(icon);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(0);
      auto* name = new QLabel(folders_[i].name);
      name->setObjectName(QStringLiteral("folderName"));
      auto* time = new QLabel(TimeAgo::format(folders_[i].createTime, now));
      time->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
      texts->addWidget(name);
      texts->addWidget(time);
      tl->addLayout(texts, 1);
      auto* radio = new QRadioButton;
      radio->setObjectName(QStringLiteral("folderRadio"));
      radio->setAccessibleName(folders_[i].name);
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this, i] { tapFolder(i); });
      tl->addWidget(radio);
      ll->addWidget(tile);
      tiles_.append(tile);
      radios_.append(radio);
    }
    ll->addStretch(1);
    scroll->setWidget(list);
    bl->addWidget(scroll, 1);
  }
  body()->addWidget(box, 0, Qt::AlignHCenter);

  auto* close = style::dialogButton(QStringLiteral("关闭"), false);
  close->setObjectName(QStringLiteral("closeButton"));
  auto* ok = style::dialogButton(QStringLiteral("确定"), true);
  ok->setObjectName(QStringLiteral("confirmButton"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  buttons()->addWidget(close);
  buttons()->addWidget(ok);
  showChoice();
}

void MoveFolder::tapFolder(int index) {
  if (index < 0 || index >= folders_.size()) return;
  if (chosen_ == index) chosen_.reset();
  else chosen_ = index;
  showChoice();
}

void MoveFolder::showChoice() {
  const QColor p = primary();
  for (int i = 0; i < tiles_.size(); ++i) {
    const bool on = chosen_ == i;
    radios_[i]->setChecked(on);
    tiles_[i]->setStyleSheet(on ? QStringLiteral("#folderTile { background: rgba(158,158,158,0.5); }") : QString());
    if (auto* name = tiles_[i]->findChild<QLabel*>(QStringLiteral("folderName")))
      name->setStyleSheet(on ? QStringLiteral("color: %1;").arg(p.name()) : QString());
    if (auto* icon = tiles_[i]->findChild<QLabel*>(QStringLiteral("folderIcon")))
      icon->setPixmap(style::iconPixmap(on ? icons::folder : icons::folderOutlined, 24, on ? p : kIconInk));
  }
}

QCoro::Task<bool> MoveFolder::confirm() {
  const std::optional<QString> target = chosen_ ? std::optional<QString>(folders_[*chosen_].id) : std::nullopt;
  return moveAndClose(QPointer<MoveFolder>(this), state_, records_, target, !folders_.isEmpty());
}

}  // namespace info_pages
