/*
 * Converts templates to and from maps, stores them, fills their blocks from a device and validates
 * them before use. The map form is the centre: save(), copy() and formId() all rest on toJson() or
 * fromJson(), so a new stored field has to be added to both or it is lost in copies as well as in
 * the box. Values are written through each block's observable value object, so whoever shares that
 * object sees the change too.
 */
#include "entities/template.h"

#include <stdexcept>

#include "entities/json_read.h"
#include "store/box_store.h"
#include "time/scheduler.h"
#include "utils/log.h"
#include "zelt/box.h"

namespace {

const QString kVersionKey = QStringLiteral("system_version");
const QString kMacKey = QStringLiteral("system_mac");
const QString kBatteryKey = QStringLiteral("system_batteryLevel");

QString colorText(const std::optional<QRgb>& c) {
  // Padded to eight digits so the alpha byte always shows: 0x00FF0000 prints as Color(0x00FF0000),
  // not Color(0xFF0000).
  return c ? QStringLiteral("Color(0x") + QString::number(*c, 16).toUpper().rightJustified(8, u'0') + ")" : QStringLiteral("null");
}

}  // namespace

Template::Template(QString i, int w, int h, qint64 t) : id(std::move(i)), createTime(t), width(w), height(h) {}

Value Template::toJson() const {
  ValueList list;
  for (const BlockPtr& b : blocks) list.append(b->toJson());
  const auto& folder = folderId();
  const auto& bgColor = backgroundColor();
  const auto& bgImage = backgroundImage();
  // `checked` and the form key are not written; a template read back starts unticked with a key of
  // its own. The colour is widened to 64 bits, so opaque white is stored as the positive number
  // 4294967295.
  return ValueMap{{"id", id},
                  {"folderId", folder ? Value(*folder) : Value()},
                  {"isFavorite", isFavorite()},
                  {"createTime", createTime},
                  {"name", name()},
                  {"width", width},
                  {"height", height},
                  {"backgroundColor", bgColor ? Value(qint64(*bgColor)) : Value()},
                  {"backgroundImage", bgImage ? Value(*bgImage) : Value()},
                  {"blocks", std::move(list)},
                  {"categories", ValueList::texts(categories())}};
}

TemplatePtr Template::fromJson(const ValueMap& map) {
  // The size is taken as stored; checkCanvas() refuses one outside 1..8192 when layers are drawn.
  auto t = std::make_shared<Template>(json::text(map, "id"), int(json::integer(map, "width")),
                                      int(json::integer(map, "height")), json::integer(map, "createTime"));
  t->isFavorite.set(json::boolean(map, "isFavorite"));
  t->name.set(json::text(map, "name"));
  t->folderId.set(json::optionalText(map, "folderId"));
  t->backgroundImage.set(json::optionalText(map, "backgroundImage"));
  const auto color = json::optionalInteger(map, "backgroundColor");
  // Only the low 32 bits are kept: 4294967295 and -1 both read as 0xFFFFFFFF. A missing or null
  // colour means no background colour, not the white a new template starts with.
  t->backgroundColor.set(color ? std::optional<QRgb>(QRgb(quint32(*color))) : std::nullopt);
  const Value& cats = map.value("categories");
  if (!cats.isNull()) {
    QStringList set;
    // Drops repeats and keeps the first place of each: a, b, a becomes a, b.
    for (const QString& c : cats.toList().toTexts())
      if (!set.contains(c)) set << c;
    t->categories.set(set);
  }
  const Value& list = json::required(map, "blocks");
  QList<BlockPtr> blocks;
  for (const Value& b : list.toList()) blocks << AbstractBlock::fromJson(json::map(b, "block"));
  t->blocks.assign(std::move(blocks));
  return t;
}

// The copy keeps the id and creation time, so saving it replaces the stored original unless the
// caller gives it a new id first.
TemplatePtr Template::copy() const { return fromJson(toJson().toMap()); }

