#pragma once
// The page of the device tab: a paginated table of the bound devices with search, type filter,
// sorting, ticks with select-all, deletion, a battery refresh of the ticked devices, the way to the
// search page and, per row, to the detail page. The same page is the bound-device picker of the task
// pages: give it `onRefreshSelected` and the management controls go; every tick is reported.

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "entities/ble_device.h"
#include "reactive/signal.h"
#include "widgets/table_rows_model.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class PaginatedTable;
class BatteryCellDelegate;

// The route's page controller; nothing looks it up.
struct DeviceLogic {};

class DevicePage : public QWidget {
 public:
  struct Options {
    // Set: the page is a picker, told of the ticked devices (in row order) after every tick.
    std::function<void(const QList<BleDevicePtr>&)> onRefreshSelected;
    // Device ids never listed (the devices already in the task).
    QStringList excludeDevices;
    // Set: the type filter is fixed to it and the type drop-down is not shown.
    std::optional<DeviceType> deviceType;
  };

  enum Column { name, mac, battery, type, createTime, action };

  explicit DevicePage(Options options = {}, QWidget* parent = nullptr);
  ~DevicePage() override;

  bool isPicker() const { return bool(options_.onRefreshSelected); }

  // The rows for the present search text, exclusions and type filter; with a first row the table
  // also jumps to its first page.
  QList<BleDevicePtr> getList(std::optional<int> initialFirstRowIndex = std::nullopt);

  // Page state.
  int rowsPerPage() const { return rowsPerPage_; }
  int firstRowIndex() const { return firstRowIndex_; }
  int sortColumnIndex() const { return sortColumnIndex_; }
  bool sortAscending() const { return sortAscending_; }
  const std::optional<DeviceType>& typeFilter() const { return typeFilter_; }
  const QString& keyword() const { return keyword_; }

  // Parts, for tests and the picker's host.
  PaginatedTable* table() const { return table_; }
  const ListTableModel<BleDevicePtr>& rows() const { return *model_; }
  QLineEdit* searchField() const { return search_; }
  QComboBox* typeBox() const { return typeBox_; }
  QPushButton* batteryButton() const { return battery_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* addButton() const { return add_; }

  // The delete dialog's "确定": deletes the ticked devices from the box, then from the list.
  void deleteSelected();

 private:
  void relist(bool jumpToFirstPage);
  void selectionChanged();
  void updateHeader();
  void sort(int column, bool ascending);
  void watchBatteryFlags();
  void confirmDelete();
  void refreshBattery();
  void openDetail(int row);

  Options options_;
  int rowsPerPage_ = 10;
  int sortColumnIndex_ = Column::createTime;
  int firstRowIndex_ = 0;
  bool sortAscending_ = false;
  std::optional<DeviceType> typeFilter_;
  QString keyword_;
  bool rowsAreRegistry_ = true;

  std::unique_ptr<ListTableModel<BleDevicePtr>> model_;
  std::unique_ptr<BatteryCellDelegate> batteryDelegate_;
  PaginatedTable* table_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* typeBox_ = nullptr;
  QPushButton* battery_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* add_ = nullptr;
  Subscription registrySub_;
  Subscription selectionSub_;
  std::vector<Subscription> batteryFlagSubs_;
};

// The three types the drop-down and the pickers offer, with their labels.
QString typeChoiceLabel(DeviceType t);
