#pragma once
// The editor's title bar, 60 high: the back control, the title "模板", and at the right "另存为"
// (route form only) and "保存".

#include <QPushButton>
#include <QToolButton>
#include <QWidget>

class EditorHeader : public QWidget {
 public:
  EditorHeader(bool offerSaveAs, QWidget* parent = nullptr);

  QToolButton* backButton() const { return back_; }
  QPushButton* saveButton() const { return save_; }
  // Null in the dialog form.
  QPushButton* saveAsButton() const { return saveAs_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QToolButton* back_;
  QPushButton* saveAs_ = nullptr;
  QPushButton* save_;
};
