/*
 * Builds the two bars around the main editor and wires their buttons straight to the editor's
 * methods. The bars keep no editing state: refresh() reads the history, the picture's state and
 * the tool registry anew. Nothing here subscribes to the editor, so refresh() has to be called
 * after such a change or the icons and buttons keep their old look. The bottom bar sizes its
 * button row by hand on each resize.
 */
#include "pictavo/page/editor_bars.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>

#include "pictavo/page/pictavo.h"
#include "pictavo/page/tool_registry.h"

namespace pictavo {

// The constructor ends with refresh(), so the editor's state manager and picture flags must
// already be usable when the bar is built.
EditorAppBar::EditorAppBar(Pictavo* editor) : QWidget(editor), editor_(editor) {
  setObjectName(QStringLiteral("MainEditorAppBar"));
  const PictavoConfigs& c = editor->configs();
  const ImageEditorIcons& ic = c.icons;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 8, 0);
  row->setSpacing(0);
  close_ = new AppBarIconButton(ic.closeEditor, 24, c.i18n.cancel, [editor] { editor->closeEditor(); },
                                QStringLiteral("MainEditorCloseButton"), this);
  undo_ = new AppBarIconButton(ic.undoAction, 24, c.i18n.undo, [editor] { editor->undoAction(); },
                               QStringLiteral("MainEditorUndoButton"), this);
  redo_ = new AppBarIconButton(ic.redoAction, 24, c.i18n.redo, [editor] { editor->redoAction(); },
                               QStringLiteral("MainEditorRedoButton"), this);
  done_ = new AppBarIconButton(ic.doneIcon, 28, c.i18n.done, [editor] { editor->doneEditing(); },
                               QStringLiteral("MainEditorDoneButton"), this);
  progress_ = new PlatformCircularProgressIndicator(this);
  progress_->setObjectName(QStringLiteral("MainEditorProgress"));
  progress_->setFixedSize(22, 22);
  row->addWidget(close_);
  row->addStretch(1);
  row->addWidget(undo_);
  row->addWidget(redo_);
  row->addSpacing(4);
  row->addWidget(done_);
  row->addWidget(progress_);
  row->addSpacing(13);
  refresh();
}

// Position 0 has nothing before it, so undo dims; at lastIndex() there is nothing after it, so
// redo dims. Only the icon colour changes here, not whether the button is enabled.
void EditorAppBar::refresh() {
  const StateManager& h = editor_->stateManager();
  const QColor on = Qt::white, off = QColor(255, 255, 255, 80);
  undo_->setIconColor(h.historyPosition >= 1 ? on : off);
  redo_->setIconColor(h.historyPosition < h.lastIndex() ? on : off);
  // An unreadable picture offers no done button at all.
  done_->setVisible(editor_->imageDecoded() && !editor_->imageFailed());
  // Of the done button and the ring at most one is shown: the ring until decoding ends, the button
  // after it, and neither once the picture has failed.
  progress_->setVisible(!editor_->imageDecoded() && !editor_->imageFailed());
}

void EditorAppBar::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(editor_->configs().imageEditorTheme.appBarBackgroundColor));
}

