/*
 * Builds, stores, restores and checks the blocks of a template. Each kind's toJson starts from
 * commonJson and adds its own keys; AbstractBlock::fromJson picks the kind from "type", and that
 * kind's fromJson constructs the block, lets readCommon fill the shared fields, then reads the
 * rest. A key added to a writer therefore needs its counterpart in the matching reader.
 * validatorForm compares a block with its siblings and, on failure, moves the selection to it so
 * that the editor can show its form.
 */
#include "entities/blocks.h"

#include "entities/json_read.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "time/scheduler.h"
#include "utils/log.h"

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, at the price of output
// such as 0.10000000000000001 for 0.1.
QString numberText(double v) { return QString::number(v, 'g', 17); }

// Padded to eight digits so a zero alpha stays visible: transparent red prints as 0x00FF0000.
QString colorText(QRgb c) { return QStringLiteral("0x") + QString::number(c, 16).toUpper().rightJustified(8, u'0'); }

// Text other than "italic" reads as normal instead of failing.
FontStyle fontStyleFromName(const QString& s) { return s == QLatin1String("italic") ? FontStyle::italic : FontStyle::normal; }
QString fontStyleName(FontStyle s) { return s == FontStyle::italic ? QStringLiteral("italic") : QStringLiteral("normal"); }

// Accepts single decorations only; a combined mask such as 3, underline plus overline, reads as
// none.
TextDecoration decorationFromMask(qint64 mask) {
  switch (mask) {
    case 1: return TextDecoration::underline;
    case 2: return TextDecoration::overline;
    case 4: return TextDecoration::lineThrough;
    default: return TextDecoration::none;
  }
}

// Colours are stored as 64-bit integers because opaque ones exceed the signed 32-bit range:
// 0xFF000000 is 4278190080. The cast takes the low 32 bits back.
QRgb argb(qint64 v) { return QRgb(quint32(v)); }

KeyValueForm readForm(const ValueMap& map) { return KeyValueForm::fromJson(json::map(json::required(map, "keyValueForm"), "keyValueForm")); }

}  // namespace

// Runs whenever a TextBlock is constructed, so it must also work without a configuration store. A
// missing store, or one that throws std::logic_error, leads to the fixed system font; other
// exceptions pass through.
FontFamily defaultBlockFont() {
  if (auto* config = Registry::instance().tryFind<ConfigStore>()) {
    try {
      return config->defaultFontFamily();
    } catch (const std::logic_error&) {
    }
  }
  return FontFamily{QStringLiteral("微软雅黑"), QStringLiteral("微软雅黑"), true, std::nullopt};
}

// ---- AbstractBlock

AbstractBlock::AbstractBlock(BlockType type, KeyValueForm form, QSizeF s) : keyValueForm(std::move(form)), size(s), type_(type) {}

// The selection is left out, so a restored block starts unselected.
ValueMap AbstractBlock::commonJson() const {
  return ValueMap{{"type", type_.name()},
                  {"x", x()},
                  {"y", y()},
                  {"size", SizeToJson::toJson(size())},
                  {"rotation", rotation()},
                  {"lockRatio", lockRatio()},
                  {"hidden", hidden()},
                  {"locked", locked()}};
}

ValueMap AbstractBlock::toJson() const { return commonJson(); }

// Counterpart of commonJson, except for "type", which the constructor has already set. Fields are
// set one by one, so an exception part way leaves the block half filled; the fromJson functions
// then drop it.
void AbstractBlock::readCommon(const ValueMap& map) {
  x.set(json::floating(map, "x"));
  y.set(json::floating(map, "y"));
  size.set(SizeToJson::fromJson(json::map(json::required(map, "size"), "size")));
  rotation.set(json::floating(map, "rotation"));
  lockRatio.set(json::boolean(map, "lockRatio"));
  hidden.set(json::boolean(map, "hidden"));
  locked.set(json::boolean(map, "locked"));
}

