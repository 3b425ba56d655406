#pragma once
// The frame every dialog of the task pages shares: a title row (title at the left, an optional text
// in the centre, the close icon "关闭" at the right), the body, and a row of buttons at the bottom.
// It deletes itself once closed.

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

class DialogFrame : public QDialog {
 public:
  DialogFrame(const QString& objectName, const QString& title, QWidget* parent = nullptr);

  QVBoxLayout* body() const { return body_; }
  QHBoxLayout* buttons() const { return buttons_; }
  QToolButton* closeIcon() const { return close_; }
  // The text in the middle of the title row ("共 3 个设备").
  void setCentreText(const QString& text);
  QLabel* centreLabel() const { return centre_; }
  // As large as the main window less a margin (the window's standard size before it exists).
  void fitToWindow(int margin = 40);

 private:
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
  QToolButton* close_;
  QLabel* centre_;
};
