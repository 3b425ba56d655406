#pragma once

#include <QList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/folder.h"
#include "entities/info.h"
#include "info_style.h"

class QRadioButton;

namespace info_pages {

class InfoPageState;

// "移动文件夹": files the given records into one information folder, or into none when the choice
// is cleared. The folders are read once, when it opens.
class MoveFolder : public InfoDialog {
 public:
  MoveFolder(std::shared_ptr<InfoPageState> state, QList<InfoPtr> records, QWidget* parent = nullptr);

  const QList<Folder>& folders() const { return folders_; }
  std::optional<int> chosen() const { return chosen_; }
  // A tap on a tile: chooses it, or clears the choice when it is the chosen one.
  void tapFolder(int index);
  // "确定": moves (when there are folders), then closes in every case. True when moved.
  QCoro::Task<bool> confirm();

 private:
  void showChoice();

  std::shared_ptr<InfoPageState> state_;
  QList<InfoPtr> records_;
  QList<Folder> folders_;
  std::optional<int> chosen_;
  QList<QWidget*> tiles_;
  QList<QRadioButton*> radios_;
};

}  // namespace info_pages
