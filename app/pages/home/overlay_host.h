#pragma once

#include <QApplication>
#include <QDialog>
#include <QWidget>

// An overlay of the main window shows over its topmost open modal dialog, since that dialog is a
// window of its own above the main window; with no dialog open, over the main window.
inline QWidget* overlayHost(QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window && modal->isVisible() && qobject_cast<QDialog*>(modal)) return modal;
  return window;
}

// Moves `self` onto `host` (it keeps `filter` on its host, for resizes and the host closing).
inline void moveOverlayTo(QWidget* self, QWidget* host, QObject* filter) {
  if (self->parentWidget() == host) return;
  if (QWidget* old = self->parentWidget()) old->removeEventFilter(filter);
  const bool shown = self->isVisible();
  self->setParent(host);
  host->installEventFilter(filter);
  if (shown) self->show();
}
