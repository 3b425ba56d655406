#include "end_drawer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "avatar_widget.h"
#include "info_actions.h"
#include "info_page_state.h"
#include "info_style.h"
#include "utils/image_util.h"
#include "utils/log.h"
#include "values/asset_files.h"
#include "widgets/section.h"

namespace info_pages {

namespace {

// The header band, cropped to cover its box.
class HeaderPicture : public QWidget {
 public:
  HeaderPicture() : picture_(AssetFiles::load(QStringLiteral("assets/images/info_des_2.png"))) { setFixedHeight(150); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.setClipRect(rect());
    p.drawImage(QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height()), picture_);
  }

 private:
  QImage picture_;
};

// One cell of the field table: black lines on its right (but the last column) and bottom.
QWidget* cell(QWidget* content, bool lastColumn, int minHeight = 0) {
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("fieldCell"));
  box->setStyleSheet(QStringLiteral("#fieldCell { border: none; border-bottom: 1px solid black; %1 }")
                         .arg(lastColumn ? QString() : QStringLiteral("border-right: 1px solid black;")));
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(4, 2, 4, 2);
  l->addWidget(content);
  if (minHeight) box->setMinimumHeight(minHeight);
  return box;
}

QLineEdit* plainField(const QString& text, const QString& hint, const QString& name) {
  auto* e = new QLineEdit(text);
  e->setPlaceholderText(hint);
  e->setAccessibleName(name);
  e->setAlignment(Qt::AlignCenter);
  e->setFrame(false);
  e->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
  return e;
}

const BlockType kOffered[] = {BlockType::text, BlockType::qrCode, BlockType::avatar};

// The kind drop-down ignores the wheel: choosing a kind empties the value, and a wheel turned to
// scroll the drawer must never do that.
class KindBox : public QComboBox {
 protected:
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

}  // namespace

EndDrawer::EndDrawer(std::shared_ptr<InfoPageState> state, QWidget* parent) : QWidget(parent), state_(std::move(state)) {
  setObjectName(QStringLiteral("endDrawer"));
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#endDrawer { background: white; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("drawerContent"));
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(20, 0, 20, 20);
  l->setSpacing(20);
  scroll->setWidget(content);
  outer->addWidget(scroll);

  auto* header = new HeaderPicture;
  l->addWidget(header);

  auto* titleBox = new QVBoxLayout;
  titleBox->setSpacing(6);
  titleBox->addWidget(boldLabel(QStringLiteral("标题：")));
  title_ = new QLineEdit;
  title_->setObjectName(QStringLiteral("titleField"));
  title_->setPlaceholderText(QStringLiteral("请输入标题"));
  title_->setAccessibleName(QStringLiteral("标题"));
  title_->setMinimumHeight(40);
  titleBox->addWidget(title_);
  titleError_ = errorLabel("titleError");
  titleBox->addWidget(titleError_);
  l->addLayout(titleBox);
  connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (edited_) edited_->title.set(t);
    if (!t.isEmpty()) showError(titleError_, {});
  });

  auto* descBox = new QVBoxLayout;
  descBox->setSpacing(6);
  descBox->addWidget(boldLabel(QStringLiteral("描述：")));
  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("descriptionField"));
  description_->setPlaceholderText(QStringLiteral("请输入描述"));
  description_->setAccessibleName(QStringLiteral("描述"));
  description_->setTabChangesFocus(true);
  const int line = description_->fontMetrics().lineSpacing();
  description_->setMinimumHeight(3 * line + 16);
  description_->setMaximumHeight(99 * line + 16);
  description_->setFixedHeight(4 * line + 16);
  descBox->addWidget(description_);
  descriptionError_ = errorLabel("descriptionError");
  descBox->addWidget(descriptionError_);
  l->addLayout(descBox);
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = description_->toPlainText();
    if (edited_) edited_->description.set(t);
    if (!t.isEmpty()) showError(descriptionError_, {});
  });

  auto* heading = new QHBoxLayout;
  heading->setSpacing(8);
  heading->addWidget(new Section(5));
  heading->addWidget(boldLabel(QStringLiteral("信息字段：")));
  heading->addStretch(1);
  add_ = button(QStringLiteral("添加"), "addFieldButton", ButtonKind::tonal, icons::add);
  add_->setFixedHeight(35);
  heading->addWidget(add_);
  l->addLayout(heading);
  connect(add_, &QPushButton::clicked, this, [this] {
    if (edited_) edited_->typeKeyValues.append(TypeKeyValue(QString(), BlockType::text, QString()));
  });

  table_ = new QFrame;
  table_->setObjectName(QStringLiteral("fieldTable"));
  table_->setStyleSheet(QStringLiteral("#fieldTable { border: 2px solid #616161; border-radius: 8px; background: white; }"));
  grid_ = new QGridLayout(table_);
  grid_->setContentsMargins(2, 2, 2, 2);
  grid_->setSpacing(0);
  grid_->setColumnMinimumWidth(0, 80);
  grid_->setColumnMinimumWidth(1, 120);
  grid_->setColumnMinimumWidth(3, 70);
  grid_->setColumnStretch(2, 1);
  l->addWidget(table_);

  save_ = button(QStringLiteral("保存"), "saveButton", ButtonKind::filled);
  QFont f = save_->font();
  f.setPixelSize(18);
  save_->setFont(f);
  save_->setFixedSize(kWidth / 2, 40);
  l->addWidget(save_, 0, Qt::AlignHCenter);
  l->addStretch(1);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
}

