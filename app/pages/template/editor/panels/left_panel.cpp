/*
 * Builds the editor's left column: a tab bar over a stack holding one page that adds blocks and
 * one that sets the template's background. The pages share the template and write to it directly,
 * or open a chooser dialog that is given the same template. Background redraws itself from the
 * template's changed signals, so changes made elsewhere show up as well. Left connects the tab
 * buttons to the stack by using the same numbers for button ids and page indexes.
 */
#include "left_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "asset_choosers.h"
#include "panel_kit.h"
#include "picture_tiles.h"
#include "shell_setup.h"
#include "widgets/style.h"
#include "values/tables.h"

namespace {

constexpr int kWidth = 130;
constexpr int kMargin = 8;

// A tab's column (the panel's margin, `spacing` apart), scrolling over the whole tab.
QVBoxLayout* scrollingColumn(QWidget* tab, int spacing) {
  // The returned layout belongs to the inner content widget, not to `tab`. Callers add their rows
  // to it and can reach the content widget through parentWidget(), as Module does for its style
  // sheet.
  auto* outer = new QVBoxLayout(tab);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget;
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  l->setSpacing(spacing);
  auto* area = new QScrollArea;
  panel::scrolling(area, content);
  outer->addWidget(area);
  return l;
}

QToolButton* bigButton(char16_t glyph, const QString& label, int iconSize) {
  auto* b = new QToolButton;
  b->setText(label);
  b->setAccessibleName(label);
  b->setIcon(panel::icon(glyph, iconSize));
  b->setIconSize(QSize(iconSize, iconSize));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// Dialog must be constructible from the template and a parent widget. The parent is the whole
// window, so the dialog does not hang on the narrow panel.
template <typename Dialog>
void openChooser(const TemplatePtr& t, QWidget* from) {
  Shell::openOnRoot(new Dialog(t, from->window()));
}

}  // namespace

// ---- Module

Module::Module(TemplatePtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  QVBoxLayout* l = scrollingColumn(this, 20);
  // The sheet is set on the column and reaches the buttons inside by inheritance, so the adders
  // need no sheets of their own.
  style::followTheme(l->parentWidget(), [column = l->parentWidget()] {
    column->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #e3e3e3; border-radius: 8px; padding: 8px 4px; background: #f7f7f8; }"
        "QToolButton:hover, QToolButton:focus { border-color: %1; background: %2; }")
                              .arg(panel::primary().name(), panel::primary().lighter(190).name()));
  });

  // The other blocks are deselected first, so the new one ends up as the only selected block. It
  // is selected before it is appended, so whoever reacts to the list change finds it already
  // selected. The append must also come last because it moves the pointer away, leaving `block`
  // null.
  auto addBlock = [this](BlockPtr block) {
    for (const BlockPtr& b : template_->blocks) b->selected.set(false);
    block->selected.set(true);
    template_->blocks.append(std::move(block));
  };
  QToolButton* text = bigButton(editor_icons::textFields, QStringLiteral("文本"), 28);
  // Text and QR-code blocks are created at once with their defaults, while the picture and avatar
  // buttons open a chooser first.
  connect(text, &QToolButton::clicked, this, [addBlock] { addBlock(std::make_shared<TextBlock>()); });
  QToolButton* material = bigButton(editor_icons::image, QStringLiteral("素材"), 28);
  connect(material, &QToolButton::clicked, this, [this] { openChooser<ImageChooseDialog>(template_, this); });
  QToolButton* qr = bigButton(editor_icons::qrCode, QStringLiteral("二维码"), 28);
  connect(qr, &QToolButton::clicked, this, [addBlock] { addBlock(std::make_shared<QrCodeBlock>()); });
  QToolButton* avatar = bigButton(editor_icons::person, QStringLiteral("头像"), 28);
  connect(avatar, &QToolButton::clicked, this, [this] { openChooser<AvatarChooseDialog>(template_, this); });
  for (QToolButton* b : {text, material, qr, avatar}) l->addWidget(b);
  l->addStretch();
}

// Finds the button by its exact visible text, which bigButton() sets from the label, and returns
// null when no button carries it.
QToolButton* Module::adder(const QString& label) const {
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->text() == label) return b;
  return nullptr;
}

// ---- ColorCell

