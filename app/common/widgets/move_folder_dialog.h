#pragma once
// The dialog that files items into one folder of a type ("移动文件夹"): the stored folders newest
// first with a radio each, the folder of the first item chosen at start (or the first folder), a
// click on the chosen radio clearing the choice (out of every folder). The template list and the
// record grid give it their own move. It deletes itself once closed.

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/folder.h"

class QAbstractButton;

class MoveFolderDialog : public QDialog {
 public:
  // Moves the items into the chosen folder (none: out of every folder) and reports its own result;
  // the dialog closes when it completes.
  using Move = std::function<QCoro::Task<>(std::optional<QString>)>;

  // `allTitle` names the first row of the page's folder column in the empty hint ("全部模板").
  MoveFolderDialog(FolderType type, std::optional<QString> firstItemFolder, const QString& allTitle, Move move,
                   QWidget* parent = nullptr);

  const QList<Folder>& folders() const { return folders_; }
  std::optional<int> chosen() const { return chosen_; }
  // A click on row `i`; on the chosen row's radio it clears the choice.
  void clickRow(int i);
  void clickRadio(int i);
  // What "确定" does.
  QCoro::Task<> confirm();

 private:
  QCoro::Task<> confirmFromButton();
  void sync();

  QList<Folder> folders_;
  std::optional<int> chosen_;
  Move move_;
  QList<QAbstractButton*> rows_;
  QAbstractButton* confirm_ = nullptr;
  bool busy_ = false;
};
