#pragma once

// A modal bottom sheet over the editor: a dim barrier (a tap on it closes the sheet without a
// result), and at the bottom a sheet with a drag handle holding the content, at most `maxHeight`
// high. Escape closes it too (the editor routes it here while the sheet is open).

#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <any>
#include <optional>

#include "time/completer.h"

namespace pictavo {

class ModalBottomSheet : public QWidget {
 public:
  ModalBottomSheet(QWidget* over, QRgb background, int maxHeight);
  ~ModalBottomSheet() override;

  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  // Closes the sheet (once) with `value`, or without one.
  void closeWith(std::optional<std::any> value);
  const Completer<std::optional<std::any>>& result() const { return result_; }
  QRect sheetRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();

  QRgb background_;
  int maxHeight_;
  QPointer<QWidget> content_;
  Completer<std::optional<std::any>> result_;
};

}  // namespace pictavo
