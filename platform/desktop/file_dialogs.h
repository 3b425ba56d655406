#pragma once

#include <QString>

class QWidget;

// The native file dialogs; each returns "" when the user cancels.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) = 0;
  virtual QString pickFolder(QWidget* parent, const QString& title) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) override;
  QString pickFolder(QWidget* parent, const QString& title) override;
};
