#include "desktop/window_control.h"

#include <QWindow>

void QtWindowControl::show() {
  if (!w_) return;
  if (w_->isMinimized()) w_->setWindowState(w_->windowState() & ~Qt::WindowMinimized);
  w_->show();
  w_->raise();
  w_->activateWindow();
}

void QtWindowControl::hide() {
  if (w_) w_->hide();
}
bool QtWindowControl::isVisible() const { return w_ && w_->isVisible(); }
bool QtWindowControl::isMinimized() const { return w_ && w_->isMinimized(); }
bool QtWindowControl::isMaximized() const { return w_ && w_->isMaximized(); }
void QtWindowControl::minimize() {
  if (w_) w_->showMinimized();
}
void QtWindowControl::restore() {
  if (!w_) return;
  w_->setWindowState(w_->windowState() & ~Qt::WindowMinimized);
  w_->show();
}
void QtWindowControl::maximize() {
  if (w_) w_->showMaximized();
}
void QtWindowControl::unmaximize() {
  if (w_) w_->showNormal();
}
void QtWindowControl::close() {
  if (w_) w_->close();
}
bool QtWindowControl::startSystemMove() {
  return w_ && w_->windowHandle() && w_->windowHandle()->startSystemMove();
}
