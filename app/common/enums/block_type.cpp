#include "enums/block_type.h"

namespace {

struct Row {
  const char* name;
  const char* label;
  const char* icon;
};

const Row kRows[] = {
    {"text", "文本", "text_fields"},
    {"image", "图片", "image"},
    {"qrCode", "二维码", "qr_code"},
    {"avatar", "头像", "account_circle"},
};

}  // namespace

QString BlockType::name() const { return QString::fromLatin1(kRows[v_].name); }
QString BlockType::label() const { return QString::fromUtf8(kRows[v_].label); }
QString BlockType::icon() const { return QString::fromLatin1(kRows[v_].icon); }

std::optional<BlockType> BlockType::fromString(const QString& name) {
  for (BlockType t : values())
    if (t.name() == name) return t;
  return std::nullopt;
}
