// What the simulated panels write after a refresh: the encoder's own dithering, in the design's
// orientation, one file per face; nothing for a transfer that stopped early.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "entities/ble_device.h"
#include "services/ble_device_service.h"
#include "services/sim_panels.h"
#include "services/template_service.h"
#include "sim_run.h"
#include "utils/bitmap_encoder.h"

namespace {

SimDeviceSpec device(const QString& name, quint64 address, const QString& fault = "none") {
  SimDeviceSpec s;
  s.name = name;
  s.address = address;
  s.replyDelayMs = 0;
  s.fault = *SimFault::parse(fault);
  return s;
}

// The encoder's dithered preview of the panel picture: dithered in the panel's orientation, as the
// bin is, then turned back to the design.
QImage expectedPanel(const Template& templ, DeviceType type) {
  const QImage turned = rotateClockwise(flattenLayers(templ.convertToImageList()), type.rotation());
  const QByteArray png = imgImagesDithererToUint8List(BitmapMessage{{turned}, type.colorValues(), 0});
  return rotateClockwise(QImage::fromData(png, "PNG"), (360 - type.rotation()) % 360)
      .convertToFormat(QImage::Format_ARGB32);
}

QJsonObject readStatus(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// One entry per bound device, each with its own copy of the type's first default template.
QList<RefreshContentPtr> entriesFor(SimRun& run, const QList<quint64>& addresses) {
  QList<RefreshContentPtr> out;
  for (quint64 address : addresses)
    for (const BleDevicePtr& d : run.bound().bleDevices)
      if (d->value().peripheral.address() == address) {
        const TemplateConstPtr t = run.templates().getDeviceDefaultTemplate(*d->value().type()).first();
        out << std::make_shared<RefreshContent>(d, t->copy());
      }
  return out;
}

const quint64 kCard = 0xA4C138F01101ULL, kLabel = 0xA4C138F01102ULL, kSeven = 0xA4C138F01103ULL,
              kStops = 0xA4C138F01104ULL;

}  // namespace

TEST(SimPanels, EachFaceShowsTheEncodersDitheringAndStopsEarlyWriteNothing) {
  QTemporaryDir db, panels;
  const QList<SimDeviceSpec> devices = {device("RA_074_01", kCard), device("RD_026_02", kLabel),
                                      device("RE_040_03", kSeven), device("RD_026_04", kStops, "silent-after-packet:1")};
  SimRun run(devices, db.path(), SimRun::zeroLatency());
  SimPanels::attach(run.central(), devices, panels.path());

  const QList<RefreshContentPtr> first = entriesFor(run, {kCard, kLabel, kSeven, kStops});
  run.start(first, Side::a);
  ASSERT_TRUE(run.run());
  const QList<RefreshContentPtr> again = entriesFor(run, {kCard});
  run.start(again, Side::ab);
  ASSERT_TRUE(run.run());

  const QDir dir(panels.path());
  struct Case {
    RefreshContentPtr entry;
    QStringList faces;
    int transfers;
  };
  for (const Case& c : {Case{again[0], {"a", "b"}, 2}, Case{first[1], {"a"}, 1}, Case{first[2], {"a"}, 1}}) {
    const BleDevice& d = c.entry->bleDevice->value();
    SCOPED_TRACE(d.deviceId().toStdString());
    const QImage expected = expectedPanel(*c.entry->template_, *d.type());
    for (const QString& face : c.faces) {
      const QImage shown(dir.filePath(SimPanels::pictureName(d.peripheral.address(), face)));
      ASSERT_FALSE(shown.isNull()) << face.toStdString();
      EXPECT_EQ(shown.size(), d.type()->pixelSize());
      EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) == expected) << face.toStdString();
    }
    const QJsonObject status = readStatus(dir.filePath(SimPanels::statusName(d.peripheral.address())));
    EXPECT_EQ(status.value("name").toString(), d.advertisement.name.value_or(QString()));
    EXPECT_EQ(status.value("address").toString(), d.deviceId());
    EXPECT_EQ(status.value("faces").toArray().toVariantList(), QVariant(c.faces).toList());
    EXPECT_EQ(status.value("packets").toInt(), run.central().device(d.peripheral.address())->rebuilt()->packets);
    EXPECT_EQ(status.value("completeTransfers").toInt(), c.transfers);
  }
  // The table card got side a alone first: that picture is still there, replaced by the second one.
  EXPECT_FALSE(dir.exists(SimPanels::pictureName(kLabel, "b")));
  // A transfer that stopped after its first packet, seven times over, left nothing behind.
  EXPECT_EQ(dir.entryList(QDir::Files).filter("A4C138F01104"), QStringList());
  EXPECT_EQ(dir.entryList(QDir::Files).filter(".tmp", Qt::CaseInsensitive), QStringList());
}

TEST(SimPanels, AFolderThatCannotBeWrittenIsLoggedAndTheRefreshStillSucceeds) {
  QTemporaryDir db, scratch;
  const QString notAFolder = scratch.filePath("panels");
  {
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QList<SimDeviceSpec> devices = {device("RD_026_02", kLabel)};
  SimRun run(devices, db.path(), SimRun::zeroLatency());
  SimPanels::attach(run.central(), devices, notAFolder);
  const QList<RefreshContentPtr> entries = entriesFor(run, {kLabel});
  run.start(entries, Side::a);
  ASSERT_TRUE(run.run());
  EXPECT_EQ(entries[0]->refreshLog()->value().status, RefreshStatus::transferSuccess);
  EXPECT_TRUE(run.logText().contains("cannot write A4C138F01102-a.png")) << run.logText().toStdString();
  EXPECT_TRUE(run.logText().contains("cannot write A4C138F01102.json"));
}
