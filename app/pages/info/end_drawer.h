#pragma once

#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

#include "entities/info.h"
#include "reactive/signal.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace info_pages {

class InfoPageState;

// The side editor, 500 wide: the header picture, title, description and the table of typed fields
// of a record. It edits a deep copy of the record; "保存" stores the copy and only then puts its
// values into the listed record (or lists it as new). Closing without saving changes nothing.
class EndDrawer : public QWidget {
 public:
  static constexpr int kWidth = 500;

  explicit EndDrawer(std::shared_ptr<InfoPageState> state, QWidget* parent = nullptr);

  // Starts editing a fresh copy of `record`.
  void edit(const InfoPtr& record);
  // The copy being edited.
  const InfoPtr& edited() const { return edited_; }
  // "保存": checks the title and description, stores, and asks to close on success.
  QCoro::Task<bool> save();

  // After a successful save or the close button: the host hides the drawer.
  Signal<> closeRequested;

  QLineEdit* titleField() const { return title_; }
  QPlainTextEdit* descriptionField() const { return description_; }
  QLabel* titleError() const { return titleError_; }
  QLabel* descriptionError() const { return descriptionError_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* saveButton() const { return save_; }
  QWidget* fieldTable() const { return table_; }

 private:
  void rebuildFields();
  void addFieldRow(int row, const TypeKeyValue& field);
  bool validate();

  std::shared_ptr<InfoPageState> state_;
  InfoPtr edited_;
  QLineEdit* title_;
  QPlainTextEdit* description_;
  QLabel* titleError_;
  QLabel* descriptionError_;
  QPushButton* add_;
  QPushButton* save_;
  QWidget* table_;
  QGridLayout* grid_;
  Subscription listSub_;
  std::vector<Subscription> fieldSubs_;
};

}  // namespace info_pages
