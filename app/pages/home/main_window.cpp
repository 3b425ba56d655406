/*
 * Stacks the home page, a dimming scrim and the loading overlay in one frameless window, with the
 * notice bar above it, and decides what a close request does. An event filter on the application
 * tells it when its direct child dialogs show or hide, and the scrim follows.
 */
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

#include "app_exit.h"
#include "desktop/tray.h"
#include "home_page.h"
#include "loading_overlay.h"
#include "notice_bar.h"
#include "reactive/registry.h"
#include "title_bar.h"
#include "utils/loading.h"
#include "utils/notices.h"

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("mainWindow");
  setWindowTitle(QStringLiteral("norvane"));
  setWindowIcon(QIcon(QStringLiteral(":/assets/icons/logo.ico")));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  scrim_ = new QWidget(this);
  scrim_->setObjectName("scrim");
  scrim_->setAttribute(Qt::WA_StyledBackground);
  scrim_->setStyleSheet(QStringLiteral("#scrim { background: rgba(0, 0, 0, 138); }"));
  scrim_->hide();
  notice_ = new NoticeBar(this);
  overlay_ = new OverlayWidget(this);
  qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == this && e->type() == QEvent::Resize) scrim_->setGeometry(rect());
  if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && qobject_cast<QDialog*>(watched)) {
    bool open = false;
    // The dialog in the event is judged by the event's type, the others by being visible and
    // modal. When one of two open modal dialogs hides, the other keeps the scrim up.
    for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
      open = open || (d->isVisible() && d->isModal() && d != watched) || (d == watched && e->type() == QEvent::Show);
    scrim_->setGeometry(rect());
    scrim_->setVisible(open);
    if (open) {
      scrim_->raise();
      notice_->raise();
      overlay_->raise();
    }
  }
  return false;
}

// A facade is cleared just when it still points at this window's widget, so a replacement
// installed since stays.
MainWindow::~MainWindow() {
  // The facades must not keep calling widgets that are gone.
  if (Loading::overlay() == overlay_) Loading::install(nullptr);
  if (Notices::presenter() == notice_) Notices::install(nullptr);
}

void MainWindow::setHome(HomePage* home) {
  home_ = home;
  layout()->addWidget(home);
  // A child added later lies on top, so without these calls the page would cover the scrim and the
  // overlay. The order matters: the overlay is raised after the scrim and ends above it.
  scrim_->raise();
  notice_->raise();
  overlay_->raise();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (!preventClose_) return QWidget::closeEvent(e);
  // Keeps Qt from closing the window itself, whichever branch follows.
  e->ignore();
  auto* tray = Registry::instance().tryFind<Tray>();
  if (tray && tray->isAvailable()) {
    hide();
    return;
  }
  // No tray to bring the window back or to quit from: closing ends the program.
  AppExit::quit(0);
}

void MainWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && home_) home_->titleBar()->buttons()->refresh();
  QWidget::changeEvent(e);
}