BlockPtr AbstractBlock::fromJson(const ValueMap& map) {
  const Value type = map.value("type");
  // A "type" that is not text takes the same path as an unknown name, so neither throws.
  const auto kind = type.isText() ? BlockType::fromString(type.toText()) : std::nullopt;
  if (!kind) {
    log::error(QStringLiteral("未知类型"));
    // Nothing else is read from the map here, so position and size are the defaults, not the
    // stored ones.
    return std::make_shared<TextBlock>(KeyValueForm(QString(), BlockType::text, QString()), QSizeF(100, 40));
  }
  switch (*kind) {
    case BlockType::text: return TextBlock::fromJson(map);
    case BlockType::image: return ImageBlock::fromJson(map);
    case BlockType::qrCode: return QrCodeBlock::fromJson(map);
    case BlockType::avatar: break;
  }
  return AvatarBlock::fromJson(map);
}

QString AbstractBlock::validatorForm(const QList<BlockPtr>& blocks, bool triggerFormValidation) {
  // Queued before the checks, so the panel's form is validated whether or not they pass. It has to
  // wait because the panel may only be built after the selection below.
  if (triggerFormValidation) FormValidation::validateLater(formKey, Scheduler::instance());
  // Clears every block first and then selects this one, so the order in the list does not matter.
  auto selectAlone = [&] {
    for (const BlockPtr& b : blocks) b->selected.set(false);
    selected.set(true);
  };
  const QString key = keyValueForm.key->value();
  // Trimming serves only the blank test; the comparison below uses the key as typed.
  if (key.trimmed().isEmpty()) {
    selectAlone();
    return QStringLiteral("请输入名称");
  }
  for (const BlockPtr& b : blocks) {
    // Keys have to be unique within one kind only: a text block and a QR code may both be named
    // "name", two text blocks may not.
    if (b.get() == this || b->type() != type()) continue;
    if (b->keyValueForm.key->value() == key) {
      selectAlone();
      return QStringLiteral("名称重复,请重新输入");
    }
  }
  // An empty string means the block passed.
  return {};
}

QString AbstractBlock::geometryText() const {
  return QStringLiteral("x: %1, y: %2, size: Size(%3, %4), rotation: %5")
      .arg(numberText(x()), numberText(y()), numberText(size().width()), numberText(size().height()), numberText(rotation()));
}

QString AbstractBlock::debugString() const {
  return QStringLiteral("AbstractBlock{%1, lockRatio: %2}").arg(geometryText(), lockRatio() ? "true" : "false");
}

// ---- TextBlock

TextBlock::TextBlock() : TextBlock(KeyValueForm(QString(), BlockType::text, QStringLiteral("新建文本")), QSizeF(100, 40)) {}

TextBlock::TextBlock(KeyValueForm form, QSizeF s) : AbstractBlock(BlockType::text, std::move(form), s), fontFamily(defaultBlockFont()) {}

ValueMap TextBlock::toJson() const {
  ValueMap m = commonJson();
  m.insert("keyValueForm", keyValueForm.toJson());
  m.insert("fontFamily", fontFamily().toJson());
  m.insert("fontSize", fontSize());
  m.insert("fontWeight", FontWeightExt::name(fontWeight()));
  m.insert("fontStyle", fontStyleName(fontStyle()));
  // Stored as a bit mask, which decorationFromMask turns back into the enum.
  m.insert("textDecoration", qint64(TextDecorationMask::mask(textDecoration())));
  m.insert("textAlign", TextAlignExt::name(textAlign()));
  m.insert("color", qint64(color()));
  return m;
}

