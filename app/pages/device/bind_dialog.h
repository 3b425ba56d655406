#pragma once
// The bind dialog: what a discovered device reports about itself and what its type can display, and
// the form where the operator names it and binds it. A bound device goes to the top of the registry
// once its record is stored.

#include <QDialog>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

#include "entities/ble_device.h"

class QLabel;
class QLineEdit;
class QPushButton;
class FactsTable;

// "我的" + the type's display name + "_" + the millisecond clock from its sixth digit on.
QString suggestedDeviceName(const BleDevice& device, qint64 nowMs);

// Binds `device` under `name`: the overlay shows "绑定中...", the copy bound gets its creation and
// update times and the name, is stored, and only then goes to the top of the registry; "绑定成功" or
// "绑定失败" follows, then the busy indicator closes. True when bound.
QCoro::Task<bool> bindDevice(std::shared_ptr<BleDevice> device, QString name);

class CustomForm : public QWidget {
 public:
  explicit CustomForm(std::shared_ptr<BleDevice> device, QWidget* parent = nullptr);

  const QString& myName() const { return myName_; }
  QLineEdit* nameField() const { return field_; }
  QPushButton* bindButton() const { return bind_; }
  QLabel* errorText() const { return error_; }

  // Told once a bind ran (bound or not); the dialog closes then.
  std::function<void(bool bound)> onBound;

  // Validates, then binds; an empty name shows "请输入设备名称" and binds nothing.
  void submit();

 private:
  std::shared_ptr<BleDevice> device_;
  QString myName_;
  QLineEdit* field_;
  QLabel* error_;
  QPushButton* bind_;
  bool busy_ = false;
};

class BindDeviceAlertDialog : public QDialog {
 public:
  explicit BindDeviceAlertDialog(std::shared_ptr<BleDevice> device, QWidget* parent = nullptr);

  CustomForm* form() const { return form_; }
  FactsTable* facts() const { return facts_; }

 private:
  CustomForm* form_;
  FactsTable* facts_;
};
