#pragma once

// The main editor's two bars: on top close, undo, redo and done (a progress ring until the picture
// is measured); at the bottom the six tools, centred in a row at most 600 wide that scrolls when
// the page is narrower.

#include <QScrollArea>
#include <QWidget>

#include "pictavo/page/controls.h"

namespace pictavo {

class Pictavo;

class EditorAppBar : public QWidget {
 public:
  explicit EditorAppBar(Pictavo* editor);
  void refresh();

  AppBarIconButton* closeButton() const { return close_; }
  AppBarIconButton* undoButton() const { return undo_; }
  AppBarIconButton* redoButton() const { return redo_; }
  AppBarIconButton* doneButton() const { return done_; }
  PlatformCircularProgressIndicator* progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Pictavo* editor_;
  AppBarIconButton* close_;
  AppBarIconButton* undo_;
  AppBarIconButton* redo_;
  AppBarIconButton* done_;
  PlatformCircularProgressIndicator* progress_;
};

class EditorBottomBar : public QWidget {
 public:
  explicit EditorBottomBar(Pictavo* editor);
  void refresh();
  // The tool buttons in order: paint, text, crop and rotate, filter, blur, emoji.
  const QList<FlatIconTextButton*>& tools() const { return tools_; }
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void layoutRow();

  Pictavo* editor_;
  QScrollArea* scroll_;
  QWidget* row_;
  QList<FlatIconTextButton*> tools_;
};

}  // namespace pictavo
