/*
 * Builds the detail page for the device its route was pushed with. DeviceInfoLogic::onInit has to
 * run first: it takes the device from the route's argument, and the page's constructor then looks
 * that logic up in the Registry. The preview and the statistics are given the shared device
 * pointer, while the facts table reads a copy, so later changes of the device do not reach its
 * rows.
 */
#include "device_info_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

#include "app_pages.h"
#include "device_format.h"
#include "device_previews.h"
#include "device_statistics.h"
#include "device_widgets.h"
#include "reactive/registry.h"

void DeviceInfoLogic::onInit() {
  bleDevice = AppPages::to().argumentAs<BleDevicePtr>();
  if (!bleDevice) throw std::invalid_argument("route argument without a device");
}

// ---------------------------------------------------------------------------------------- table

DeviceTableInfo::DeviceTableInfo(const BleDevicePtr& device, QWidget* parent)
    : QWidget(parent), bluetooth_(device->value()) {
  setObjectName("deviceTableInfo");
  const BleDevice& d = bluetooth_;
  QList<std::pair<QString, QWidget*>> rows = {{QStringLiteral("我的名称"), FactsTable::text(d.myName())}};
  rows.append(FactsTable::typeRows(d));
  rows.append({QStringLiteral("版本"), FactsTable::text(d.versionText())});
  facts_ = new FactsTable(rows, false, this);
  // Keeps a layout from squeezing the widget below the table's height, which would make the top
  // offset in resizeEvent negative.
  setMinimumHeight(facts_->height());
}

void DeviceTableInfo::resizeEvent(QResizeEvent*) {
  // 70 % of the width, centred.
  const int w = width() * 7 / 10;
  // A width of 1000 gives a table 700 wide that starts at x = 150.
  facts_->setGeometry((width() - w) / 2, (height() - facts_->height()) / 2, w, facts_->height());
}

// ---------------------------------------------------------------------------------------- page

DeviceInfoPage::DeviceInfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName("deviceInfoPage");
  auto* logic = Registry::instance().tryFind<DeviceInfoLogic>();
  if (!logic || !logic->bleDevice) throw std::runtime_error("device detail without its device");
  device_ = logic->bleDevice;

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  l->addWidget(new AppBar(QStringLiteral("设备详情"), this));
  auto* halves = new QHBoxLayout;
  halves->setContentsMargins(8, 8, 8, 8);
  halves->setSpacing(30);

  auto* left = new QVBoxLayout;
  left->setContentsMargins(8, 8, 8, 8);
  left->setSpacing(0);
  auto* heading = new QLabel(QStringLiteral("设备信息"));
  QFont hf = heading->font();
  hf.setPixelSize(18);
  hf.setBold(true);
  heading->setFont(hf);
  left->addWidget(heading);
  left->addSpacing(10);
  preview_ = deviceModel(device_);
  // The preview and the table have the same stretch factor, so they share the height left by the
  // heading and the spacings.
  left->addWidget(preview_, 1);
  left->addSpacing(30);
  table_ = new DeviceTableInfo(device_);
  left->addWidget(table_, 1);
  halves->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  right->setContentsMargins(8, 8, 8, 8);
  statistics_ = new DeviceRefreshStatistics(device_);
  right->addWidget(statistics_);
  halves->addLayout(right, 1);
  l->addLayout(halves, 1);
}
