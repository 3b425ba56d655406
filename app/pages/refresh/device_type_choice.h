#pragma once
// The three device-type tiles of the creation wizard, in the order RA_074, RD_026, RE_040: the chosen
// type drawn as a filled card with a blue check, a hovered one as a card with a grey check, the others
// without card. Each tile is a button: Tab reaches it, Space or Enter chooses it.

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

#include "enums/device_type.h"

class DeviceTypeTile : public QAbstractButton {
 public:
  DeviceTypeTile(DeviceType type, QWidget* parent = nullptr);

  DeviceType type() const { return type_; }
  bool hovered() const { return hovered_; }
  void setHovered(bool on);

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  DeviceType type_;
  QImage picture_;
  bool hovered_ = false;
};

class DeviceTypeChoice : public QWidget {
 public:
  // `current` starts hovered, as the chosen one.
  DeviceTypeChoice(DeviceType current, std::function<void(DeviceType)> onChoose, QWidget* parent = nullptr);

  void setCurrent(DeviceType type);
  DeviceType current() const { return current_; }
  DeviceTypeTile* tile(DeviceType type) const;

 private:
  DeviceType current_;
  std::function<void(DeviceType)> onChoose_;
  QList<DeviceTypeTile*> tiles_;
};
