#pragma once

#include <QPointer>
#include <QWidget>

// The main window as the shell drives it (the frameless window draws its own title bar).
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Normal state, in front, with the focus.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  virtual bool isMinimized() const = 0;
  virtual bool isMaximized() const = 0;
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  // A close request, as the system's close button makes one.
  virtual void close() = 0;
  // Lets the window manager move the window with the pointer; false when it cannot.
  virtual bool startSystemMove() = 0;
};

class QtWindowControl : public WindowControl {
 public:
  explicit QtWindowControl(QWidget* window) : w_(window) {}

  void show() override;
  void hide() override;
  bool isVisible() const override;
  bool isMinimized() const override;
  bool isMaximized() const override;
  void minimize() override;
  void restore() override;
  void maximize() override;
  void unmaximize() override;
  void close() override;
  bool startSystemMove() override;

 private:
  QPointer<QWidget> w_;
};
