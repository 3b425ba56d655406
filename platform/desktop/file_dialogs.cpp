#include "desktop/file_dialogs.h"

#include <QFileDialog>

QString QtFileDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, {}, filter);
}
QString QtFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}
QString QtFileDialogs::pickFolder(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}
