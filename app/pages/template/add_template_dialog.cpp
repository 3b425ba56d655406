/*
 * Lets the user pick a built-in template and a name, and turns them into a new template that opens
 * in the editor. The constructor builds one scrolling page of tiles per DeviceType, and a tab
 * change switches pages by index. Clicking a tile leads to choose(), which records the id, fills
 * the name field and has sync() check the matching tile on whichever page it sits. create() then
 * looks the recorded id up again, copies that template, closes the dialog and hands the copy to
 * the editor. The object name built from a template's id is the link between tiles and templates.
 */
#include "add_template_dialog.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>

#include "services/template_service.h"
#include "shell_setup.h"
#include "size_tabs.h"
#include "template_actions.h"
#include "thumbnail_cache.h"
#include "time/scheduler.h"
#include "utils/loading.h"
#include "widgets/accessible.h"
#include "widgets/style.h"

namespace {

constexpr int kMaxTile = 220;
constexpr int kTileSpacing = 20;
constexpr int kRadio = 18;

// One built-in template: thumbnail, "尺寸：" and the size, the name with a radio at the right.
class BuiltInTile : public QAbstractButton {
 public:
  // onClick runs after the tile has checked itself. The tile does not know its siblings: clearing
  // the previous choice is left to sync(), reached through choose().
  BuiltInTile(TemplatePtr t, std::function<void()> onClick) : t_(std::move(t)) {
    setObjectName(QStringLiteral("builtInTile_") + t_->id);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(t_->name());
    setAccessibleName(t_->name() + QStringLiteral("，尺寸：%1x%2").arg(t_->width).arg(t_->height));
    // A click on the selected one changes nothing, so the button never unchecks itself.
    connect(this, &QAbstractButton::clicked, this, [this, onClick] {
      setChecked(true);
      onClick();
    });
  }

 protected:
  // Lays out from the bottom up: name line, size line, and the picture gets what is left. In a
  // 220x198 tile the inner area is 200x178, the name starts at y 166, the size at 148, and the
  // picture box is 134 high.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& cs = style::theme().colorScheme;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, isChecked() ? style::withOpacity(cs.primaryContainer, 0.5) : QColor(0x9E, 0x9E, 0x9E, 38));
    if (hasFocus()) {
      p.setPen(QPen(style::rgb(cs.primary), 2));
      p.drawPath(path);
    }
    const QRect in = rect().adjusted(10, 10, -10, -10);
    const QRect nameLine(in.left(), in.bottom() - 21, in.width(), 22);
    const QRect sizeLine(in.left(), nameLine.top() - 18, in.width(), 16);
    const QRect thumbBox(in.left(), in.top(), in.width(), qMax(1, sizeLine.top() - 4 - in.top()));
    const QSize fit = ThumbnailCache::fitted(t_->width, t_->height, thumbBox.size());
    // The pixmap is kept between paints, since checking or focusing a tile repaints it without
    // changing the picture; a new fitted size draws it again.
    if (thumb_.isNull() || thumbSize_ != fit) {
      thumb_ = ThumbnailCache::draw(*t_, fit, devicePixelRatioF());
      thumbSize_ = fit;
    }
    const QRect at(thumbBox.left() + (thumbBox.width() - fit.width()) / 2,
                   thumbBox.top() + (thumbBox.height() - fit.height()) / 2, fit.width(), fit.height());
    p.drawPixmap(at.topLeft(), thumb_);
    p.setPen(QColor(0, 0, 0, 24));
    // Moved out by half a pixel, the one-pixel line falls just outside the picture instead of
    // covering its edge.
    p.drawRect(QRectF(at).adjusted(-0.5, -0.5, 0.5, 0.5));
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0x75, 0x75, 0x75));
    p.drawText(sizeLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("尺寸：%1x%2").arg(t_->width).arg(t_->height));
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::black);
    const QRect radio(nameLine.right() - kRadio + 1, nameLine.center().y() - kRadio / 2, kRadio, kRadio);
    // Indented equally on both sides, although the radio is only at the right, so the name stays
    // centred in the tile.
    const QRect text = nameLine.adjusted(kRadio + 4, 0, -kRadio - 4, 0);
    p.drawText(text, Qt::AlignCenter, QFontMetrics(f).elidedText(t_->name(), Qt::ElideRight, text.width()));
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = radio;
    // Replaces the state that initFrom() set, so the radio is drawn enabled, and on or off by the
    // tile's own check mark.
    o.state = QStyle::State_Enabled | (isChecked() ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &o, &p, this);
  }

 private:
  TemplatePtr t_;
  QPixmap thumb_;
  QSize thumbSize_;
};