void EndDrawer::edit(const InfoPtr& record) {
  edited_ = record ? record->copy() : InfoPageState::blankInfo();
  {
    const QSignalBlocker a(title_), b(description_);
    title_->setText(edited_->title());
    description_->setPlainText(edited_->description());
  }
  showError(titleError_, {});
  showError(descriptionError_, {});
  listSub_ = edited_->typeKeyValues.listen([this] { rebuildFields(); });
  rebuildFields();
}

void EndDrawer::rebuildFields() {
  while (QLayoutItem* item = grid_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  fieldSubs_.clear();
  const char* heads[] = {"类型：", "名称：", "内容：", "操作："};
  for (int c = 0; c < 4; ++c) {
    QLabel* h = boldLabel(QString::fromUtf8(heads[c]));
    h->setAlignment(Qt::AlignCenter);
    grid_->addWidget(cell(h, c == 3, 50), 0, c);
  }
  if (!edited_) return;
  int row = 1;
  for (const TypeKeyValue& field : edited_->typeKeyValues) addFieldRow(row++, field);
}

void EndDrawer::addFieldRow(int row, const TypeKeyValue& field) {
  auto* kind = new KindBox;
  kind->setObjectName(QStringLiteral("fieldKind"));
  kind->setAccessibleName(QStringLiteral("类型"));
  kind->setFrame(false);
  for (BlockType t : kOffered) kind->addItem(t.label(), int(t));
  // The kind picture is not offered; a stored field of that kind shows it until it is changed.
  if (kind->findData(int(field.type->value())) < 0) kind->addItem(field.type->value().label(), int(field.type->value()));
  kind->setCurrentIndex(kind->findData(int(field.type->value())));
  const auto type = field.type;
  const auto value = field.value, key = field.key;
  connect(kind, &QComboBox::activated, this, [this, kind, type, value] {
    const auto chosen = BlockType(BlockType::Value(kind->currentData().toInt()));
    if (chosen == type->value()) return;
    value->set(QString());
    type->set(chosen);
    edited_->typeKeyValues.notify();
  });
  grid_->addWidget(cell(kind, false, 44), row, 0);

  QLineEdit* name = plainField(key->value(), QStringLiteral("请输入名称"), QStringLiteral("名称"));
  name->setObjectName(QStringLiteral("fieldName"));
  connect(name, &QLineEdit::textChanged, this, [key](const QString& t) { key->set(t); });
  grid_->addWidget(cell(name, false), row, 1);

  QWidget* content = nullptr;
  if (type->value() == BlockType::avatar) {
    if (!value->value().isEmpty()) {
      content = new AvatarWidget(value);
      // Its "删除" empties the value: the row turns back into the picture button.
      fieldSubs_.push_back(value->listen([this, value] {
        if (value->value().isEmpty()) edited_->typeKeyValues.notify();
      }));
    } else {
      QPushButton* choose = button(QStringLiteral("选择图片 "), "choosePicture", ButtonKind::outlined);
      connect(choose, &QPushButton::clicked, this, [this, value] {
        try {
          if (auto chosen = ImageUtil::chooseImageToSaveLocal()) {
            value->set(chosen->path);
            edited_->typeKeyValues.notify();
          }
        } catch (const std::exception& e) {
          log::error(QStringLiteral("choose picture failed: ") + QString::fromUtf8(e.what()));
        }
      });
      content = choose;
    }
  } else {
    QLineEdit* text = plainField(value->value(), QStringLiteral("请输入内容"), QStringLiteral("内容"));
    text->setObjectName(QStringLiteral("fieldValue"));
    connect(text, &QLineEdit::textChanged, this, [value](const QString& t) { value->set(t); });
    content = text;
  }
  grid_->addWidget(cell(content, false), row, 2);

  QToolButton* remove = iconButton(icons::deleteIcon, QStringLiteral("删除字段"), "removeField", 20);
  connect(remove, &QToolButton::clicked, this, [this, value] {
    // Found by its value object: the row's position may have changed meanwhile.
    edited_->typeKeyValues.removeIf([&](const TypeKeyValue& t) { return t.value == value; });
  });
  grid_->addWidget(cell(remove, true), row, 3);
}

bool EndDrawer::validate() {
  const bool titleOk = !title_->text().isEmpty();
  const bool descOk = !description_->toPlainText().isEmpty();
  showError(titleError_, titleOk ? QString() : QStringLiteral("请输入标题"));
  showError(descriptionError_, descOk ? QString() : QStringLiteral("请输入描述"));
  return titleOk && descOk;
}

namespace {
QCoro::Task<bool> answer(bool value) { co_return value; }

QCoro::Task<bool> saveCopy(QPointer<EndDrawer> drawer, std::shared_ptr<InfoPageState> state, InfoPtr edited) {
  const InfoPtr stored = co_await saveEdited(state, edited);
  if (stored && drawer && drawer->edited() == edited) drawer->closeRequested.fire();
  co_return stored != nullptr;
}
}  // namespace

QCoro::Task<bool> EndDrawer::save() {
  if (!edited_ || !validate()) return answer(false);
  return saveCopy(QPointer<EndDrawer>(this), state_, edited_);
}

}  // namespace info_pages
