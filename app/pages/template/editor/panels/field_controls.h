#pragma once
// The small editing controls the block panels are made of. Each is bound to observables of a block:
// it writes every change into them at once and shows their value again whenever they change,
// whoever changed them.

#include <QSizeF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "entities/blocks.h"
#include "reactive/observable.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QToolButton;
class Template;

namespace panel {
class FormMount;
class PrefixedField;
}  // namespace panel

// Name ("名称：") and content ("内容：") of a data-bound block, as one form under `formKey` that the
// delayed validation of a save runs (the form never validates as the user types).
class KeyValueTextField : public QWidget {
 public:
  KeyValueTextField(KeyValueForm form, FormKey formKey, bool hideContent, std::function<QString()> validator,
                    QWidget* parent = nullptr);
  ~KeyValueTextField() override;

  QLineEdit* keyEdit() const { return key_; }
  QPlainTextEdit* valueEdit() const { return value_; }
  // The message of the last validation, empty when it passed or nothing was validated.
  QString errorText() const;
  // What the form mount runs: the validator's message under the name field.
  void validate();

 private:
  void fitValueHeight();

  KeyValueForm form_;
  std::function<QString()> validator_;
  QLineEdit* key_;
  QLabel* error_;
  QPlainTextEdit* value_ = nullptr;
  std::unique_ptr<panel::FormMount> mount_;
};

// A coordinate ("X: ", "Y: "): an optional minus and digits, shown truncated toward zero.
class NumberTextField : public QWidget {
 public:
  NumberTextField(Observable<double>& value, const QString& label, QWidget* parent = nullptr);
  QLineEdit* edit() const;

 private:
  void write();
  Observable<double>& value_;
  panel::PrefixedField* field_;
};

// Width ("宽: ") and height ("高: "), digits only. While the lock is on the other side follows the
// ratio (width / height).
class SizeTextField : public QWidget {
 public:
  SizeTextField(Observable<QSizeF>& size, bool lock, std::optional<double> ratio, QWidget* parent = nullptr);
  // The panels give the block's current lock and ratio after every size or lock change.
  void setRule(bool lock, std::optional<double> ratio);
  QLineEdit* widthEdit() const;
  QLineEdit* heightEdit() const;

 private:
  void showSize(bool force);
  Observable<QSizeF>& size_;
  bool lock_;
  std::optional<double> ratio_;
  panel::PrefixedField* width_;
  panel::PrefixedField* height_;
};

// A whole-degree field for a rotation in radians; digits only, 0 to 360.
class RotationTextField : public QWidget {
 public:
  explicit RotationTextField(Observable<double>& rotation, QWidget* parent = nullptr);
  QLineEdit* edit() const { return edit_; }

 private:
  Observable<double>& rotation_;
  QLineEdit* edit_;
};

// The framed box of the alignment buttons ("水平：", "垂直：") and the rotation ("旋转：") with its
// slider and degree field, on a block of a template (for the template's width and height).
class RotateHorizontallyAndVertically : public QWidget {
 public:
  RotateHorizontallyAndVertically(std::shared_ptr<AbstractBlock> block, std::shared_ptr<Template> templ,
                                  QWidget* parent = nullptr);
  QSlider* slider() const { return slider_; }
  RotationTextField* rotationField() const { return field_; }
  // The alignment button with this tooltip ("水平方向居中" and the like).
  QToolButton* button(const QString& tooltip) const;

 private:
  void showRotation();
  std::shared_ptr<AbstractBlock> block_;
  std::shared_ptr<Template> template_;
  QSlider* slider_;
  RotationTextField* field_;
};
