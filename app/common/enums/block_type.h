#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Kind of a template block; stored by member name.
class BlockType {
 public:
  enum Value : std::uint8_t { text, image, qrCode, avatar };

  constexpr BlockType(Value v = text) : v_(v) {}
  constexpr operator Value() const { return v_; }

  QString name() const;
  QString label() const;  // "文本", "图片", "二维码", "头像"
  // Material icon (ligature name of the icon font): text_fields, image, qr_code, account_circle.
  QString icon() const;
  QString debugString() const { return QStringLiteral("BlockType.") + name(); }

  static constexpr std::array<BlockType, 4> values() { return {text, image, qrCode, avatar}; }
  // The member of exactly that name (case-sensitive), or nothing.
  static std::optional<BlockType> fromString(const QString& name);

 private:
  Value v_;
};
