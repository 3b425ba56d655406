/*
 * Edits one entry of a refresh task: its template on the left, the values of that template's
 * blocks on the right. All changes work on the shared content_ object: picking or adopting a
 * template replaces content_->template_ and then calls showTemplate(), which updates the canvas,
 * renews the subscription to the block list and has buildFields() recreate the table. The field
 * widgets hold the observable values of the blocks, so typing writes straight into the template.
 * save() hands content_ to the callback and closes the dialog.
 */
#include "edit_refresh_content.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "avatar_widget.h"
#include "device_format.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "refresh_icons.h"
#include "refresh_rules.h"
#include "refresh_widgets.h"
#include "template_canvas.h"
#include "template_edit_page.h"
#include "template_picker.h"
#include "utils/image_util.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/empty_state.h"
#include "widgets/style.h"

namespace {

// A free coroutine with arguments taken by value, so they live in its own frame and do not depend
// on the lambda that started it. It yields true if the dialog still existed to take the template,
// false if it was gone.
QCoro::Task<bool> adoptFromEditor(QPointer<EditRefreshContent> dialog, TemplatePtr saved) {
  if (dialog) dialog->adoptTemplate(saved);
  co_return dialog != nullptr;
}

// A text or QR-code value, written to the field's value as it is typed and following it.
class TextFormFieldValue : public QLineEdit {
 public:
  TextFormFieldValue(ObservablePtr<QString> value, const QString& key, QWidget* parent = nullptr)
      : QLineEdit(parent), value_(std::move(value)) {
    setObjectName("fieldValue");
    setAccessibleName(key + QStringLiteral(" 内容"));
    setPlaceholderText(QStringLiteral("请输入内容"));
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    setStyleSheet("QLineEdit { background: transparent; border: none; }"
                  "QLineEdit:focus { background: #f3f6fc; }");
    setText(value_->value());
    // textEdited fires for the user's typing but not for setText(), so a value arriving from
    // outside is not written back again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { value_->set(t); });
    value_->changed.connect(this, [this] {
      // The comparison matters while typing: the field's own write comes back through changed, and
      // calling setText() then would move the cursor to the end.
      if (text() != value_->value()) setText(value_->value());
    });
  }

 private:
  ObservablePtr<QString> value_;
};

// An avatar value: the picture with "预览" and "删除", or "选择图片 " while it is empty.
class AvatarCell : public QWidget {
 public:
  AvatarCell(ObservablePtr<QString> value, const QString& key, QWidget* parent = nullptr)
      : QWidget(parent), value_(std::move(value)), key_(key) {
    setObjectName("avatarCell");
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    value_->changed.connect(this, [this] {
      // Rebuilds only when the value turns from empty to set or back. Replacing one picture by
      // another keeps the AvatarWidget, which was given the observable itself.
      if (value_->value().isEmpty() != showingButton_) sync();
    });
    sync();
  }

 private:
  void sync() {
    // Replaced on the next turn: the old content may be inside its own click handler.
    if (content_) content_->deleteLater();
    // Records which content is on show; the changed handler compares against it, so it has to be
    // updated with every swap.
    showingButton_ = value_->value().isEmpty();
    if (showingButton_) {
      auto* pick = new QPushButton(QStringLiteral("选择图片 "));
      pick->setObjectName("chooseImageButton");
      pick->setAccessibleDescription(key_);
      pick->setCursor(Qt::PointingHandCursor);
      pick->setFocusPolicy(Qt::StrongFocus);
      pick->setAutoDefault(false);
      pick->setStyleSheet("QPushButton { border: 1px solid #79747e; border-radius: 16px; padding: 6px 14px; background: white; }"
                          "QPushButton:hover, QPushButton:focus { background: #f0f0f4; }");
      connect(pick, &QPushButton::clicked, this, [this] {
        try {
          // A chooser that returns nothing leaves the value as it was. Setting a path triggers
          // changed, and through it sync() replaces this button with the picture.
          if (std::optional<ImageUtil::ChosenImage> chosen = ImageUtil::chooseImageToSaveLocal()) value_->set(chosen->path);
        } catch (const std::exception& e) {
          log::error(QStringLiteral("choose avatar error: "), e);
        }
      });
      content_ = pick;
    } else {
      content_ = new info_pages::AvatarWidget(value_);
    }
    layout_->addWidget(content_, 0, Qt::AlignCenter);
  }

