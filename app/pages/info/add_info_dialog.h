#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "entities/info.h"
#include "info_style.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace info_pages {

class InfoPageState;

// "添加信息": two presets of fields and the new record's title and description. "确定" prepares the
// record (in the chosen folder, a favourite under "我的收藏") and hands it to the side editor;
// nothing is stored here.
class AddInfoDialog : public InfoDialog {
 public:
  struct Preset {
    QString name;
    InfoPtr record;
  };
  // "详细信息版" and "简约信息版", each with a new record.
  static QList<Preset> makePresets();

  AddInfoDialog(std::shared_ptr<InfoPageState> state, std::function<void(InfoPtr)> openEditor, QWidget* parent = nullptr);

  void choosePreset(int index);
  int chosenPreset() const { return chosen_; }
  // "确定": false when the title or description is missing (the fields say so).
  bool confirm();

  QLineEdit* titleField() const { return title_; }
  QLineEdit* descriptionField() const { return description_; }
  QLabel* titleError() const { return titleError_; }
  QLabel* descriptionError() const { return descriptionError_; }
  const QList<Preset>& presets() const { return presets_; }

 private:
  std::shared_ptr<InfoPageState> state_;
  std::function<void(InfoPtr)> openEditor_;
  QList<Preset> presets_;
  QList<QRadioButton*> radios_;
  int chosen_ = 0;
  QLineEdit* title_;
  QLineEdit* description_;
  QLabel* titleError_;
  QLabel* descriptionError_;
};

}  // namespace info_pages
