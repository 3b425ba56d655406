/*
 * Builds the editable side of a template and its blocks as Qt form panels. Each panel reads its
 * starting values from the shared template or block, writes user edits back into their
 * observables, and listens to some of those observables so that outside changes show up. A block
 * panel's constructor runs in a fixed order: the base sets up the scrolling column, the subclass
 * adds its groups, and finish() closes the column. buildStyle picks the panel from the block's
 * dynamic type.
 */
#include "style_panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "field_controls.h"
#include "font_controls.h"
#include "panel_kit.h"
#include "widgets/style.h"
#include "picture_tiles.h"
#include "utils/loading.h"
#include "values/tables.h"

namespace {

constexpr int kMaxCategories = 3;
// The digit in this text repeats kMaxCategories, so the two must change together. It serves both
// as the standing hint and as the toast.
const QString kCategoryLimit = QStringLiteral("最多选择3个分类");

// Puts a new content widget into the scroll area and hands its layout back through `column`, so
// callers can go on adding rows after this returns.
QWidget* scrollContent(QScrollArea* area, QVBoxLayout** column) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("panelContent"));
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(10, 10, 10, 10);
  l->setSpacing(14);
  panel::scrolling(area, content);
  *column = l;
  return content;
}

}  // namespace

// ---- Switch

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
  // Being checkable lets QAbstractButton flip the state on click or key press and emit toggled();
  // this class only has to paint the result.
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// All sizes follow from the widget's rect. At the hinted 40x22 the track spans x 1 to 39 and y 2
// to 20, so the corner radius is 9 and the knob is 14 wide; its left edge is at 3 when off and at
// 39 - 2 - 14 = 23 when on.
void Switch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
  const double r = track.height() / 2;
  // The focus outline is centred on the track's edge and reaches 0.75 outside it, which the inset
  // of at least 1 above leaves room for.
  p.setPen(hasFocus() ? QPen(panel::primary().darker(130), 1.5) : Qt::NoPen);
  p.setBrush(isChecked() ? panel::primary() : QColor(0xbd, 0xbd, 0xbd));
  p.drawRoundedRect(track, r, r);
  const double d = track.height() - 4;
  const double x = isChecked() ? track.right() - 2 - d : track.left() + 2;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

// ---- TemplateStyleWidget

