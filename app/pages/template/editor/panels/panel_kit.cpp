/*
 * Builds the small widgets and helpers that the editor's panels are put together from. Headings
 * and collapsible groups share one section bar that follows the theme colour, and a group's
 * checkable title button holds its folded state. Form mounts share a static table of tokens, so
 * that an older mount's destructor leaves a newer one under the same key alone.
 */
#include "panel_kit.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "widgets/section.h"
#include "widgets/style.h"

namespace panel {

QIcon icon(char16_t code, int size, const QColor& colour) { return style::icon(code, size, colour); }

QColor primary() { return style::rgb(style::theme().colorScheme.primary); }

QColor sectionColour() { return primary(); }

QLabel* title(const QString& text, int pointSize) {
  auto* l = new QLabel(text);
  QFont f = l->font();
  f.setBold(true);
  if (pointSize > 0) f.setPointSize(pointSize);
  l->setFont(f);
  return l;
}

namespace {
Section* themedSection() {
  auto* s = new Section(5, QMargins(0, 2, 0, 2));
  style::followTheme(s, [s] { s->setColor(sectionColour()); });
  return s;
}
}  // namespace

QWidget* heading(const QString& text) {
  auto* row = new QWidget;
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  l->addWidget(themedSection());
  l->addWidget(title(text));
  l->addStretch();
  return row;
}

QWidget* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: #e0e0e0; border: none;"));
  return line;
}

CollapsibleGroup::CollapsibleGroup(const QString& titleText, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  auto* head = new QWidget;
  auto* hl = new QHBoxLayout(head);
  hl->setContentsMargins(0, 0, 0, 0);
  hl->setSpacing(6);
  hl->addWidget(themedSection());
  toggle_ = new QToolButton;
  toggle_->setText(titleText);
  toggle_->setAccessibleName(titleText);
  toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toggle_->setLayoutDirection(Qt::RightToLeft);  // the fold arrow after the title
  toggle_->setAutoRaise(true);
  toggle_->setFocusPolicy(Qt::StrongFocus);
  toggle_->setCheckable(true);
  QFont f = toggle_->font();
  f.setBold(true);
  toggle_->setFont(f);
  toggle_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
  hl->addWidget(toggle_);
  hl->addStretch();
  l->addWidget(head);
  // Adding the content to the layout makes it a child of the group. This has to come before
  // setExpanded, because showing a widget without a parent opens it as a window.
  l->addWidget(content_);
  connect(toggle_, &QToolButton::toggled, this, [this](bool on) { setExpanded(on); });
  setExpanded(true);
}

bool CollapsibleGroup::expanded() const { return toggle_->isChecked(); }

// Serves both callers and clicks. setChecked emits toggled only on a change, and that signal leads
// back here; the nested call finds the button already in the wanted state, so it goes no deeper.
void CollapsibleGroup::setExpanded(bool on) {
  toggle_->setChecked(on);
  toggle_->setIcon(icon(on ? editor_icons::expandMore : icons::chevronRight, 18));
  content_->setVisible(on);
}

// Never refuses input: the text is replaced by its filtered form, and the cursor is pulled back
// only if it would lie past the end. With a digits-only filter, "1a2" with the cursor at 3 becomes
// "12" with the cursor at 2.
QValidator::State FilterValidator::validate(QString& input, int& pos) const {
  const QString kept = filter_(input);
  if (kept != input) {
    pos = std::min<int>(pos, int(kept.size()));
    input = kept;
  }
  return Acceptable;
}

namespace {
QHash<FormKey, quint64>& owners() {
  static QHash<FormKey, quint64> all;
  return all;
}
quint64 nextToken() {
  static quint64 next = 0;
  return ++next;
}
}  // namespace

FormMount::FormMount(FormKey key, std::function<void()> validate) : key_(key), token_(nextToken()) {
  // Inserting replaces a token already held for the key, so the newest mount becomes the owner.
  owners().insert(key, token_);
  FormValidation::mount(key, std::move(validate));
}

FormMount::~FormMount() {
  auto it = owners().find(key_);
  // If mounts 1 and 2 share a key, the table holds 2: destroying 1 returns here and leaves the
  // form mounted, while destroying 2 goes on to unmount it.
  if (it == owners().end() || it.value() != token_) return;
  owners().erase(it);
  FormValidation::unmount(key_);
}

void scrolling(QScrollArea* area, QWidget* content) {
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab stops on the controls inside, never on the bare area, which shows no focus.
  area->setFocusPolicy(Qt::NoFocus);
  area->verticalScrollBar()->setAccessibleName(QStringLiteral("滚动"));
  area->verticalScrollBar()->setFocusPolicy(Qt::TabFocus);
  area->setWidget(content);
  // The column takes the colour of whatever holds it (setWidget fills the content by default).
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
}

QString fieldStyle() {
  return QStringLiteral(
      "QLineEdit, QPlainTextEdit { border: 1px solid #c4c4c4; border-radius: 4px; padding: 3px 6px;"
      " background: white; }"
      "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %1; }")
      .arg(primary().name());
}

PrefixedField::PrefixedField(const QString& prefix, QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(7, 2, 4, 2);
  l->setSpacing(0);
  auto* label = new QLabel(prefix);
  label->setStyleSheet(QStringLiteral("color: #555;"));
  edit_ = new QLineEdit;
  edit_->setFrame(false);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; padding: 2px 0; }"));
  // The accessible name is the prefix without its colon: "X: " becomes "X".
  edit_->setAccessibleName(prefix.trimmed().remove(QLatin1Char(':')).trimmed());
  label->setBuddy(edit_);
  l->addWidget(label);
  l->addWidget(edit_, 1);
  edit_->installEventFilter(this);
  setFocusProxy(edit_);
  setAttribute(Qt::WA_StyledBackground, false);
}

bool PrefixedField::eventFilter(QObject* watched, QEvent* e) {
  // The box paints the border, not the inner field, so it needs its own repaint when the field's
  // focus changes.
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
  return QWidget::eventFilter(watched, e);
}

void PrefixedField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(edit_->hasFocus() ? primary() : QColor(0xc4, 0xc4, 0xc4), 1));
  p.setBrush(Qt::white);
  // Moving in by half a pixel keeps the 1-pixel border wholly inside the widget and its straight
  // edges sharp.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace panel
