/*
 * Builds the common dialog layout from top to bottom: title row, body, button row. Subclasses fill
 * the layouts returned by body() and buttons(), which start out empty, and may call fitToWindow()
 * for the size.
 */
#include "dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "main_window.h"
#include "shell_setup.h"
#include "widgets/accessible.h"
#include "widgets/style.h"

DialogFrame::DialogFrame(const QString& objectName, const QString& title, QWidget* parent) : QDialog(parent) {
  setObjectName(objectName);
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  style::frameDialog(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(20, 12, 20, 14);
  l->setSpacing(10);
  auto* head = new QHBoxLayout;
  // Title, centre text and close icon each get stretch 1, which keeps the text near the middle
  // while it is shown.
  head->addWidget(style::dialogTitle(title), 1);
  centre_ = new QLabel;
  centre_->setObjectName("centreText");
  centre_->setAlignment(Qt::AlignCenter);
  centre_->hide();
  head->addWidget(centre_, 1);
  auto* right = new QHBoxLayout;
  right->addStretch(1);
  close_ = style::dialogCloseButton(this);
  right->addWidget(close_);
  head->addLayout(right, 1);
  l->addLayout(head);
  body_ = new QVBoxLayout;
  body_->setSpacing(10);
  l->addLayout(body_, 1);
  buttons_ = new QHBoxLayout;
  buttons_->setSpacing(12);
  l->addLayout(buttons_);
}

void DialogFrame::setCentreText(const QString& text) {
  centre_->setText(text);
  centre_->setVisible(!text.isEmpty());
}

void DialogFrame::fitToWindow(int margin) {
  const QSize window = Shell::windowSize();
  // With the default margin of 40, a 1280 x 800 window gives a 1240 x 760 dialog.
  resize(window.width() - margin, window.height() - margin);
}
