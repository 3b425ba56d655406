#include "desktop/tray.h"

#include <QMenu>
#include <QSystemTrayIcon>

QtTray::QtTray() = default;
QtTray::~QtTray() { delete icon_; }

bool QtTray::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTray::install(const QIcon& icon, const QString& tooltip, QMenu* menu, std::function<void()> onClick) {
  delete icon_;
  icon_ = new QSystemTrayIcon(icon);
  icon_->setToolTip(tooltip);
  icon_->setContextMenu(menu);  // the system opens it on a right click
  QObject::connect(icon_, &QSystemTrayIcon::activated, icon_,
                   [onClick = std::move(onClick)](QSystemTrayIcon::ActivationReason why) {
                     if (why == QSystemTrayIcon::Trigger && onClick) onClick();
                   });
  icon_->show();
}
