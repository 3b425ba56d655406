#pragma once

#include <QDialog>
#include <functional>

#include "reactive/observable.h"

class QLabel;
class QStackedWidget;

// What the settings dialog shows of the Bluetooth central; the Bluetooth service feeds it.
struct BluetoothStatus {
  enum class Adapter { unknown, unsupported, unauthorized, poweredOff, poweredOn };
  Adapter adapter = Adapter::unknown;
  bool scanning = false;
  bool operator==(const BluetoothStatus&) const = default;
};
// Registered by whoever knows the adapter; without one the dialog shows the adapter as unknown.
struct BluetoothStatusSource {
  Observable<BluetoothStatus> status;
};

// "正在扫描中...", "已开启", "已关闭", "未授权", "不支持", "未知".
QString bluetoothStateText(const BluetoothStatus& s);

class SettingsDialog : public QDialog {
 public:
  explicit SettingsDialog(QWidget* parent = nullptr);

  enum class Picture { off, scanning, on };
  Picture picture() const;
  QString stateText() const;

 private:
  void sync();

  QStackedWidget* picture_;
  QLabel* state_;
  Subscription statusSub_;
};

// Opens the dialog on the root window and returns at once.
SettingsDialog* openSettingsDialog(QWidget* window);