std::shared_ptr<TextBlock> TextBlock::fromJson(const ValueMap& map) {
  // The size is a placeholder that readCommon replaces, and the default font is replaced just
  // after. A missing form throws before the block is created.
  auto b = std::make_shared<TextBlock>(readForm(map), QSizeF(100, 40));
  b->readCommon(map);
  b->fontFamily.set(FontFamily::fromJson(json::map(json::required(map, "fontFamily"), "fontFamily")));
  b->fontSize.set(json::floating(map, "fontSize"));
  b->fontWeight.set(FontWeightExt::fromName(json::text(map, "fontWeight")));
  b->fontStyle.set(fontStyleFromName(json::text(map, "fontStyle")));
  b->textDecoration.set(decorationFromMask(json::integer(map, "textDecoration")));
  b->textAlign.set(TextAlignExt::fromString(json::text(map, "textAlign")));
  b->color.set(argb(json::integer(map, "color")));
  return b;
}

QString TextBlock::debugString() const {
  return QStringLiteral("TextBlock{%1, value: %2, fontSize: %3, color: %4, lockRatio: %5}")
      .arg(geometryText(), keyValueForm.value->value(), numberText(fontSize()), colorText(color()),
           lockRatio() ? "true" : "false");
}

// ---- ImageBlock

ImageBlock::ImageBlock(QString s, QSizeF sz)
    : AbstractBlock(BlockType::image, KeyValueForm(QString(), BlockType::image, QString()), sz), src(std::move(s)) {}

// The form is not written, since the constructor always rebuilds the same empty one for pictures.
ValueMap ImageBlock::toJson() const {
  ValueMap m = commonJson();
  m.insert("src", src());
  return m;
}

std::shared_ptr<ImageBlock> ImageBlock::fromJson(const ValueMap& map) {
  auto b = std::make_shared<ImageBlock>(json::text(map, "src"), QSizeF(100, 40));
  b->readCommon(map);
  return b;
}

// Pictures have no field name to check, so no validation is queued and the selection stays as it
// is.
QString ImageBlock::validatorForm(const QList<BlockPtr>&, bool) { return {}; }

QString ImageBlock::debugString() const {
  return QStringLiteral("ImageBlock{%1, src: %2, lockRatio: %3}").arg(geometryText(), src(), lockRatio() ? "true" : "false");
}

// ---- QrCodeBlock

QrCodeBlock::QrCodeBlock() : QrCodeBlock(KeyValueForm(QString(), BlockType::qrCode, QString()), QSizeF(100, 100)) {}

QrCodeBlock::QrCodeBlock(KeyValueForm form, QSizeF s) : AbstractBlock(BlockType::qrCode, std::move(form), s) {}

ValueMap QrCodeBlock::toJson() const {
  ValueMap m = commonJson();
  m.insert("keyValueForm", keyValueForm.toJson());
  m.insert("color", qint64(color()));
  return m;
}

std::shared_ptr<QrCodeBlock> QrCodeBlock::fromJson(const ValueMap& map) {
  auto b = std::make_shared<QrCodeBlock>(readForm(map), QSizeF(100, 100));
  b->readCommon(map);
  // Unlike a text block's colour, this one may be absent from the map, and then reads as opaque
  // black.
  const auto c = json::optionalInteger(map, "color");
  b->color.set(c ? argb(*c) : QRgb(0xFF000000));
  return b;
}

QString QrCodeBlock::debugString() const {
  return QStringLiteral("QrCodeBlock{%1, lockRatio: %2}").arg(geometryText(), lockRatio() ? "true" : "false");
}

// ---- AvatarBlock

AvatarBlock::AvatarBlock(KeyValueForm form, QSizeF s) : AbstractBlock(BlockType::avatar, std::move(form), s) {}

// The picture path needs no key of its own because it is the form's value.
ValueMap AvatarBlock::toJson() const {
  ValueMap m = commonJson();
  m.insert("keyValueForm", keyValueForm.toJson());
  return m;
}

std::shared_ptr<AvatarBlock> AvatarBlock::fromJson(const ValueMap& map) {
  auto b = std::make_shared<AvatarBlock>(readForm(map), QSizeF(100, 100));
  b->readCommon(map);
  return b;
}

QString AvatarBlock::debugString() const {
  return QStringLiteral("AvatarBlock{%1, lockRatio: %2}").arg(geometryText(), lockRatio() ? "true" : "false");
}