QCoro::Task<> Template::save() const {
  try {
    BoxStore::templateBox().put(id, toJson());
  } catch (const std::exception& e) {
    log::error(QStringLiteral("save template error: ") + QString::fromUtf8(e.what()));
    throw;
  }
  co_return;
}

QCoro::Task<> Template::remove() const {
  try {
    zelt::Box& box = BoxStore::templateBox();
    // Removing a template that was never saved leaves the box untouched.
    if (box.contains(id)) box.remove(id);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete template error: ") + QString::fromUtf8(e.what()));
    throw;
  }
  co_return;
}

// Each call builds a separate object, so edits to one result do not show in another, and unsaved
// edits elsewhere are not seen.
TemplatePtr Template::formId(const QString& id) {
  const Value* stored = BoxStore::templateBox().find(id);
  if (!stored) throw std::runtime_error(("no template stored under " + id).toStdString());
  return fromJson(json::map(*stored, "template"));
}

QList<KeyValueForm> Template::keyValueFormList() const {
  QList<KeyValueForm> out;
  for (const BlockPtr& b : blocks) {
    if (b->type() == BlockType::image) continue;
    // A new form is built from the current key and value, so changing the result does not reach
    // the block.
    out << KeyValueForm(b->keyValueForm.key->value(), b->type(), b->keyValueForm.value->value());
  }
  return out;
}

namespace {

// Writes the device's values into the blocks of the reserved keys; `number` gives the text of the
// version and the battery, which a device without manufacturer data lacks.
template <typename Number>
void fillReservedKeys(ObservableList<BlockPtr>& blocks, const ReservedKeyValues& device, Number number) {
  // `number` is called only for a block whose key matches. A template without version or battery
  // blocks can thus be filled from a device that has neither value.
  for (const BlockPtr& b : blocks) {
    const QString key = b->keyValueForm.key->value();
    if (key == kVersionKey) b->keyValueForm.value->set(number(device.version));
    if (key == kMacKey) b->keyValueForm.value->set(device.deviceId);
    if (key == kBatteryKey) b->keyValueForm.value->set(number(device.battery));
  }
}

}  // namespace

void Template::synchronizationBleDevice(const ReservedKeyValues& device) {
  fillReservedKeys(blocks, device, [](const std::optional<int>& v) {
    if (!v) throw std::runtime_error("the device advertises no manufacturer data");
    return QString::number(*v);
  });
}

void Template::displayBleDevice(const ReservedKeyValues& device) {
  fillReservedKeys(blocks, device,
                   [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("--"); });
}

QString Template::validatorForm(bool triggerFormValidation) {
  // This only schedules the form's own check; the returned message is worked out at once and does
  // not wait for it. An empty string means the name passed, and a name of spaces alone does not.
  if (triggerFormValidation) FormValidation::validateLater(formKey, Scheduler::instance());
  if (name().trimmed().isEmpty()) return QStringLiteral("请输入模板名称");
  return {};
}

std::optional<QString> Template::validator() {
  for (const BlockPtr& b : blocks) b->selected.set(false);
  // The name comes before the blocks, and the first message ends the run, so blocks after a
  // failing one are not checked in this call. Each block gets the whole list, so it can be checked
  // against the others.
  if (QString m = validatorForm(true); !m.isEmpty()) return m;
  for (const BlockPtr& b : blocks)
    if (QString m = b->validatorForm(blocks.items(), true); !m.isEmpty()) return m;
  return std::nullopt;
}

QString Template::debugString() const {
  QStringList parts;
  for (const BlockPtr& b : blocks) parts << b->debugString();
  // One arg() call with all seven texts fills the places in a single pass, so a name containing
  // "%1" is printed as it is and not replaced in turn.
  return QStringLiteral("Template{id: %1, name: %2, width: %3, height: %4, backgroundColor: %5, backgroundImage: %6, blocks: [%7]}")
      .arg(id, name(), QString::number(width), QString::number(height), colorText(backgroundColor()),
           backgroundImage().value_or(QStringLiteral("null")), parts.join(QStringLiteral(", ")));
}