TemplateStyleWidget::TemplateStyleWidget(TemplatePtr t, QWidget* parent) : QScrollArea(parent), template_(std::move(t)) {
  setObjectName(QStringLiteral("templateStyle"));
  QVBoxLayout* column = nullptr;
  QWidget* content = scrollContent(this, &column);
  style::followTheme(content, [content] { content->setStyleSheet(panel::fieldStyle()); });

  column->addWidget(panel::heading(QStringLiteral("模板名称：")));
  name_ = new QLineEdit(template_->name());
  name_->setObjectName(QStringLiteral("templateName"));
  name_->setPlaceholderText(QStringLiteral("请输入模板名称"));
  name_->setAccessibleName(QStringLiteral("模板名称"));
  column->addWidget(name_);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("templateNameError"));
  error_->setStyleSheet(QStringLiteral("color: #b3261e;"));
  error_->hide();
  column->addWidget(error_);
  // textEdited fires for typing but not for setText(), so only user input is written to the
  // template. Typing also withdraws the old error, which stays away until validate() runs again.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    template_->name.set(text);
    error_->hide();
    error_->clear();
  });

  auto* sizeRow = new QGridLayout;
  sizeRow->setHorizontalSpacing(6);
  // The numbers are copied here once and nothing subscribes to them, so the labels keep the size
  // the template had when the panel was built.
  const std::pair<QString, int> sides[] = {{QStringLiteral("宽度："), template_->width},
                                           {QStringLiteral("高度："), template_->height}};
  int row = 0;
  for (const auto& [label, value] : sides) {
    sizeRow->addWidget(panel::title(label), row, 0);
    auto* v = new QLabel(QString::number(value));
    v->setObjectName(row == 0 ? QStringLiteral("templateWidth") : QStringLiteral("templateHeight"));
    sizeRow->addWidget(v, row++, 1);
  }
  sizeRow->setColumnStretch(1, 1);
  column->addLayout(sizeRow);

  column->addWidget(panel::heading(QStringLiteral("分类：")));
  auto* hint = new QLabel(kCategoryLimit);
  hint->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
  column->addWidget(hint);
  auto* chips = new QGridLayout;
  chips->setHorizontalSpacing(6);
  chips->setVerticalSpacing(6);
  int i = 0;
  for (const QString& name : categories()) {
    // This category gets no chip. `i` advances only for chips that are made, so the skip leaves no
    // hole in the grid.
    if (name == QStringLiteral("系统")) continue;
    auto* chip = new QToolButton;
    chip->setText(name);
    chip->setAccessibleName(name);
    chip->setCheckable(true);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setIconSize(QSize(14, 14));
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    style::followTheme(chip, [chip] {
      chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #c4c4c4; border-radius: 8px; padding: 4px 6px;"
                                         " background: white; }"
                                         "QToolButton:checked { background: %1; border-color: %2; }"
                                         "QToolButton:disabled { color: #b0b0b0; border-color: #e0e0e0; }"
                                         "QToolButton:focus { border-color: %2; }")
                              .arg(panel::primary().lighter(185).name(), panel::primary().name()));
    });
    // By the time clicked() arrives the chip has already flipped its own checked state, so
    // toggleCategory decides from the template's list and not from the chip.
    connect(chip, &QToolButton::clicked, this, [this, name] { toggleCategory(name); });
    // Three chips to a row: the fourth one, i = 3, lands in row 1, column 0.
    chips->addWidget(chip, i / 3, i % 3);
    chips_.append(chip);
    ++i;
  }
  column->addLayout(chips);
  column->addStretch();

  template_->categories.changed.connect(this, [this] { showCategories(); });
  showCategories();
  // Ties validate() to the template's form key for as long as this panel owns the mount. It comes
  // last because validate() writes to error_, which must exist by then.
  mount_ = std::make_unique<panel::FormMount>(template_->formKey, [this] { validate(); });
}

// Defined here and not in the header because destroying the unique_ptr needs the complete
// FormMount type, which the header only forward-declares.
TemplateStyleWidget::~TemplateStyleWidget() = default;

QString TemplateStyleWidget::errorText() const { return error_->text(); }

// An empty message from the template means there is nothing to report, so it hides the label as
// well as clearing it.
void TemplateStyleWidget::validate() {
  const QString message = template_->validatorForm(false);
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
}

// Searches by the button's text, which is the category name and must therefore stay undecorated.
QToolButton* TemplateStyleWidget::chip(const QString& category) const {
  for (QToolButton* c : chips_)
    if (c->text() == category) return c;
  return nullptr;
}

// Chosen chips carry a check mark, the others a plus; with three chosen the others are off.
void TemplateStyleWidget::showCategories() {
  const QStringList& chosen = template_->categories();
  const bool full = chosen.size() >= kMaxCategories;
  for (QToolButton* c : chips_) {
    const bool on = chosen.contains(c->text());
    c->setChecked(on);
    c->setIcon(panel::icon(on ? editor_icons::check : icons::add, 14));
    // Chosen chips stay enabled even at the limit, otherwise nothing could be removed. With A, B
    // and C chosen, D is disabled; unchecking A leaves two and enables D again.
    c->setEnabled(on || !full);
  }
}

// Adds or removes the name through update() on the observable list, so that other listeners learn
// of it. At the limit the list stays as it is and a toast explains why.
void TemplateStyleWidget::toggleCategory(const QString& name) {
  if (template_->categories().contains(name)) {
    template_->categories.update([&](QStringList& l) { l.removeAll(name); });
  } else if (template_->categories().size() >= kMaxCategories) {
    Loading::toast(kCategoryLimit);
  } else {
    template_->categories.update([&](QStringList& l) { l.append(name); });
  }
  // Needed even when the list did not change: on the limit path the clicked chip may have checked
  // itself, and this sets it back to match the template.
  showCategories();
}