// Tiles at most 220 wide, 20 apart, 10 wide to 9 high, as many to a row as fit.
class TileGrid : public QWidget {
 public:
  // Only stores the tile: positions come from resizeEvent(), and setParent() leaves a widget
  // hidden until its parent is shown. Tiles are therefore added before the grid is first shown.
  void add(QWidget* w) {
    w->setParent(this);
    tiles_ << w;
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const auto [cols, cell] = cells(w);
    // Rounds up, so a part-filled last row counts: 5 tiles in 3 columns make 2 rows. No tiles give
    // 0 rows, which the next line answers with height 0 rather than a negative gap.
    const int rows = (int(tiles_.size()) + cols - 1) / cols;
    return rows == 0 ? 0 : rows * cellHeight(cell) + (rows - 1) * kTileSpacing;
  }
  QSize sizeHint() const override { return {3 * kMaxTile + 2 * kTileSpacing, heightForWidth(3 * kMaxTile + 2 * kTileSpacing)}; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const auto [cols, cell] = cells(width());
    for (int i = 0; i < tiles_.size(); ++i)
      tiles_[i]->setGeometry((i % cols) * (cell + kTileSpacing), (i / cols) * (cellHeight(cell) + kTileSpacing), cell,
                             cellHeight(cell));
    // Keeps the holder from squeezing the rows, so the surrounding area scrolls instead. The value
    // depends on the width alone, so a resize that this causes in height sets the same minimum and
    // ends there.
    setMinimumHeight(heightForWidth(width()));
  }

 private:
  static int cellHeight(int cell) { return cell * 9 / 10; }
  static std::pair<int, int> cells(int w) {
    // The fewest columns whose tiles are no wider than kMaxTile.
    const int cols = qMax(1, int(std::ceil(double(w + kTileSpacing) / (kMaxTile + kTileSpacing))));
    // Shares out the width left after the gaps: 700 wide gives 3 columns of 220, while 701 needs a
    // fourth and each tile drops to 160. Both results are at least 1, so callers can divide by the
    // column count.
    return {cols, qMax(1, (w - kTileSpacing * (cols - 1)) / cols)};
  }
  QList<QWidget*> tiles_;
};

QLabel* label(const QString& text) {
  auto* l = new QLabel(text);
  l->setStyleSheet("font-size: 14px; font-weight: bold;");
  return l;
}

}  // namespace

