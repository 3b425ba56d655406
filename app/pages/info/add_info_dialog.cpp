/*
 * Builds the dialog that starts a new record from one of two presets. Each preset carries a ready
 * record, and its card draws a sample from that record's fields. Clicks on a card or its radio
 * button both go through choosePreset, which keeps the chosen index and the buttons in step.
 * confirm() checks the two texts, fills the chosen record, publishes it in the page state, closes
 * the dialog and then calls the editor callback.
 */
#include "add_info_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "card_pictures.h"
#include "info_page_state.h"

namespace info_pages {

namespace {

// Starts from a blank record and gives it the listed fields in their order. The values are the
// sample text "xxx", but an avatar's value is a picture path and stays empty.
InfoPtr presetRecord(const QList<std::pair<const char*, BlockType>>& fields) {
  InfoPtr record = InfoPageState::blankInfo();
  QList<TypeKeyValue> list;
  for (const auto& [key, type] : fields)
    list.append(TypeKeyValue(QString::fromUtf8(key), type, type == BlockType::avatar ? QString() : QStringLiteral("xxx")));
  record->typeKeyValues.assign(std::move(list));
  return record;
}

// The picture strip of a preset card: a round avatar, "姓名" over "xx", and a sample QR code.
class PresetBand : public QWidget {
 public:
  // 84 is the 60 high avatar with 12 above and below.
  explicit PresetBand(QString avatar) : avatar_(std::move(avatar)) { setFixedHeight(84); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
    const qreal dpr = devicePixelRatioF();
    // Asks for the picture in device pixels, 90 at a scale of 1.5, and draws it into 60 logical
    // ones, so it stays sharp on scaled screens.
    const QImage face = circlePicture(avatar_, int(60 * dpr));
    p.drawImage(QRectF(12, 12, 60, 60), face.isNull() ? errorPicture() : face);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(82, 18, 60, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("姓名"));
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(82, 42, 60, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("xx"));
    // The code is 50 wide and ends 12 before the right edge, hence width() - 62; 17 above and
    // below centre it in the height of 84.
    const QImage qr = qrPicture(QStringLiteral("https://example.com/card"), int(50 * dpr));
    p.drawImage(QRectF(width() - 62, 17, 50, 50), qr);
  }

 private:
  QString avatar_;
};

// A preset card: grey border, corners of radius 5; a click chooses it.
class PresetCard : public QFrame {
 public:
  PresetCard(const AddInfoDialog::Preset& preset, const QString& avatar, std::function<void()> onTap)
      : onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("presetCard"));
    setFixedWidth(200);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#presetCard { border: 1px solid #bdbdbd; border-radius: 5px; background: white; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 8);
    l->setSpacing(4);
    l->addWidget(new PresetBand(avatar));
    l->addWidget(divider());
    for (const TypeKeyValue& t : preset.record->typeKeyValues) {
      // The band above already shows the name, and pictures have no text row. Of the 11 fields of
      // the detailed preset 8 remain, of the 4 of the simple one 3.
      if (t.type->value() != BlockType::text || t.key->value() == QStringLiteral("姓名")) continue;
      auto* row = new QHBoxLayout;
      row->setContentsMargins(10, 0, 10, 0);
      auto* k = new QLabel(t.key->value() + QStringLiteral("："));
      auto* v = new QLabel(t.value->value());
      k->setStyleSheet(QStringLiteral("font-size: 12px;"));
      v->setStyleSheet(QStringLiteral("font-size: 12px;"));
      row->addWidget(k, 2);
      row->addWidget(v, 3);
      l->addLayout(row);
    }
    // Takes up the spare height, so the shorter card keeps its rows at the top.
    l->addStretch(1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release inside the card, so a press that is dragged off before letting go chooses
    // nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

// Called once for each dialog, so confirm() can write into the records without touching those of
// another dialog.
QList<AddInfoDialog::Preset> AddInfoDialog::makePresets() {
  const BlockType t = BlockType::text;
  return {
      {QStringLiteral("详细信息版"),
       presetRecord({{"姓名", t}, {"二维码", BlockType::qrCode}, {"头像", BlockType::avatar}, {"公司", t}, {"职位", t},
                     {"部门", t}, {"编号", t}, {"电话", t}, {"邮箱", t}, {"地址", t}, {"备注", t}})},
      {QStringLiteral("简约信息版"), presetRecord({{"姓名", t}, {"公司", t}, {"职位", t}, {"备注", t}})},
  };
}

AddInfoDialog::AddInfoDialog(std::shared_ptr<InfoPageState> state, std::function<void(InfoPtr)> openEditor, QWidget* parent)
    : InfoDialog("addInfoDialog", QStringLiteral("添加信息"), parent),
      state_(std::move(state)),
      openEditor_(std::move(openEditor)),
      presets_(makePresets()) {
  setFixedWidth(600 + 48);
  auto* cards = new QHBoxLayout;
  cards->setSpacing(20);
  cards->addStretch(1);
  auto* group = new QButtonGroup(this);
  // Indexed by preset in the loop below, so a further preset needs a further path here.
  const QString avatars[] = {QStringLiteral("assets/images/avatar/1.png"), QStringLiteral("assets/images/avatar/7.png")};
  for (int i = 0; i < presets_.size(); ++i) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new PresetCard(presets_[i], avatars[i], [this, i] { choosePreset(i); }), 1);
    auto* name = new QRadioButton(presets_[i].name);
    name->setObjectName(QStringLiteral("presetRadio%1").arg(i));
    QFont f = name->font();
    f.setPixelSize(16);
    f.setBold(true);
    name->setFont(f);
    // The button's id is the preset's index, which lets idClicked pass it straight to
    // choosePreset.
    group->addButton(name, i);
    radios_.append(name);
    column->addWidget(name, 0, Qt::AlignHCenter);
    cards->addLayout(column);
  }
  cards->addStretch(1);
  // Must agree with the initial chosen_ of 0: setChecked does not emit idClicked, so choosePreset
  // is not run here.
  radios_[0]->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { choosePreset(id); });
  body()->addLayout(cards);
  body()->addSpacing(10);

