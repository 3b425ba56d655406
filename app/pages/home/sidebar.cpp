#include "sidebar.h"

#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app_pages.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "settings_dialog.h"
#include "shell_style.h"
#include "widgets/accessible.h"

RailDestination::RailDestination(int index, const QString& title, char16_t icon, char16_t selectedIcon, QWidget* parent)
    : QAbstractButton(parent), index_(index), icon_(icon), selectedIcon_(selectedIcon) {
  setText(title);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(100, 64);
  setFocusPolicy(Qt::TabFocus);
  setObjectName(QStringLiteral("destination%1").arg(index));
}

void RailDestination::setSelected(bool s) {
  selected_ = s;
  update();
}

void RailDestination::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& cs = shell::theme().colorScheme;
  const QColor on = shell::rgb(cs.onSurface);
  const QRect pill(width() / 2 - 28, 4, 56, 34);
  if (selected_) {
    // The rail itself has the secondary container colour; the indicator stands out in the primary.
    QColor indicator = shell::rgb(cs.primary);
    indicator.setAlphaF(0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(indicator);
    p.drawRoundedRect(pill, 17, 17);
  } else if (underMouse() || hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(pill, 17, 17);
  }
  const int size = selected_ ? 30 : 26;
  const QColor colour = selected_ ? shell::rgb(cs.primary) : on;
  const QPixmap pm = shell::iconPixmap(selected_ ? selectedIcon_ : icon_, size, colour, !selected_);
  p.drawPixmap(pill.center().x() - size / 2 + 1, pill.center().y() - size / 2 + 1, pm);
  QFont f = font();
  f.setPixelSize(14);  // the medium body style
  if (selected_) f.setWeight(QFont::DemiBold);
  p.setFont(f);
  p.setPen(on);
  p.drawText(QRect(0, 42, width(), 20), Qt::AlignCenter, text());
}

namespace {

QToolButton* railButton(char16_t glyph, const QString& tip, const char* name) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  Accessible::nameByToolTip(b, tip);
  b->setAutoRaise(true);
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(40, 40);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::TabFocus);
  b->setProperty("glyph", int(glyph));
  return b;
}

// Menus draw their icons at the small icon size (16); the palettes of the theme menu are 24.
class ThemeMenuStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SmallIconSize) return 24;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

void selectTab(int index) {
  AppPages& pages = AppPages::to();
  pages.currentIndex.set(index);
}

Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
  setObjectName("sidebar");
  setMinimumWidth(100);
  setFixedWidth(100);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 12, 0, 0);
  l->setSpacing(8);
  AppPages& pages = AppPages::to();
  for (int i = 0; i < pages.menuList.size(); ++i) {
    const MenuEntry& e = pages.menuList[i];
    auto* d = new RailDestination(i, e.title, e.icon, e.selectedIcon);
    connect(d, &QAbstractButton::clicked, this, [i] { selectTab(i); });
    destinations_ << d;
    l->addWidget(d, 0, Qt::AlignHCenter);
  }
  l->addStretch(1);
  theme_ = railButton(icons::palette, QStringLiteral("主题颜色"), "themeButton");
  settings_ = railButton(icons::settings, QStringLiteral("系统设置"), "settingsButton");
  l->addWidget(theme_, 0, Qt::AlignHCenter);
  l->addSpacing(10 - l->spacing());
  l->addWidget(settings_, 0, Qt::AlignHCenter);
  l->addSpacing(20);
  connect(theme_, &QAbstractButton::clicked, this, [this] {
    QMenu* menu = buildThemeMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Beside the rail, its bottom level with the button's.
    const QPoint at = mapToGlobal(QPoint(width() + 4, theme_->geometry().bottom() - menu->sizeHint().height()));
    menu->popup(at);
  });
  connect(settings_, &QAbstractButton::clicked, this, [this] { openSettingsDialog(window()); });
  indexSub_ = pages.currentIndex.listen([this] { sync(); });
  if (auto* cfg = Registry::instance().tryFind<ConfigStore>()) themeSub_ = cfg->themeData.listen([this] { sync(); });
  sync();
}

Sidebar::~Sidebar() = default;

void Sidebar::sync() {
  const int current = AppPages::to().currentIndex();
  for (auto* d : destinations_) d->setSelected(destinations_.indexOf(d) == current);
  const QColor on = shell::rgb(shell::theme().colorScheme.onSurface);
  for (QAbstractButton* b : {theme_, settings_})
    b->setIcon(shell::icon(char16_t(b->property("glyph").toInt()), 24, on));
  update();
}

QMenu* Sidebar::buildThemeMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("themeMenu");
  auto* style = new ThemeMenuStyle;
  style->setParent(menu);
  menu->setStyle(style);
  menu->setStyleSheet(QStringLiteral(
      "QMenu { icon-size: 24px; color: #1d1b20; background: white; border: 1px solid #ddd; border-radius: 10px; padding: 6px 0; }"
      "QMenu::item { min-height: 48px; max-height: 48px; padding: 0 24px 0 12px; }"
      "QMenu::item:selected { background: rgba(0,0,0,0.06); }"
      "QMenu::item:disabled { color: #9e9e9e; }"
      "QMenu::icon { padding-left: 12px; }"));
  auto* cfg = Registry::instance().tryFind<ConfigStore>();
  const ColorSeed current = cfg ? cfg->themeColor() : ColorSeed(ColorSeed::baseColor);
  for (ColorSeed seed : ColorSeed::values()) {
    const bool selected = seed == current;
    // The palette keeps the member's colour on the disabled (current) item too.
    QIcon icon;
    const QPixmap pm = shell::iconPixmap(icons::palette, 24, QColor::fromRgba(seed.color()), !selected);
    icon.addPixmap(pm, QIcon::Normal);
    icon.addPixmap(pm, QIcon::Disabled);
    QAction* a = menu->addAction(icon, seed.label());
    a->setObjectName(seed.name());
    // Choosing the colour that is already chosen is impossible.
    a->setEnabled(!selected);
    connect(a, &QAction::triggered, this, [seed] {
      if (auto* c = Registry::instance().tryFind<ConfigStore>()) c->switchThemeColor(seed);
    });
  }
  return menu;
}

void Sidebar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), shell::rgb(shell::theme().colorScheme.secondaryContainer));
}