// ---- BlockStylePanel

BlockStylePanel::BlockStylePanel(BlockPtr block, TemplatePtr t, QWidget* parent)
    : QScrollArea(parent), block_(std::move(block)), template_(std::move(t)) {
  // Fills column_, which addGroup() and finish() rely on. The groups themselves come from the
  // subclass constructors.
  scrollContent(this, &column_);
}

// The title doubles as the object name that group() searches for, so titles have to be unique
// within one panel.
void BlockStylePanel::addGroup(const QString& title, QWidget* content) {
  auto* g = new panel::CollapsibleGroup(title, content);
  g->setObjectName(title);
  column_->addWidget(g);
}

// Call this after the last addGroup(): the stretch takes the spare height and keeps the groups at
// the top, and a group added later would end up below it.
void BlockStylePanel::finish() { column_->addStretch(); }

// Looks through all descendants of the scrolled content and matches on both dynamic type and
// object name, since other widgets may carry names too.
panel::CollapsibleGroup* BlockStylePanel::group(const QString& title) const {
  for (QWidget* w : widget()->findChildren<QWidget*>())
    if (auto* g = dynamic_cast<panel::CollapsibleGroup*>(w); g && g->objectName() == title) return g;
  return nullptr;
}

void BlockStylePanel::addPositionGroup(bool lockedByBlock, bool ratioSwitch) {
  auto* box = new QWidget;
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  auto* xy = new QHBoxLayout;
  xy->setSpacing(8);
  xy->addWidget(new NumberTextField(block_->x, QStringLiteral("X: ")), 1);
  xy->addWidget(new NumberTextField(block_->y, QStringLiteral("Y: ")), 1);
  l->addLayout(xy);

  AbstractBlock* b = block_.get();
  // Width over height, computed afresh at each call: a block of 200 by 100 gives 2.0.
  auto ratioOf = [b] { return std::optional<double>(b->size().width() / b->size().height()); };
  // Without a block lock the size field is built unlocked with no ratio, and no rule is connected
  // later, so this panel never constrains it.
  size_ = lockedByBlock ? new SizeTextField(b->size, b->lockRatio(), ratioOf())
                        : new SizeTextField(b->size, false, std::nullopt);
  l->addWidget(size_);
  if (lockedByBlock) {
    // Lock and ratio as the block has them now, after every size or lock change.
    auto rule = [this, b, ratioOf] { size_->setRule(b->lockRatio(), ratioOf()); };
    // Both signals are needed because the rule combines both values. Using size_ as the context
    // ends the connections when the field is destroyed.
    b->size.changed.connect(size_, rule);
    b->lockRatio.changed.connect(size_, rule);
  }
  l->addWidget(new RotateHorizontallyAndVertically(block_, template_));

  if (ratioSwitch) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("固定比例："));
    label->setToolTip(QStringLiteral("固定比例开启后，宽高比例将保持不变"));
    auto* lock = new Switch;
    lock->setObjectName(QStringLiteral("lockRatio"));
    lock->setAccessibleName(QStringLiteral("固定比例"));
    lock->setToolTip(label->toolTip());
    // Set before toggled() is connected, so showing the initial state does not write back to the
    // block.
    lock->setChecked(b->lockRatio());
    label->setBuddy(lock);
    connect(lock, &Switch::toggled, lock, [b](bool on) { b->lockRatio.set(on); });
    b->lockRatio.changed.connect(lock, [lock, b] {
      // Blocks toggled() while the switch follows the block; otherwise an outside change would be
      // echoed into lockRatio through the handler above.
      const QSignalBlocker quiet(lock);
      lock->setChecked(b->lockRatio());
    });
    row->addWidget(label);
    row->addWidget(lock);
    row->addStretch();
    l->addLayout(row);
  }
  addGroup(QStringLiteral("位置尺寸："), box);
}

