#pragma once
// The dialog that adds a folder or renames one: a name field and "关闭" / "确定". Both the template
// folders and the record groups use it, each with its own texts. It deletes itself once closed.

#include <QDialog>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/folder.h"

class QLabel;
class QLineEdit;
class QPushButton;

struct FolderDialogTexts {
  QString title;  // "新增文件夹" / "新增分组", also when renaming
  QString hint;   // "请输入文件夹名称" / "请输入分组名称": the field's hint and its empty-name message
};

class FolderDialog : public QDialog {
 public:
  // A new folder of `type` (a fresh id, now as its time), or `existing` renamed.
  FolderDialog(FolderType type, FolderDialogTexts texts, std::optional<Folder> existing = {}, QWidget* parent = nullptr);

  // What "确定" and Enter do: checks the name (not trimmed), saves under "正在保存", says
  // "保存成功" and closes, or says "保存失败" and stays open. True when saved.
  QCoro::Task<bool> submit();

  const Folder& folder() const { return folder_; }
  QLineEdit* field() const { return field_; }
  QLabel* errorText() const { return error_; }

 private:
  QCoro::Task<> submitFromButton();

  FolderDialogTexts texts_;
  Folder folder_;
  QLineEdit* field_;
  QLabel* error_;
  QPushButton* confirm_;
  bool busy_ = false;
};