  ObservablePtr<QString> value_;
  QString key_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
  bool showingButton_ = false;
};

// The field table: a box with a dark grey border and black lines between its cells.
class FieldGrid : public QWidget {
 public:
  explicit FieldGrid(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("fieldTable");
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(2, 2, 2, 2);
    // The one-pixel spacing is the room in which paintEvent() draws the lines between cells.
    grid_->setSpacing(1);
    grid_->setColumnMinimumWidth(0, 80);
    grid_->setColumnMinimumWidth(1, 120);
    grid_->setColumnStretch(2, 1);
  }
  QGridLayout* grid() const { return grid_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x61, 0x61, 0x61), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    // Starts at row 1 because each line lies just above its row, in the spacing pixel at top() -
    // 1. A header and two fields make three rows and so two lines; the outer edge is the rounded
    // border.
    for (int r = 1; r < grid_->rowCount(); ++r) {
      const QRect cell = grid_->cellRect(r, 0);
      p.drawLine(2, cell.top() - 1, width() - 3, cell.top() - 1);
    }
    // The column count is fixed: type, name and content, which gives two vertical lines.
    for (int c = 1; c < 3; ++c) {
      const QRect cell = grid_->cellRect(0, c);
      p.drawLine(cell.left() - 1, 2, cell.left() - 1, height() - 3);
    }
  }

 private:
  QGridLayout* grid_;
};

QLabel* cellLabel(const QString& text, bool bold = false) {
  auto* l = new QLabel(text);
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumHeight(40);
  if (bold) l->setStyleSheet("font-weight: bold;");
  return l;
}

// The colours a type can show: a circle of each with its name below.
QWidget* colourRow(const QList<DeviceColor>& colours) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 4, 0, 4);
  l->setSpacing(12);
  for (const DeviceColor& c : colours) {
    auto* cell = new QVBoxLayout;
    cell->setSpacing(2);
    QPixmap dot(40, 40);
    // 40 device pixels at ratio 2 make a 20 x 20 logical picture. The 19-wide circle starts at
    // 0.5, so its one-pixel outline exactly fills 0 to 20.
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    {
      // The painter has a block of its own so that it has finished with the pixmap before the
      // label takes it.
      QPainter p(&dot);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1));
      p.setBrush(QColor::fromRgba(c.argb));
      p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    }
    auto* circle = new QLabel;
    circle->setPixmap(dot);
    circle->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(c.name);
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet("font-size: 11px;");
    cell->addWidget(circle);
    cell->addWidget(name);
    l->addLayout(cell);
  }
  l->addStretch(1);
  return w;
}

}  // namespace

