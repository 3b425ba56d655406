#pragma once
// The design of one card or label face: a canvas of the panel's pixel size with a background and
// an ordered stack of blocks (index 0 drawn first). Stored in templateBox under its id.

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/blocks.h"
#include "entities/form_validation.h"
#include "enums/device_type.h"
#include "reactive/observable.h"
#include "value/value.h"

class QWidget;
class WorkerPool;
class Template;
using TemplatePtr = std::shared_ptr<Template>;
// The built-in templates are handed out const: nothing can fill or edit them in place.
using TemplateConstPtr = std::shared_ptr<const Template>;

// What the reserved keys are filled from: a device's id and the two bytes of its company id.
struct ReservedKeyValues {
  QString deviceId;            // "system_mac": 12 upper-case hex digits
  std::optional<int> version;  // "system_version": low byte; none without manufacturer data
  std::optional<int> battery;  // "system_batteryLevel": high byte
};

class Template : public std::enable_shared_from_this<Template> {
 public:
  Template(QString id, int width, int height, qint64 createTime);
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  QString id;
  Observable<std::optional<QString>> folderId;
  qint64 createTime = 0;
  Observable<bool> isFavorite{false};
  Observable<QString> name{QStringLiteral("我的模板")};
  int width = 0;
  int height = 0;
  Observable<bool> checked{false};     // ticked in the template list; not stored
  Observable<QStringList> categories;  // a set kept in insertion order
  FormKey formKey = FormValidation::newKey();
  Observable<std::optional<QRgb>> backgroundColor{std::optional<QRgb>(0xFFFFFFFF)};
  Observable<std::optional<QString>> backgroundImage;
  ObservableList<BlockPtr> blocks;

  Value toJson() const;
  // Throws ValueError when the map breaks the reading rules.
  static TemplatePtr fromJson(const ValueMap& map);
  // A copy through the map form: shares nothing, ticks and selections cleared, new form keys.
  TemplatePtr copy() const;

  // Writes toJson() into templateBox under id; a box error is logged and raised again.
  QCoro::Task<> save() const;
  // Removes id from templateBox when present (the stored record's "delete").
  QCoro::Task<> remove() const;
  // A fresh template read from the record stored under id; throws when there is none.
  static TemplatePtr formId(const QString& id);

  // A copy of the binding of every text, QR-code and avatar block, in block order.
  QList<KeyValueForm> keyValueFormList() const;

  // Fills the blocks keyed by the three reserved keys. Throws std::runtime_error when a block needs
  // the version or battery and the device has no manufacturer data (earlier blocks keep their values).
  void synchronizationBleDevice(const ReservedKeyValues& device);
  template <typename Device>
  void synchronizationBleDevice(const Device& device) {
    synchronizationBleDevice(ReservedKeyValues{device.deviceId(), device.version(), device.battery()});
  }
  // The same for showing a template: where the device advertises no manufacturer data the version and
  // battery read "--". Never throws.
  void displayBleDevice(const ReservedKeyValues& device);
  template <typename Device>
  void displayBleDevice(const Device& device) {
    displayBleDevice(ReservedKeyValues{device.deviceId(), device.version(), device.battery()});
  }
  // A copy filled from the device: the way to show or send a template that must not change.
  template <typename Device>
  TemplatePtr filledFor(const Device& device) const {
    TemplatePtr t = copy();
    t->synchronizationBleDevice(device);
    return t;
  }

  // The first validation message, or nothing. Clears every selection first.
  std::optional<QString> validator();
  // The name check: "请输入模板名称" for a blank name.
  QString validatorForm(bool triggerFormValidation);

  QString debugString() const;

  // ---- rendering (template_render.cpp)
  // The background layer and one layer per block, each width x height, straight-alpha RGBA.
  QList<QImage> convertToImageList() const;
  // The same layers, each handed to `use` (index 0 the background) as soon as it is drawn and dropped after.
  void forEachLayer(const std::function<void(qsizetype index, const QImage& layer)>& use) const;
  // The layers composited in order as they are drawn (what the encoder makes of the list), holding two
  // pictures at a time however many blocks there are.
  QImage flattenedLayers() const;
  QImage backgroundConvertToImage() const;
  // The panel bin of the device type, encoded in the pool.
  QCoro::Task<QByteArray> toBin(DeviceType type, WorkerPool& pool) const;
  // PNG of the dithered picture, encoded in the pool.
  QCoro::Task<QByteArray> convertToDithererImage(QList<QRgb> colors, WorkerPool& pool) const;
  // The same shown in a picture view.
  QCoro::Task<QWidget*> convertToDithererImageWidget(QList<QRgb> colors, WorkerPool& pool) const;
  // The preview view of this template (hidden blocks left out, no checkerboard).
  QWidget* toWidget(QWidget* parent = nullptr) const;
  // The preview as a picture of the template's size.
  QImage toImage() const;
  // Asks for a folder and writes the preview there as "<ms>.png"; false on cancel or any error.
  using FolderChooser = std::function<std::optional<QString>()>;
  QCoro::Task<bool> saveImageToLocal(FolderChooser chooseFolder = {}) const;
};
