#pragma once
// A row of tabs, one per panel size: the type's name over its pixel size in small print (the
// "全部模板" tab has no size line). Exactly one is current.

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "enums/device_type.h"
#include "reactive/signal.h"

class QAbstractButton;
class QButtonGroup;

class SizeTabs : public QWidget {
 public:
  // `types`: none stands for every size ("全部模板").
  explicit SizeTabs(QList<std::optional<DeviceType>> types, QWidget* parent = nullptr);

  int current() const { return current_; }
  std::optional<DeviceType> currentType() const { return types_.value(current_); }
  void setCurrent(int i);
  QAbstractButton* tab(int i) const;
  int count() const { return int(types_.size()); }

  // Text of a tab: "全部模板", or the type's name and "800x480".
  static QString title(const std::optional<DeviceType>& t);
  static QString sizeText(const std::optional<DeviceType>& t);

  Signal<int> currentChanged;

 private:
  QList<std::optional<DeviceType>> types_;
  QList<QAbstractButton*> tabs_;
  int current_ = 0;
};