EditRefreshContent::EditRefreshContent(RefreshContentPtr refreshContent, OnSave onSave, DeviceType fallbackType, QWidget* parent)
    : DialogFrame(QStringLiteral("editRefreshContent"), QStringLiteral("编辑"), parent),
      content_(std::move(refreshContent)),
      onSave_(std::move(onSave)),
      fallbackType_(fallbackType) {
  fitToWindow();
  auto* halves = new QHBoxLayout;
  halves->setSpacing(16);
  body()->addLayout(halves, 1);

  // ---- left: the template, its two buttons, the device's facts
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  // Two pages, the empty state and the canvas frame; showTemplate() switches between them. The
  // canvas itself is created there, the first time a template exists.
  left_ = new QStackedWidget;
  emptyLeft_ = new QWidget;
  auto* el = new QVBoxLayout(emptyLeft_);
  el->addStretch(1);
  auto* picture = new QLabel;
  picture->setPixmap(svgPixmap(QStringLiteral("assets/svg/empty_template_grey.svg"), 130));
  picture->setAlignment(Qt::AlignCenter);
  el->addWidget(picture);
  el->addSpacing(20);
  choose_ = refresh_widgets::textButton(QStringLiteral("选择模板"), icons::add, "chooseTemplateButton");
  connect(choose_, &QPushButton::clicked, this, [this] { selectTemplate(); });
  el->addWidget(choose_, 0, Qt::AlignHCenter);
  el->addStretch(1);
  left_->addWidget(emptyLeft_);
  canvasFrame_ = new QFrame;
  canvasFrame_->setObjectName("canvasFrame");
  // Light grey around the design, so a white template shows its edges.
  canvasFrame_->setStyleSheet("#canvasFrame { border: 1px solid #d0d0d0; background: #f2f2f4; }");
  auto* cl = new QVBoxLayout(canvasFrame_);
  cl->setContentsMargins(1, 1, 1, 1);
  left_->addWidget(canvasFrame_);
  left->addWidget(left_, 1);

  templateButtons_ = new QWidget;
  auto* tb = new QHBoxLayout(templateButtons_);
  tb->setContentsMargins(0, 0, 0, 0);
  tb->addStretch(1);
  change_ = refresh_widgets::textButton(QStringLiteral("更换模板"), icons::palette, "changeTemplateButton");
  edit_ = refresh_widgets::textButton(QStringLiteral("编辑模板"), icons::edit, "editTemplateButton");
  connect(change_, &QPushButton::clicked, this, [this] { selectTemplate(); });
  connect(edit_, &QPushButton::clicked, this, [this] { openTemplateEditor(); });
  tb->addWidget(change_);
  tb->addWidget(edit_);
  tb->addStretch(1);
  left->addWidget(templateButtons_);

  // The facts are read once, while the dialog is being built; nothing here subscribes to later
  // changes of the device.
  const BleDevice& d = content_->bleDevice->value();
  const std::optional<DeviceType> type = d.type();
  auto* facts = new QGridLayout;
  facts->setHorizontalSpacing(12);
  facts->setVerticalSpacing(6);
  facts->setColumnStretch(0, 1);
  facts->setColumnStretch(2, 2);
  // With a known level the text gets a percent sign, such as "85% "; otherwise batteryText()
  // stands alone, followed by a space.
  const QString battery = d.battery() ? d.batteryText() + QStringLiteral("% ") : d.batteryText() + QLatin1Char(' ');
  // versionText is "v2", or "--" without manufacturer data.
  const QList<std::pair<QString, QString>> rows = {
      {QStringLiteral("我的名称"), d.myName()},
      {QStringLiteral("蓝牙名称"), DeviceFormat::advertisedName(d)},
      {QStringLiteral("设备类型"), DeviceFormat::typeText(d)},
      {QStringLiteral("支持颜色"), QString()},
      {QStringLiteral("电量/版本"), battery + QStringLiteral("\u2002 ") + d.versionText()},
  };
  for (int r = 0; r < rows.size(); ++r) {
    auto* label = new QLabel(rows[r].first);
    label->setStyleSheet("color: #616161;");
    facts->addWidget(label, r, 0);
    // This row is recognised by its label and shows circles instead of text. It is not added to
    // facts_, so factValue() returns null for it. If the device's type is unknown, kNone is shown,
    // not the colours of fallbackType_.
    if (rows[r].first == QStringLiteral("支持颜色")) {
      facts->addWidget(type ? colourRow(type->colors()) : new QLabel(DeviceFormat::kNone), r, 2);
    } else {
      auto* value = new QLabel(rows[r].second);
      value->setObjectName(QStringLiteral("fact_%1").arg(r));
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      facts->addWidget(value, r, 2);
      facts_ << std::pair{rows[r].first, value};
    }
  }
  auto* line = new QFrame;
  line->setFrameShape(QFrame::VLine);
  line->setStyleSheet("color: #d0d0d0;");
  // Spans all the rows in the middle column, so it grows with the list above.
  facts->addWidget(line, 0, 1, int(rows.size()), 1);
  left->addSpacing(6);
  left->addLayout(facts);
  halves->addLayout(left, 1);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setStyleSheet("color: #d0d0d0;");
  halves->addWidget(divider);

  // ---- right: the fields
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  Accessible::nameScrollBars(scroll, QStringLiteral("信息"));
  auto* rightBody = new QWidget;
  rightBody->setObjectName("fieldsBody");
  // The selector by object name limits the white background to this widget; a bare rule would be
  // inherited by the fields inside it.
  rightBody->setStyleSheet("#fieldsBody { background: white; }");
  auto* rl = new QVBoxLayout(rightBody);
  rl->setContentsMargins(0, 0, 8, 0);
  auto* heading = new QLabel(QStringLiteral("信息"));
  heading->setStyleSheet("font-size: 18px; font-weight: bold;");
  rl->addWidget(heading);
  // buildFields() selects these pages by index: 0 is the empty state, 1 the fields. Keep the order
  // in which they are added.
  right_ = new QStackedWidget;
  auto* empty = new QWidget;
  auto* nl = new QVBoxLayout(empty);
  nl->addStretch(1);
  auto* noPicture = new QLabel;
  noPicture->setPixmap(svgPixmap(QStringLiteral("assets/svg/empty_info_grey.svg"), 120));
  noPicture->setAlignment(Qt::AlignCenter);
  nl->addWidget(noPicture);
  noFields_ = new QLabel(QStringLiteral("暂无信息"));
  noFields_->setObjectName("noFields");
  noFields_->setAlignment(Qt::AlignCenter);
  noFields_->setStyleSheet("color: #9e9e9e;");
  nl->addWidget(noFields_);
  nl->addStretch(1);
  right_->addWidget(empty);
  auto* fieldsPage = new QWidget;
  fieldsHost_ = new QVBoxLayout(fieldsPage);
  fieldsHost_->setContentsMargins(0, 0, 0, 0);
  // Stays last in the layout and pushes the table to the top; buildFields() therefore inserts the
  // table at index 0.
  fieldsHost_->addStretch(1);
  right_->addWidget(fieldsPage);
  rl->addWidget(right_, 1);
  scroll->setWidget(rightBody);
  halves->addWidget(scroll, 1);

  // ---- actions
  auto* hintIcon = new QLabel;
  hintIcon->setPixmap(style::iconPixmap(icons::info, 18, QColor(0x21, 0x96, 0xF3)));
  buttons()->addWidget(hintIcon);
  auto* hint = new QLabel(QStringLiteral("提示：<span style=\"white-space:pre\">\u2003</span>点击左侧模板元素可以简单放大缩小元素，点击右侧信息板块可以修改信息，"
                                         "左侧可实时查看修改的效果，别忘了！修改后点击<b style=\"font-size:20px\">保存</b>哦！"));
  hint->setObjectName("editHint");
  hint->setTextFormat(Qt::RichText);
  hint->setWordWrap(true);
  buttons()->addWidget(hint, 1);
  const style::DialogButtons closing = style::addDialogButtons(this, buttons(), QStringLiteral("保存"), "saveButton");
  closeButton_ = closing.close;
  save_ = closing.primary;
  save_->setIcon(style::icon(refresh_icons::save, 18, Qt::white));
  save_->setFixedHeight(40);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });

  // Has to come last: it uses both stacks, the template buttons and fieldsHost_, all of which are
  // created above.
  showTemplate();
}

