#include "scan_device_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "device_filter.h"
#include "device_format.h"
#include "device_widgets.h"
#include "scan_control.h"
#include "services/ble_plus_service.h"
#include "shell_style.h"
#include "utils/log.h"
#include "widgets/paginated_table.h"
#include "widgets/search_field.h"

namespace {

using Row = std::shared_ptr<BleDevice>;

const BleDevice& deviceOf(const Row& r) { return *r; }

bool rssiLess(const Row& a, const Row& b) { return a->rssi.value_or(0) < b->rssi.value_or(0); }

QList<TableColumn<Row>> columns() {
  return {
      {QStringLiteral("名称"),
       [](const Row& d, int role) { return role == Qt::DisplayRole ? QVariant(DeviceFormat::advertisedName(*d)) : QVariant(); }},
      {QStringLiteral("MAC"), [](const Row& d, int role) { return role == Qt::DisplayRole ? QVariant(d->deviceId()) : QVariant(); }},
      {QStringLiteral("电量"), [](const Row& d, int role) { return DeviceFormat::batteryCell(*d, role); }},
      {QStringLiteral("信号"),
       [](const Row& d, int role) {
         return role == Qt::DisplayRole ? QVariant(d->rssi ? QString::number(*d->rssi) : DeviceFormat::kNone) : QVariant();
       },
       rssiLess},
      {QStringLiteral("类型"),
       [](const Row& d, int role) { return role == Qt::DisplayRole ? QVariant(DeviceFormat::typeText(*d)) : QVariant(); }},
  };
}

}  // namespace

ScanDevicePage::ScanDevicePage(Selected onRefreshSelected, QStringList excludeDevices, std::optional<DeviceType> deviceType,
                               QWidget* parent)
    : QWidget(parent),
      onRefreshSelected_(std::move(onRefreshSelected)),
      exclude_(std::move(excludeDevices)),
      typeFilter_(deviceType),
      refreshTimer_(Scheduler::instance()) {
  setObjectName("scanDevicePicker");
  model_ = std::make_unique<ListTableModel<Row>>(
      columns(), TableRowAccess<Row>{[](const Row& d) { return d->isSelected; }, [](const Row& d, bool v) { d->isSelected = v; }});
  batteryDelegate_ = std::make_unique<BatteryCellDelegate>();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  auto* body = new QWidget;
  auto* bl = new QVBoxLayout(body);
  bl->setContentsMargins(16, 16, 16, 16);
  scroll->setWidget(body);

  table_ = new PaginatedTable;
  table_->setTitle(QStringLiteral("扫描设备列表"));
  table_->setColumnSpacing(30);
  search_ = new SearchField(QStringLiteral("搜索设备名称或MAC"));
  search_->setObjectName("searchField");
  search_->setFixedSize(260, 40);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    keyword_ = text;
    relist(true);
  });
  table_->addHeaderAction(search_);
  scanButton_ = new QPushButton;
  scanButton_->setObjectName("scanButton");
  scanButton_->setCursor(Qt::PointingHandCursor);
  scanButton_->setFocusPolicy(Qt::StrongFocus);
  connect(scanButton_, &QPushButton::clicked, this, [] { ScanControl::toggle(); });
  table_->addHeaderAction(scanButton_);

  table_->setModel(model_.get());
  table_->setColumnDelegate(Column::battery, batteryDelegate_.get());
  table_->setColumnWidth(Column::mac, 150);
  table_->setColumnWidth(Column::battery, 110);
  table_->setColumnWidth(Column::rssi, 90);
  table_->setRowsPerPage(rowsPerPage_);
  table_->setSortIndicator(sortColumnIndex_, sortAscending_);
  table_->onRowsPerPageChanged = [this](int n) { rowsPerPage_ = n; };
  table_->onPageChanged = [this](int first) { firstRowIndex_ = first; };
  table_->onSort = [this](int column, bool ascending) { sort(column, ascending); };
  bl->addWidget(table_);
  bl->addStretch(1);

  model_->setRows(getList());
  selectionSub_ = model_->selectionChanged.subscribe([this] {
    try {
      if (onRefreshSelected_) onRefreshSelected_(model_->selectedRows());
    } catch (const std::exception& e) {
      log::error("scan picker", e);
    }
  });
  BlePlusService& ble = BlePlusService::to();
  // Adverts arrive many times a second: the table re-reads the list at most once a turn.
  devicesSub_ = ble.devices.listen([this] {
    if (!refreshTimer_.isActive()) refreshTimer_.start(0, [this] { relist(false); });
  });
  stateSub_ = ble.state.listen([this] { syncScanButton(); });
  scanningSub_ = ble.isScanning.listen([this] { syncScanButton(); });
  style::followTheme(this, [this] { syncScanButton(); });
}

ScanDevicePage::~ScanDevicePage() {
  devicesSub_.reset();
  selectionSub_.reset();
  stateSub_.reset();
  scanningSub_.reset();
  refreshTimer_.cancel();
  delete table_;
  table_ = nullptr;
  ScanControl::release();
}

QList<Row> ScanDevicePage::getList(std::optional<int> initialFirstRowIndex) {
  DeviceFilter filter{keyword_, exclude_, typeFilter_};
  QList<Row> rows = filter.apply(BlePlusService::to().devices.items(), deviceOf);
  // The service re-sorts its list by signal at every advert, so a sort the operator chose is kept
  // by applying it again.
  if (userSorted_) {
    if (sortAscending_)
      std::stable_sort(rows.begin(), rows.end(), rssiLess);
    else
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return rssiLess(b, a); });
  }
  if (initialFirstRowIndex && table_) table_->goToFirstPage();
  return rows;
}

void ScanDevicePage::relist(bool jumpToFirstPage) { model_->setRows(jumpToFirstPage ? getList(0) : getList()); }

void ScanDevicePage::sort(int column, bool ascending) {
  if (column != Column::rssi) return;
  userSorted_ = true;
  sortColumnIndex_ = column;
  sortAscending_ = ascending;
  model_->sortBy(column, ascending);
  table_->setSortIndicator(column, ascending);
}

void ScanDevicePage::syncScanButton() {
  const QColor primary = QColor::fromRgba(shell::theme().colorScheme.primary);
  const QColor grey(0x9E, 0x9E, 0x9E);
  const auto [glyph, text, enabled] =
      ScanControl::face(DeviceIcons::sync, QStringLiteral("扫描设备"), QStringLiteral("停止"));
  const QColor colour = enabled ? primary : grey;
  scanButton_->setText(text);
  scanButton_->setIcon(shell::icon(glyph, 18, colour));
  scanButton_->setEnabled(enabled);
  scanButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 7px 14px; border: 1px solid %2;"
                                            " border-radius: 18px; background: transparent; }"
                                            "QPushButton:hover { background: rgba(0,0,0,0.04); }")
                                 .arg(colour.name(), enabled ? QStringLiteral("#79747e") : QStringLiteral("#d0d0d0")));
}
