#include "global_back.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

#include "notice_bar.h"

namespace {
GlobalBack* installedBack = nullptr;
}

GlobalBack::~GlobalBack() {
  if (installedBack == this) installedBack = nullptr;
}

void GlobalBack::install(GlobalBack* back) { installedBack = back; }
GlobalBack* GlobalBack::installed() { return installedBack; }

bool GlobalBack::back() {
  if (bar_ && bar_->isShowing()) {
    bar_->closeBar();
    return true;
  }
  if (QWidget* top = QApplication::activeModalWidget()) {
    if (auto* d = qobject_cast<QDialog*>(top))
      d->reject();
    else
      top->close();
    return true;
  }
  return false;
}

bool GlobalBack::eventFilter(QObject* watched, QEvent* e) {
  // Each event passes the filter once per widget it is sent to; only its first receiver counts.
  if (!watched->isWidgetType()) return false;
  // An open menu closes on its own keys first.
  if (QApplication::activePopupWidget()) return false;
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      // A held key goes back one step; its repeats must not reach a dialog's own Escape either.
      if (!k->isAutoRepeat()) back();
      return true;
    }
  } else if (e->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(e)->button() == Qt::BackButton) {
      back();
      return true;
    }
  }
  return false;
}