// The template is shared and may live longer than the dialog, and the listener captures this, so
// listening ends before anything else is torn down.
EditRefreshContent::~EditRefreshContent() { blocksSub_.reset(); }

QLabel* EditRefreshContent::factValue(const QString& label) const {
  for (const auto& [name, value] : facts_)
    if (name == label) return value;
  // No text row has this label.
  return nullptr;
}

// Brings the whole dialog in line with content_->template_ and must be called after each
// assignment to it. Assigning blocksSub_ drops the previous subscription, so a replaced template
// no longer rebuilds the fields; without a template the subscription is empty.
void EditRefreshContent::showTemplate() {
  const TemplatePtr t = content_->template_;
  templateButtons_->setVisible(t != nullptr);
  if (!t) {
    left_->setCurrentWidget(emptyLeft_);
  } else {
    if (!canvas_) {
      canvas_ = new TemplateCanvas(t);
      canvas_->setObjectName("entryCanvas");
      canvasFrame_->layout()->addWidget(canvas_);
    } else if (canvas_->templ() != t) {
      // The canvas is created once and then pointed at other templates; if it already shows this
      // one, it is left alone.
      canvas_->setTemplate(t);
    }
    left_->setCurrentWidget(canvasFrame_);
  }
  // A block added or removed in the template editor changes the rows.
  blocksSub_ = t ? t->blocks.listen([this] { buildFields(); }) : Subscription();
  buildFields();
}

