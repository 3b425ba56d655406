#pragma once
// "添加模板": a panel size, one of its built-in templates and a name make a new template, a copy of
// the built-in one, which the editor opens. Nothing is stored before the editor saves it.

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

#include "entities/template.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SizeTabs;

class AddTemplateDialog : public QDialog {
 public:
  // The page's folder and favourites flag become the new template's.
  AddTemplateDialog(std::optional<QString> folderId, bool favorite, QWidget* parent = nullptr);

  SizeTabs* tabs() const { return tabs_; }
  QLineEdit* nameField() const { return name_; }
  QLabel* nameError() const { return error_; }
  // The built-in templates each tab offers, in table order.
  const QList<TemplatePtr>& builtIns(int tab) const { return builtIns_.at(tab); }
  QAbstractButton* tile(const QString& builtInId) const;
  const std::optional<QString>& selectedId() const { return selected_; }

  // A click on a tile or its radio: selects it and puts its name into the name field.
  void choose(const QString& builtInId);
  // "创建模板": checks, closes and opens the editor on the copy, which it returns; null when a check
  // stopped it (the dialog stays).
  TemplatePtr create();

 private:
  void sync();

  std::optional<QString> folderId_;
  bool favorite_;
  SizeTabs* tabs_;
  QStackedWidget* pages_;
  QLineEdit* name_;
  QLabel* error_;
  QList<QList<TemplatePtr>> builtIns_;
  QList<QAbstractButton*> tiles_;
  std::optional<QString> selected_;
};