ColorCell::ColorCell(QRgb colour, const QString& name, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
  setCheckable(true);
  setAccessibleName(name);
  setToolTip(name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(28, 28);
}

void ColorCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // In the 28 x 28 cell this leaves a square of 25 x 25, from 1.5 to 26.5 across and 1 to 26 down.
  // The 2 pixels below it make room for the shadow, which is shifted down by 1.2.
  const QRectF box = QRectF(rect()).adjusted(1.5, 1, -1.5, -2);
  // A light shadow under the square.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRoundedRect(box.translated(0, 1.2), 5, 5);
  p.setBrush(QColor::fromRgba(colour_));
  const QColor black(0, 0, 0);
  if (isChecked()) {
    // Black gets a white border, since a dark one would not be visible on it; every other colour
    // gets a translucent black one.
    const QColor border = colour_ == 0xFF000000 ? QColor(Qt::white) : QColor(0, 0, 0, 138);
    p.setPen(QPen(border, 2));
    // A 2 pixel pen is centred on its path, so insetting by 1 puts the border's outer edge on the
    // box.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    // The check mark is white except on opaque white, where it would disappear.
    QPixmap mark = style::iconPixmap(editor_icons::check, 16, colour_ == 0xFFFFFFFF ? black : QColor(Qt::white));
    // Subtracting 8, half of the 16 pixel mark, centres it.
    p.drawPixmap(QPointF(box.center().x() - 8, box.center().y() - 8), mark);
  } else {
    p.setPen(QPen(QColor(0, 0, 0, 30), 1));
    p.drawRoundedRect(box, 5, 5);
  }
  if (hasFocus()) {
    p.setPen(QPen(panel::primary(), 1, Qt::DotLine));
    // The brush still holds the cell's colour here; without clearing it, the focus outline would
    // be filled and cover the border and the mark.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
}

// ---- Background

Background::Background(TemplatePtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  QVBoxLayout* l = scrollingColumn(this, 8);

  l->addWidget(panel::heading(QStringLiteral("颜色：")));
  l->addWidget(panel::divider());
  auto* grid = new QGridLayout;
  // Three cells and two gaps take 3 * 28 + 2 * 15 = 114 pixels, exactly the panel width of 130
  // less a margin of 8 on both sides. A change to any of these numbers affects the others.
  grid->setHorizontalSpacing(15);
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  const auto& colours = TableColors::colors();
  for (int i = 0; i < colours.size(); ++i) {
    auto* cell = new ColorCell(colours[i].color, colours[i].name);
    cell->setObjectName(QStringLiteral("colour%1").arg(i));
    connect(cell, &ColorCell::clicked, this, [this, cell] {
      // A second tap on the chosen colour leaves the background transparent.
      const QRgb c = cell->colour();
      // An unset background equals no colour, so the first click sets the cell's colour and a
      // second click on the same cell clears it.
      template_->backgroundColor.set(template_->backgroundColor() == c ? std::nullopt : std::optional<QRgb>(c));
      // The click has already toggled this cell's own check state, so all cells are set again from
      // the template.
      showColour();
    });
    // Fills rows of three: cell 7 goes to row 2, column 1.
    grid->addWidget(cell, i / 3, i % 3, Qt::AlignLeft);
    cells_.append(cell);
  }
  l->addLayout(grid);
  l->addSpacing(20);
  l->addWidget(panel::heading(QStringLiteral("图片：")));
  l->addWidget(panel::divider());

  pictureArea_ = new QStackedWidget;
  // A fixed height keeps the layout still when the button and the picture tile change places.
  pictureArea_->setFixedHeight(100);
  choose_ = bigButton(editor_icons::addPhoto, QStringLiteral("选择图片"), 30);
  choose_->setObjectName(QStringLiteral("chooseBackground"));
  QFont bold = choose_->font();
  bold.setBold(true);
  choose_->setFont(bold);
  // Replaces the fixed height policy from bigButton() so that the button fills the area.
  choose_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  style::followTheme(choose_, [b = choose_] {
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px dashed #c4c4c4; border-radius: 5px; background: #f7f7f8; }"
        "QToolButton:hover, QToolButton:focus { border-color: %1; }")
                         .arg(panel::primary().name()));
  });
  connect(choose_, &QToolButton::clicked, this, [this] { openChooser<BackgroundChooseDialog>(template_, this); });
  // The callback only clears the template's picture; the changed signal connected below then
  // brings the choose button back.
  tile_ = new BackgroundHoverImageWidget(template_, [this] { template_->backgroundImage.set(std::nullopt); });
  pictureArea_->addWidget(choose_);
  pictureArea_->addWidget(tile_);
  l->addWidget(pictureArea_);
  l->addStretch();

  template_->backgroundColor.changed.connect(this, [this] { showColour(); });
  template_->backgroundImage.changed.connect(this, [this] { showPicture(); });
  // The first display has to wait until the cells and both picture pages exist, because these two
  // methods use them.
  showColour();
  showPicture();
}

