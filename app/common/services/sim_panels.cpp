/*
 * Turns each rebuilt bitmap of a simulated device into files that another process can read. attach
 * hangs a callback on the devices it finds in the central; the callback hands the rebuilt transfer
 * to write, which draws one picture, saves it under a name per face and then saves the status. The
 * status goes last so that the faces it lists are already on disk when it changes. Failures are
 * logged and gathered in the returned flag, so one failed file does not stop the others.
 */
#include "services/sim_panels.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include "enums/device_type.h"
#include "utils/log.h"
#include "utils/panel_picture.h"

namespace {

// Twelve is a minimum width, filled with zeros on the left: 0x1F becomes "00000000001F". File
// names and the status entry both use this form, so they match.
QString addressText(quint64 address) { return QStringLiteral("%1").arg(address, 12, 16, QLatin1Char('0')).toUpper(); }

// The faces a start frame's side code names (3 a, 2 b, 1 both).
QStringList facesOf(int sideCode) {
  switch (sideCode) {
    case 1: return {QStringLiteral("a"), QStringLiteral("b")};
    case 2: return {QStringLiteral("b")};
    case 3: return {QStringLiteral("a")};
    // An unknown code gives no faces: write then saves no picture but still writes the status,
    // with an empty list.
    default: return {};
  }
}

// Written beside the target and renamed over it, so a reader sees the old file or the new one.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // Only commit replaces the target. Leaving before it lets QSaveFile drop its temporary file, so
  // a short write keeps the old content.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

QByteArray pngOf(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(80);  // fast: the files are rewritten after every transfer
  // Empty bytes stand for failure; write checks for them before it opens a picture file.
  if (!writer.write(picture)) return {};
  return bytes;
}

}  // namespace

QString SimPanels::pictureName(quint64 address, const QString& face) {
  return addressText(address) + QLatin1Char('-') + face + QStringLiteral(".png");
}

QString SimPanels::statusName(quint64 address) { return addressText(address) + QStringLiteral(".json"); }

bool SimPanels::write(const QString& folder, const SimDeviceSpec& device, const SimulatedDevice::Rebuilt& rebuilt,
                      int completeTransfers) {
  const QDir dir(folder);
  const QString id = addressText(device.address);
  const QStringList faces = facesOf(rebuilt.sideCode);
  QStringList written;
  bool ok = true;
  QString error;
  const std::optional<DeviceType> type = DeviceType::fromDeviceName(device.name);
  // A device name without a known type ends like a bitmap that fits no panel: with a null picture.
  const QImage picture = type ? panelPicture(rebuilt.bitmap, *type) : QImage();
  if (picture.isNull()) {
    log::error(QStringLiteral("simulated panel ") + id, QStringLiteral("the bitmap fits no panel of this device"));
    ok = false;
  } else {
    const QByteArray png = pngOf(picture);
    for (const QString& face : faces) {
      if (png.isEmpty() || !writeAtomically(dir.filePath(pictureName(device.address, face)), png, &error)) {
        log::error(QStringLiteral("simulated panel ") + id, QStringLiteral("cannot write ") + pictureName(device.address, face),
                   error);
        ok = false;
      } else {
        written << face;
      }
    }
  }
  // Written even after a failed picture, listing only the faces saved this time, so the packet and
  // transfer counts stay current.
  QJsonObject status;
  status.insert("name", device.name);
  status.insert("address", id);
  status.insert("faces", QJsonArray::fromStringList(written));
  status.insert("packets", rebuilt.packets);
  status.insert("completeTransfers", completeTransfers);
  if (!writeAtomically(dir.filePath(statusName(device.address)), QJsonDocument(status).toJson(), &error)) {
    log::error(QStringLiteral("simulated panel ") + id, QStringLiteral("cannot write ") + statusName(device.address),
               error);
    ok = false;
  }
  return ok;
}

void SimPanels::attach(SimulatedCentral& central, const QList<SimDeviceSpec>& devices, const QString& folder) {
  if (!QDir().mkpath(folder)) log::error(QStringLiteral("simulated panels: cannot make the folder ") + folder);
  for (const SimDeviceSpec& described : devices) {
    SimulatedDevice* device = central.device(described.address);
    if (!device) continue;
    // The folder and the description are captured by value, because the references given to attach
    // may be gone when a transfer ends. The result of write is dropped here since it logs its own
    // failures.
    device->setOnRebuilt([folder, described, device](const SimulatedDevice::Rebuilt& rebuilt) {
      try {
        write(folder, described, rebuilt, device->completeTransfers());
      } catch (const std::exception& e) {
        log::error(QStringLiteral("simulated panel"), e);
      }
    });
  }
}
