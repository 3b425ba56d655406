#pragma once
// A question with the buttons "关闭" (closes) and "确定" (runs the action), as every page asks before
// deleting. The dialog deletes itself once closed.

#include <QDialog>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QPushButton;

class ConfirmDialog : public QDialog {
 public:
  // Runs on "确定" and answers whether the dialog closes (a failed deletion may keep it open). It
  // reports its own failures; one that still escapes is logged and keeps the dialog open.
  using Action = std::function<QCoro::Task<bool>()>;

  ConfirmDialog(const QString& title, const QString& text, Action action, QWidget* parent = nullptr);

  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* closeButton() const { return close_; }

 private:
  QCoro::Task<> runAction();

  Action action_;
  QPushButton* confirm_;
  QPushButton* close_;
};