ColorCell* Background::cell(QRgb colour) const {
  for (ColorCell* c : cells_)
    if (c->colour() == colour) return c;
  return nullptr;
}

void Background::showColour() {
  // With no background colour set, nothing matches and every cell is unchecked. setChecked() does
  // not emit clicked, so the template is not written from here.
  for (ColorCell* c : cells_) c->setChecked(template_->backgroundColor() == c->colour());
}

// The focus has to be checked before the page switch, because hiding the old page can move it.
// With no focus widget, isAncestorOf() receives null and answers false.
void Background::showPicture() {
  // Moving the focus off a page that goes would leave it nowhere: it follows to the other page.
  const bool hadFocus = pictureArea_->currentWidget() && pictureArea_->currentWidget()->isAncestorOf(focusWidget());
  // The two pages have different pointer types, and the cast gives the conditional a common one.
  pictureArea_->setCurrentWidget(template_->backgroundImage() ? static_cast<QWidget*>(tile_) : choose_);
  if (hadFocus) pictureArea_->currentWidget()->setFocus();
}

// ---- Left

Left::Left(TemplatePtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  setObjectName(QStringLiteral("editorLeft"));
  setFixedWidth(kWidth);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 6, 0, 6);
  l->setSpacing(10);

  auto* bar = new QWidget;
  auto* bl = new QHBoxLayout(bar);
  bl->setContentsMargins(4, 0, 4, 0);
  bl->setSpacing(0);
  auto tabButton = [](char16_t glyph, const QString& label) {
    auto* b = new QToolButton;
    b->setText(label);
    b->setAccessibleName(label);
    b->setIcon(panel::icon(glyph, 20));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPointSize(16);
    f.setBold(true);
    b->setFont(f);
    return b;
  };
  components_ = tabButton(editor_icons::widgets, QStringLiteral("组件"));
  backgroundTab_ = tabButton(editor_icons::image, QStringLiteral("背景"));
  style::followTheme(bar, [bar] {
    bar->setStyleSheet(QStringLiteral("QToolButton { border: none; border-bottom: 3px solid transparent; padding: 2px; color: #555; }"
                                      "QToolButton:checked { border-bottom: 3px solid %1; color: %1; }"
                                      "QToolButton:focus { background: %2; }")
                           .arg(panel::primary().name(), panel::primary().lighter(190).name()));
  });
  // The ids 0 and 1 must match the order in which the pages are added to the stack, since
  // showTab() uses the clicked id as the stack index.
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  group->addButton(components_, 0);
  group->addButton(backgroundTab_, 1);
  bl->addWidget(components_);
  bl->addWidget(backgroundTab_);
  l->addWidget(bar);

  stack_ = new QStackedWidget;
  module_ = new Module(template_);
  background_ = new Background(template_);
  stack_->addWidget(module_);
  stack_->addWidget(background_);
  l->addWidget(stack_, 1);
  // idClicked reports clicks but not setChecked(), so showTab() does not call itself through the
  // group.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { showTab(id); });
  showTab(0);
}

int Left::currentTab() const { return stack_->currentIndex(); }

// Expects 0 or 1. showTab(1) checks the background button, the exclusive group unchecks the other
// one, and the stack moves to page 1.
void Left::showTab(int i) {
  (i == 0 ? components_ : backgroundTab_)->setChecked(true);
  stack_->setCurrentIndex(i);
}

void Left::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Only the rounded shape is painted, so whatever lies behind the panel remains visible at its
  // corners.
  p.drawRoundedRect(QRectF(rect()), 15, 15);
}
