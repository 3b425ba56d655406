#include "widgets/select_all_header.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace selection {

Qt::CheckState boxState(int listed, int ticked) {
  if (ticked <= 0) return Qt::Unchecked;
  return ticked >= listed ? Qt::Checked : Qt::PartiallyChecked;
}

bool clickTicks(int listed, int ticked, MixedClick rule) {
  switch (boxState(listed, ticked)) {
    case Qt::Unchecked:
      return true;
    case Qt::Checked:
      return false;
    default:
      return rule == MixedClick::tickAll;
  }
}

bool starsShown(int tickedListed, int tickedAll, TickScope scope) {
  return (scope == TickScope::listed ? tickedListed : tickedAll) == 0;
}

}  // namespace selection

namespace {

// A box whose state comes only from the counts: a click asks, it never cycles by itself.
class CountedBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

}  // namespace

SelectAllHeader::SelectAllHeader(QString unit, MixedClick rule, QWidget* parent)
    : QWidget(parent), unit_(std::move(unit)), rule_(rule) {
  setObjectName("selectAllHeader");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  box_ = new CountedBox;
  box_->setObjectName("selectAllBox");
  box_->setTristate(true);
  box_->setCursor(Qt::PointingHandCursor);
  label_ = new QLabel;
  label_->setObjectName("selectAllText");
  label_->hide();
  l->addWidget(box_);
  l->addWidget(label_);
  l->addStretch(1);
  QObject::connect(box_, &QCheckBox::clicked, this,
                   [this] { toggleRequested.fire(selection::clickTicks(listed_, ticked_, rule_)); });
  setCounts(0, 0);
}

void SelectAllHeader::setBoxShown(bool shown) {
  box_->setVisible(shown);
  label_->setVisible(!shown);
}

void SelectAllHeader::setCounts(int listed, int ticked) {
  listed_ = listed;
  ticked_ = ticked;
  const QString t = text();
  box_->setText(t);
  label_->setText(t);
  box_->setCheckState(selection::boxState(listed, ticked));
}

void SelectAllHeader::setCaption(Caption caption) {
  caption_ = std::move(caption);
  setCounts(listed_, ticked_);
}

QString SelectAllHeader::text() const {
  if (caption_) return caption_(listed_, ticked_);
  return QStringLiteral("全选，共%1%2，已选中%3个").arg(listed_).arg(unit_).arg(ticked_);
}

Qt::CheckState SelectAllHeader::boxState() const { return box_->checkState(); }
