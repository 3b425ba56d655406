#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>

class WindowControl;

// One 30 x 30 caption button, drawn for the theme's brightness.
class CaptionButton : public QAbstractButton {
 public:
  enum class Kind { minimize, maximize, restore, close };
  explicit CaptionButton(Kind kind, QWidget* parent = nullptr);
  void setKind(Kind k);
  Kind kind() const { return kind_; }
  QSize sizeHint() const override { return {30, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  Kind kind_;
};

// Minimise, maximise or restore, close.
class WindowButtons : public QWidget {
 public:
  explicit WindowButtons(QWidget* parent = nullptr);
  // Redraws the maximise button for the window's state.
  void refresh();

 protected:
  bool event(QEvent* e) override;

 private:
  CaptionButton* minimize_;
  CaptionButton* maximize_;
  CaptionButton* close_;
};

// 40 high: logo, name, window buttons; dragging the title area moves the window.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* parent = nullptr);
  WindowButtons* buttons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  WindowButtons* buttons_;
  bool dragging_ = false;
  QPoint grab_;
};