// Recreates the table from scratch instead of matching old rows to new blocks. It runs from
// showTemplate() and whenever the template's block list reports a change.
void EditRefreshContent::buildFields() {
  const TemplatePtr t = content_->template_;
  if (fields_) {
    // Hidden at once because deleteLater() removes it only when control returns to the event loop,
    // and until then it would be visible beside its successor. Clearing the pointer keeps the
    // early return below from leaving it dangling.
    fields_->hide();
    fields_->deleteLater();
    fields_ = nullptr;
  }
  if (!t) {
    right_->setCurrentIndex(0);
    return;
  }
  auto* table = new FieldGrid;
  QGridLayout* g = table->grid();
  g->addWidget(cellLabel(QStringLiteral("类型："), true), 0, 0);
  g->addWidget(cellLabel(QStringLiteral("名称："), true), 0, 1);
  g->addWidget(cellLabel(QStringLiteral("内容："), true), 0, 2);
  int row = 1;
  for (const BlockPtr& b : t->blocks) {
    // Image blocks have no row here. The row counter advances only for blocks that are shown, so
    // text, image, avatar fill rows 1 and 2 without a gap.
    if (b->type() == BlockType::image) continue;
    const KeyValueForm& form = b->keyValueForm;
    g->addWidget(cellLabel(form.type.label()), row, 0);
    // The name is read once: a key changed later shows up only after the next rebuild.
    const QString key = form.key->value();
    // 112 pixels leave a little room within the column's minimum width of 120; the tooltip carries
    // the full name.
    auto* name = cellLabel(QFontMetrics(font()).elidedText(key, Qt::ElideRight, 112));
    name->setToolTip(key);
    g->addWidget(name, row, 1);
    // Either editor receives the form's own observable, not a copy of the text, so an edit is in
    // the template before "保存" is pressed.
    if (form.type == BlockType::avatar)
      g->addWidget(new AvatarCell(form.value, key), row, 2);
    else
      g->addWidget(new TextFormFieldValue(form.value, key), row, 2);
    ++row;
  }
  fields_ = table;
  fieldsHost_->insertWidget(0, table);
  right_->setCurrentIndex(1);
}

// Serves both "选择模板" and "更换模板". The click handlers drop the returned task, so nobody there would
// see a failure; standard exceptions are therefore logged here.
QCoro::Task<> EditRefreshContent::selectTemplate() {
  QPointer<EditRefreshContent> self(this);
  try {
    // The entry's own type decides which templates are offered; fallbackType_ steps in only if
    // typeOf() gives none.
    const DeviceType type = RefreshRules::typeOf(*content_).value_or(fallbackType_);
    TemplatePtr chosen = co_await TemplatePicker::choose(type);
    // The dialog may have been closed and deleted during the wait, so self is checked before any
    // member is touched. A null choice keeps the present template.
    if (!self || !chosen) co_return;
    content_->template_ = chosen;  // already a deep copy of the listed template
    showTemplate();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("entry template error: "), e);
  }
}

void EditRefreshContent::openTemplateEditor() {
  try {
    if (!content_->template_) return;
    // The callback holds a guarded pointer instead of this, since the editor may report a saved
    // template after this dialog is gone; adoptFromEditor() then answers false.
    QPointer<EditRefreshContent> self(this);
    TemplateEditPage::openDialog(content_->template_, [self](TemplatePtr saved) { return adoptFromEditor(self, saved); });
  } catch (const std::exception& e) {
    log::error(QStringLiteral("open template editor error: "), e);
  }
}

// A null template is ignored, so the entry never loses its design this way. If the editor returns
// the same object, the canvas stays as it is and the fields are rebuilt all the same.
void EditRefreshContent::adoptTemplate(const TemplatePtr& saved) {
  if (!saved) return;
  content_->template_ = saved;
  showTemplate();
}

void EditRefreshContent::save() {
  try {
    // The callback gets the same shared object the dialog was opened with, already holding the
    // edits, so there is nothing to collect from the widgets first.
    if (onSave_) onSave_(content_);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("save entry error: "), e);
  }
  // Outside the try block, so the dialog closes with an accepted result even when the callback is
  // unset or threw a standard exception, which is logged.
  accept();
}
