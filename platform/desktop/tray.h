#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;

// The icon in the system tray: a click shows the window, the context menu holds the rest.
class Tray {
 public:
  virtual ~Tray() = default;
  // Some desktops have no tray (GNOME without extensions): then nothing can bring the window back.
  virtual bool isAvailable() const = 0;
  virtual void install(const QIcon& icon, const QString& tooltip, QMenu* menu, std::function<void()> onClick) = 0;
};

class QtTray : public Tray {
 public:
  QtTray();
  ~QtTray() override;
  bool isAvailable() const override;
  void install(const QIcon& icon, const QString& tooltip, QMenu* menu, std::function<void()> onClick) override;

 private:
  QSystemTrayIcon* icon_ = nullptr;
};
