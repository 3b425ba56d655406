#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "enums/block_type.h"

namespace info_pages {

// The typed fields of a record as the card shows them: one row per field, the name in the left two
// fifths, the value in the right three: a text, a round avatar, a QR code, or nothing for a picture.
class FieldTable : public QWidget {
 public:
  struct Field {
    QString key;
    BlockType type;
    QString value;
  };
  static constexpr int kTextRow = 35;
  static constexpr int kOtherRow = 60;

  explicit FieldTable(QWidget* parent = nullptr);

  void setFields(QList<Field> fields);
  const QList<Field>& fields() const { return fields_; }
  int contentHeight() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QList<Field> fields_;
};

}  // namespace info_pages