  // Adds a label, an edit and its error line to the body. The pointers come in by reference, so
  // each call sets the two members named in it.
  auto field = [this](const QString& label, const char* name, QLineEdit*& edit, QLabel*& error, const char* errorName) {
    body()->addWidget(boldLabel(label + QStringLiteral("：")));
    edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(QStringLiteral("请输入") + label);
    edit->setAccessibleName(label);
    edit->setMinimumHeight(40);
    body()->addWidget(edit);
    error = errorLabel(errorName);
    body()->addWidget(error);
    // Connected after `error` is set, because the lambda copies the pointer. Typing removes the
    // message; emptying the field again brings it back only at the next confirm().
    connect(edit, &QLineEdit::textChanged, this, [error](const QString& t) {
      if (!t.isEmpty()) showError(error, {});
    });
  };
  field(QStringLiteral("标题"), "titleField", title_, titleError_, "titleError");
  body()->addSpacing(10);
  field(QStringLiteral("描述"), "descriptionField", description_, descriptionError_, "descriptionError");

  QPushButton* ok = style::addDialogButtons(this, buttons(), QStringLiteral("确定")).primary;
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  // Enter in a field confirms, as in the other dialogs.
  for (QLineEdit* edit : {title_, description_}) connect(edit, &QLineEdit::returnPressed, this, [this] { confirm(); });
}

// Shared by cards and radio buttons. An index outside the list changes nothing, and checking one
// button unchecks the other through the exclusive group.
void AddInfoDialog::choosePreset(int index) {
  if (index < 0 || index >= presets_.size()) return;
  chosen_ = index;
  radios_[index]->setChecked(true);
}

bool AddInfoDialog::confirm() {
  // The texts are not trimmed, so a single space counts as filled in.
  const bool titleOk = !title_->text().isEmpty(), descOk = !description_->text().isEmpty();
  // Both messages are set before the return, so two empty fields are reported together; an empty
  // text clears an old message.
  showError(titleError_, titleOk ? QString() : QStringLiteral("请输入标题"));
  showError(descriptionError_, descOk ? QString() : QStringLiteral("请输入描述"));
  if (!titleOk || !descOk) return false;
  // A shared pointer to the preset's own record, not a copy of the record: the lines below change
  // what presets() shows.
  const InfoPtr record = presets_[chosen_].record;
  record->title.set(title_->text());
  record->description.set(description_->text());
  record->folderId.set(state_->currentFolderId());
  record->isFavorite.set(state_->favoritesOnly());
  state_->endDrawerInfo.set(record);
  // The callback and the record are held in locals, so nothing after accept() reads a member of
  // the closed dialog.
  const auto open = openEditor_;
  accept();
  if (open) open(record);
  return true;
}

}  // namespace info_pages
