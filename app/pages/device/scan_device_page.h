#pragma once
// The picker of discovered (not necessarily bound) devices the task pages open in a dialog: the
// Bluetooth service's discovered list in a paginated table with a search field and a scan button;
// every tick is reported to the host. It never starts a scan by itself, and when it closes it lets
// the scan go (unless a refresh or a battery refresh still needs it).

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "entities/ble_device.h"
#include "reactive/signal.h"
#include "time/scheduler.h"
#include "widgets/table_rows_model.h"

class QLineEdit;
class QPushButton;
class PaginatedTable;
class BatteryCellDelegate;

class ScanDevicePage : public QWidget {
 public:
  using Selected = std::function<void(const QList<std::shared_ptr<BleDevice>>&)>;
  enum Column { name, mac, battery, rssi, type };

  // `onRefreshSelected`: the ticked devices (the service's own objects, in row order) after every
  // tick; `excludeDevices`: device ids never listed; `deviceType`: none lists every type.
  ScanDevicePage(Selected onRefreshSelected, QStringList excludeDevices, std::optional<DeviceType> deviceType,
                 QWidget* parent = nullptr);
  ~ScanDevicePage() override;

  QList<std::shared_ptr<BleDevice>> getList(std::optional<int> initialFirstRowIndex = std::nullopt);

  int rowsPerPage() const { return rowsPerPage_; }
  int firstRowIndex() const { return firstRowIndex_; }
  int sortColumnIndex() const { return sortColumnIndex_; }
  bool sortAscending() const { return sortAscending_; }

  PaginatedTable* table() const { return table_; }
  const ListTableModel<std::shared_ptr<BleDevice>>& rows() const { return *model_; }
  QLineEdit* searchField() const { return search_; }
  QPushButton* scanButton() const { return scanButton_; }

 private:
  void relist(bool jumpToFirstPage);
  void syncScanButton();
  void sort(int column, bool ascending);

  Selected onRefreshSelected_;
  QStringList exclude_;
  std::optional<DeviceType> typeFilter_;
  QString keyword_;
  int rowsPerPage_ = 10;
  int sortColumnIndex_ = Column::rssi;
  int firstRowIndex_ = 0;
  bool sortAscending_ = false;
  bool userSorted_ = false;

  std::unique_ptr<ListTableModel<std::shared_ptr<BleDevice>>> model_;
  std::unique_ptr<BatteryCellDelegate> batteryDelegate_;
  PaginatedTable* table_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* scanButton_ = nullptr;
  Timer refreshTimer_;
  Subscription devicesSub_;
  Subscription selectionSub_;
  Subscription stateSub_;
  Subscription scanningSub_;
};
