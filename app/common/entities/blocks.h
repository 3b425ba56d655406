#pragma once
// The four kinds of template block. Every editable field is an observable so the canvas, the layer
// list and the panels redraw on a change. Blocks are shared by pointer between a template's list
// and the views that show them.

#include <QList>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <memory>

#include "entities/font_family.h"
#include "entities/form_validation.h"
#include "entities/type_key_value.h"
#include "enums/block_type.h"
#include "extension/json_ext.h"
#include "reactive/observable.h"
#include "value/value.h"

class AbstractBlock;
using BlockPtr = std::shared_ptr<AbstractBlock>;

enum class FontStyle { normal, italic };

class AbstractBlock {
 public:
  virtual ~AbstractBlock() = default;
  AbstractBlock(const AbstractBlock&) = delete;
  AbstractBlock& operator=(const AbstractBlock&) = delete;

  BlockType type() const { return type_; }

  // Data binding: the key names the field, the value is what is drawn. Pictures have (image, "", "").
  KeyValueForm keyValueForm;
  FormKey formKey = FormValidation::newKey();  // the key field's form in the style panel

  Observable<double> x{100.0};
  Observable<double> y{100.0};
  Observable<QSizeF> size;
  Observable<double> rotation{0.0};  // radians about the box centre, clockwise on screen
  Observable<bool> lockRatio{true};
  Observable<bool> hidden{false};
  Observable<bool> locked{false};
  Observable<bool> selected{false};  // not stored

  // The block's map: the common keys, then the kind's own.
  virtual ValueMap toJson() const;
  // Dispatches on "type"; an unknown or missing type is logged as "未知类型" and read as an empty
  // text block. Throws ValueError when the map breaks the kind's reading rules.
  static BlockPtr fromJson(const ValueMap& map);

  // The block's field check against the template's blocks: "请输入名称" for a blank key,
  // "名称重复,请重新输入" for a key another block of the same kind has; selects this block alone on
  // failure. Pictures never fail.
  virtual QString validatorForm(const QList<BlockPtr>& blocks, bool triggerFormValidation);

  virtual QString debugString() const;

 protected:
  AbstractBlock(BlockType type, KeyValueForm form, QSizeF size);
  void readCommon(const ValueMap& map);
  ValueMap commonJson() const;
  QString geometryText() const;

 private:
  BlockType type_;
};

class TextBlock : public AbstractBlock {
 public:
  // Defaults: form (text, "", "新建文本"), 100 x 40, the configured default font.
  TextBlock();
  TextBlock(KeyValueForm form, QSizeF size);

  Observable<FontFamily> fontFamily;
  Observable<double> fontSize{18.0};
  Observable<int> fontWeight{400};  // 100 ... 900
  Observable<FontStyle> fontStyle{FontStyle::normal};
  Observable<TextDecoration> textDecoration{TextDecoration::none};
  Observable<TextAlign> textAlign{TextAlign::left};
  Observable<QRgb> color{0xFF000000};

  ValueMap toJson() const override;
  static std::shared_ptr<TextBlock> fromJson(const ValueMap& map);
  QString debugString() const override;
};

class ImageBlock : public AbstractBlock {
 public:
  ImageBlock(QString src, QSizeF size);

  Observable<QString> src;  // an asset path beginning "assets" or a file path

  ValueMap toJson() const override;
  static std::shared_ptr<ImageBlock> fromJson(const ValueMap& map);
  QString validatorForm(const QList<BlockPtr>& blocks, bool triggerFormValidation) override;
  QString debugString() const override;
};

class QrCodeBlock : public AbstractBlock {
 public:
  // Defaults: form (qrCode, "", ""), 100 x 100, black.
  QrCodeBlock();
  QrCodeBlock(KeyValueForm form, QSizeF size);

  Observable<QRgb> color{0xFF000000};

  ValueMap toJson() const override;
  static std::shared_ptr<QrCodeBlock> fromJson(const ValueMap& map);
  QString debugString() const override;
};

// A portrait: the picture path is keyValueForm.value.
class AvatarBlock : public AbstractBlock {
 public:
  AvatarBlock(KeyValueForm form, QSizeF size);

  ValueMap toJson() const override;
  static std::shared_ptr<AvatarBlock> fromJson(const ValueMap& map);
  QString debugString() const override;
};

// The configured default font, or "微软雅黑" as a system font before the configuration is up.
FontFamily defaultBlockFont();