EditorBottomBar::EditorBottomBar(Pictavo* editor) : QWidget(editor), editor_(editor) {
  setObjectName(QStringLiteral("MainEditorBottomBar"));
  const PictavoConfigs& c = editor->configs();
  const ImageEditorIcons& ic = c.icons;
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("MainEditorBottomBarScroll"));
  // The buttons and the scroll bar are the stops; the area itself is none.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // layoutRow() sets the row's size itself; a resizable area would stretch or shrink the row to
  // its own.
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                       "#qt_scrollarea_viewport, #MainEditorBottomBarRow { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->horizontalScrollBar()->setAccessibleName(QStringLiteral("工具栏滚动条"));
  scroll_->horizontalScrollBar()->setFocusPolicy(Qt::TabFocus);
  // Created without a parent because setWidget() below hands it to the scroll area, which then
  // owns it.
  row_ = new QWidget;
  row_->setObjectName(QStringLiteral("MainEditorBottomBarRow"));
  row_->setAutoFillBackground(false);
  auto* l = new QHBoxLayout(row_);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  struct Tool {
    QString icon, label, key;
    QCoro::Task<> (Pictavo::*open)();
  };
  // The order matters: refresh() pairs these buttons with its registration flags by index.
  const Tool tools[] = {
      {ic.paintingEditor.bottomNavBar, c.i18n.paintEditor.bottomNavigationBarText, "open-painting-editor-btn",
       &Pictavo::openPaintingEditor},
      {ic.textEditor.bottomNavBar, c.i18n.textEditor.bottomNavigationBarText, "open-text-editor-btn",
       &Pictavo::openTextEditor},
      {ic.cropRotateEditor.bottomNavBar, c.i18n.cropRotateEditor.bottomNavigationBarText,
       "open-crop-rotate-editor-btn", &Pictavo::openCropRotateEditor},
      {ic.filterEditor, c.i18n.filterEditor.bottomNavigationBarText, "open-filter-editor-btn",
       &Pictavo::openFilterEditor},
      {ic.blurEditor, c.i18n.blurEditor.bottomNavigationBarText, "open-blur-editor-btn", &Pictavo::openBlurEditor},
      {ic.emojiEditor, c.i18n.emojiEditor.bottomNavigationBarText, "open-emoji-editor-btn",
       &Pictavo::openEmojiEditor},
  };
  for (const Tool& t : tools) {
    // Stretches go between buttons only, so six buttons get five and the first and last touch the
    // row's edges.
    if (!tools_.isEmpty()) l->addStretch(1);
    // The pointer is copied for the lambda because the tools array is gone once the constructor
    // returns.
    auto open = t.open;
    auto* b = new FlatIconTextButton(t.icon, t.label, [editor, open] { (editor->*open)(); }, t.key, row_);
    tools_ << b;
    l->addWidget(b);
  }
  scroll_->setWidget(row_);
  refresh();
}

// A tool is enabled only if the picture is readable and an entry for it is registered; a tool
// registered later needs another call.
void EditorBottomBar::refresh() {
  const PictavoTools& r = PictavoTools::instance();
  const bool registered[] = {bool(r.paint), bool(r.text), bool(r.cropRotate),
                             bool(r.filter), bool(r.blur), bool(r.emoji)};
  // Nothing can be edited on a picture that cannot be read.
  const bool usable = !editor_->imageFailed();
  for (int i = 0; i < tools_.size(); ++i) tools_[i]->setEnabled(usable && registered[i]);
}

// With buttons that fit in 600, a page 1000 wide puts the area at x = (1000 − 600) / 2 = 200
// without scrolling; a page 400 wide gives the area 0 to 400 and scrolls the 600 wide row inside
// it.
void EditorBottomBar::layoutRow() {
  // 600 wide (more only if the buttons need it): centred on a wider page, scrolling on a narrower one.
  const int natural = row_->layout()->minimumSize().width();
  const int w = std::max(natural, 600);
  const bool scrolls = w > width();
  // The row gives up the scroll bar's height, since the vertical bar is always off and whatever
  // the bar covered could not be reached.
  row_->resize(w, height() - (scrolls ? scroll_->horizontalScrollBar()->sizeHint().height() : 0));
  // Centred while it fits, scrolled from the left edge otherwise.
  scroll_->setGeometry(scrolls ? 0 : (width() - w) / 2, 0, scrolls ? width() : w, height());
}

void EditorBottomBar::resizeEvent(QResizeEvent*) { layoutRow(); }

void EditorBottomBar::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(editor_->configs().imageEditorTheme.bottomBarBackgroundColor));
}

}  // namespace pictavo
