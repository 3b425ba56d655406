#pragma once

#include <QPointer>
#include <memory>
#include <qcoro/qcorotask.h>

#include "info_style.h"

class QPushButton;

namespace info_pages {

class InfoPageState;

// "导入Excel": the blank workbook to download and the area from which a workbook is chosen; a
// workbook with rows opens the editing grid in its place.
class ImportExcelDialog : public InfoDialog {
 public:
  explicit ImportExcelDialog(std::shared_ptr<InfoPageState> state, QWidget* parent = nullptr);

  // "选择文件": true when rows were read and the editing grid opened.
  QCoro::Task<bool> chooseFile();

 private:
  static QCoro::Task<bool> chooseInto(QPointer<ImportExcelDialog> dialog, std::shared_ptr<InfoPageState> state);

  std::shared_ptr<InfoPageState> state_;
  QPushButton* choose_;
};

}  // namespace info_pages
