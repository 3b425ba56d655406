#pragma once
// The real services over simulated devices in virtual time (PageFixture), with bound devices and
// attempt logs made to measure.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <memory>

#include "entities/refresh_log.h"
#include "page_fixture.h"

class DeviceFixture : public PageFixture {
 protected:
  // A device as stored: its advertised name (none: no name), address and battery (none: no
  // manufacturer data, so neither battery nor version).
  static BleDevice device(std::optional<QString> advertised, quint64 address, std::optional<int> battery = 50,
                          QString myName = {}, qint64 createTime = 1000) {
    BleAdvertisement ad;
    ad.name = advertised;
    if (battery) ad.manufacturerSpecificData << ManufacturerData{quint16(*battery << 8 | 3), {}};
    return BleDevice(ad, createTime, std::move(myName), BlePeripheral::fromAddress(address), -60, createTime);
  }

  // Appends a bound device (stored too) to the registry.
  BleDevicePtr bind(BleDevice d) {
    BleDevicePtr p = makeObservable(std::move(d));
    runVoid(p->value().save());
    bound->bleDevices.append(p);
    return p;
  }

  RefreshLogPtr addLog(const QString& deviceId, RefreshStatus status, Side side, qint64 createTime,
                       std::shared_ptr<Template> templ = nullptr, QString deviceName = {}) {
    RefreshLog l;
    l.id = QStringLiteral("log-%1").arg(++logCount);
    l.deviceId = deviceId;
    l.deviceName = deviceName;
    l.status = status;
    l.side = side;
    l.createTime = createTime;
    l.template_ = std::move(templ);
    RefreshLogPtr p = makeObservable(std::move(l));
    engine->refreshLogs.prepend(p);
    return p;
  }

  // Shows `w` at a window size and lets it lay out.
  template <typename W>
  W* showWidget(W* w, QSize size = {1000, 700}) {
    w->resize(size);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    return w;
  }

  // The open top-level dialog of that class, if any.
  template <typename D = QDialog>
  D* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<D*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w)) delete d;
  }

  int logCount = 0;
};