namespace {

// The block's name check against the template's blocks, without holding either alive.
std::function<QString()> nameCheck(const BlockPtr& block, const TemplatePtr& t) {
  std::weak_ptr<AbstractBlock> weakBlock = block;
  std::weak_ptr<Template> weakTemplate = t;
  return [weakBlock, weakTemplate] {
    auto b = weakBlock.lock();
    auto tt = weakTemplate.lock();
    // Both objects are held for the length of the check. If either is already gone, the result is
    // an empty string and no check is made.
    return b && tt ? b->validatorForm(tt->blocks.items(), false) : QString();
  };
}

QWidget* pictureTile(const BlockPtr& block, const TemplatePtr& t) {
  auto* tile = new BlockHoverImageWidget(block, t);
  tile->setFixedHeight(140);
  return tile;
}

}  // namespace

// `t` is moved into the base here, as in the sibling constructors, so the body has to use
// template_ instead.
TextStyleWidget::TextStyleWidget(std::shared_ptr<TextBlock> block, TemplatePtr t, QWidget* parent)
    : BlockStylePanel(block, std::move(t), parent) {
  setObjectName(QStringLiteral("textStyle"));
  addPositionGroup(false, false);
  addGroup(QStringLiteral("字体设置："), new TextFont(block, template_));
  finish();
}

ImageStyleWidget::ImageStyleWidget(std::shared_ptr<ImageBlock> block, TemplatePtr t, QWidget* parent)
    : BlockStylePanel(block, std::move(t), parent) {
  setObjectName(QStringLiteral("imageStyle"));
  addPositionGroup(true, true);
  addGroup(QStringLiteral("图片："), pictureTile(block_, template_));
  finish();
}

QrCodeStyleWidget::QrCodeStyleWidget(std::shared_ptr<QrCodeBlock> block, TemplatePtr t, QWidget* parent)
    : BlockStylePanel(block, std::move(t), parent) {
  setObjectName(QStringLiteral("qrCodeStyle"));
  // The size follows the block's ratio lock, but no switch is offered, so this panel gives the
  // user no control to change that lock.
  addPositionGroup(true, false);
  auto* box = new QWidget;
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  // Uses the `block` parameter because block_ has the base type, which is not the one the
  // QR-specific fields are reached through here.
  l->addWidget(new KeyValueTextField(block->keyValueForm, block->formKey, false, nameCheck(block_, template_)));
  auto* colourRow = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("颜色："));
  auto* colour = new FontColorDropDownButton(block->color);
  label->setBuddy(colour);
  colourRow->addWidget(label);
  colourRow->addWidget(colour, 1);
  l->addLayout(colourRow);
  addGroup(QStringLiteral("二维码："), box);
  finish();
}

AvatarStyleWidget::AvatarStyleWidget(std::shared_ptr<AvatarBlock> block, TemplatePtr t, QWidget* parent)
    : BlockStylePanel(block, std::move(t), parent) {
  setObjectName(QStringLiteral("avatarStyle"));
  addPositionGroup(true, true);
  addGroup(QStringLiteral("图片："), pictureTile(block_, template_));
  addGroup(QStringLiteral("头像："), new KeyValueTextField(block->keyValueForm, block->formKey, true,
                                                          nameCheck(block_, template_)));
  finish();
}

// Tries each kind in turn and returns null for a null block or a kind not listed, so a new block
// kind needs its own line here. If one kind ever derives from another, the derived one must be
// tested first.
QWidget* buildStyle(const BlockPtr& block, const TemplatePtr& t, QWidget* parent) {
  if (auto text = std::dynamic_pointer_cast<TextBlock>(block)) return new TextStyleWidget(text, t, parent);
  if (auto image = std::dynamic_pointer_cast<ImageBlock>(block)) return new ImageStyleWidget(image, t, parent);
  if (auto qr = std::dynamic_pointer_cast<QrCodeBlock>(block)) return new QrCodeStyleWidget(qr, t, parent);
  if (auto avatar = std::dynamic_pointer_cast<AvatarBlock>(block)) return new AvatarStyleWidget(avatar, t, parent);
  return nullptr;
}