// Tabs, pages_ and builtIns_ are all filled in the order of DeviceType::values(), and one index
// serves all three. Changing the order or skipping a type in one of them would show the wrong
// templates under a tab.
AddTemplateDialog::AddTemplateDialog(std::optional<QString> folderId, bool favorite, QWidget* parent)
    : QDialog(parent), folderId_(std::move(folderId)), favorite_(favorite) {
  QVBoxLayout* l = style::headedDialog(this, "addTemplateDialog", QStringLiteral("添加模板"), {24, 16, 24, 16}, 10);
  // As wide as the window lets it be.
  resize(Shell::windowSize() - QSize(40, 40));

  l->addWidget(label(QStringLiteral("选择模板：")));
  QList<std::optional<DeviceType>> types;
  for (DeviceType t : DeviceType::values()) types << std::optional<DeviceType>(t);
  tabs_ = new SizeTabs(types);
  l->addWidget(tabs_);

  l->addWidget(label(QStringLiteral("模板：")));
  auto* box = new QFrame;
  box->setObjectName("builtInBox");
  box->setStyleSheet("#builtInBox { border: 1px solid #e0e0e0; border-radius: 8px; }");
  auto* bl = new QVBoxLayout(box);
  bl->setContentsMargins(1, 1, 1, 1);
  pages_ = new QStackedWidget;
  const TemplateService& service = TemplateService::to();
  for (DeviceType t : DeviceType::values()) {
    builtIns_ << service.getDeviceDefaultTemplate(t);
    auto* grid = new TileGrid;
    for (const TemplatePtr& b : builtIns_.last()) {
      // The id is captured by value because the loop variable is gone by the time of a click.
      auto* tile = new BuiltInTile(b, [this, id = b->id] { choose(id); });
      grid->add(tile);
      tiles_ << tile;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    Accessible::nameScrollBars(scroll, QStringLiteral("内置模板"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    holder->setObjectName("builtInTiles");
    // The id selector keeps the white background on the holder; a bare rule would pass down to the
    // widgets inside it.
    holder->setStyleSheet("#builtInTiles { background: white; }");
    auto* hl = new QVBoxLayout(holder);
    hl->setContentsMargins(16, 16, 16, 16);
    hl->addWidget(grid);
    hl->addStretch(1);
    scroll->setWidget(holder);
    pages_->addWidget(scroll);
  }
  bl->addWidget(pages_);
  l->addWidget(box, 1);
  tabs_->currentChanged.connect(this, [this](int i) { pages_->setCurrentIndex(i); });

  l->addWidget(label(QStringLiteral("模板名称：")));
  name_ = new QLineEdit;
  name_->setObjectName("templateName");
  name_->setPlaceholderText(QStringLiteral("请输入模板名称"));
  name_->setAccessibleName(QStringLiteral("模板名称"));
  name_->setMinimumHeight(40);
  name_->setStyleSheet("QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 0 10px; }"
                       "QLineEdit:focus { border: 2px solid palette(highlight); }");
  l->addWidget(name_);
  error_ = new QLabel;
  error_->setObjectName("templateNameError");
  error_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(style::rgb(style::theme().colorScheme.error).name()));
  error_->hide();
  l->addWidget(error_);
  // Also fires when choose() fills in a name, so picking a tile clears the message too.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!t.isEmpty()) error_->hide();
  });

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  QPushButton* create = style::addDialogButtons(this, actions, QStringLiteral("创建模板"), "createButton").primary;
  create->setIcon(style::icon(icons::add, 18, Qt::white));
  l->addLayout(actions);
  // `this->` is needed: the local button named create hides the method inside the lambda.
  connect(create, &QPushButton::clicked, this, [this] { this->create(); });
}

// Searches the tiles of every tab, not just the visible one; null when no tile carries the id.
QAbstractButton* AddTemplateDialog::tile(const QString& builtInId) const {
  for (QAbstractButton* t : tiles_)
    if (t->objectName() == QStringLiteral("builtInTile_") + builtInId) return t;
  return nullptr;
}

// Replaces whatever name was typed before. An id that no tab holds leaves both selection and name
// as they were.
void AddTemplateDialog::choose(const QString& builtInId) {
  for (const QList<TemplatePtr>& tab : builtIns_)
    for (const TemplatePtr& t : tab)
      if (t->id == builtInId) {
        selected_ = builtInId;
        name_->setText(t->name());
      }
  sync();
}

// The tiles are in no button group, so this is what keeps at most one choice checked across all
// tabs. setChecked() does not emit clicked, so it cannot lead back into choose().
void AddTemplateDialog::sync() {
  for (QAbstractButton* t : tiles_) t->setChecked(selected_ && t->objectName() == QStringLiteral("builtInTile_") + *selected_);
}

// The name is checked before the selection, so with both missing only the name error appears.
// Either failure returns before anything is copied or closed.
TemplatePtr AddTemplateDialog::create() {
  if (name_->text().isEmpty()) {
    error_->setText(QStringLiteral("请输入模板名称"));
    error_->show();
    return nullptr;
  }
  TemplatePtr source;
  for (const QList<TemplatePtr>& tab : builtIns_)
    for (const TemplatePtr& t : tab)
      if (selected_ && t->id == *selected_) source = t;
  if (!source) {
    Loading::toast(QStringLiteral("请选择模板"));
    return nullptr;
  }
  TemplatePtr copy = source->copy();
  // From here on only the copy is changed: it gets its own id and creation time, so it is not
  // taken for the built-in template it came from.
  copy->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  copy->createTime = Scheduler::instance().nowMs();
  copy->name.set(name_->text());
  copy->isFavorite.set(favorite_);
  copy->folderId.set(folderId_);
  // Closes the dialog before the editor opens; the call after it uses only the local copy, not the
  // dialog's members.
  accept();
  TemplateActions::openEditor(copy);
  return copy;
}
