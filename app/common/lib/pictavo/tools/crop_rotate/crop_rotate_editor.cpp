/*
 * Builds the crop page around one CropRotateState and one CropPicture: bars above and below, and
 * the view between them that draws both. Buttons and keys only call the state, which answers
 * through the three hooks set in the constructor: repaint, rebuild and cursorChanged. Done takes
 * the final transform from the state, waits for the main editor's onDone and then closes the page
 * with it. The two coroutines hold the page through a QPointer, because it can be deleted while
 * they wait, and doneRunning_ keeps other input out during that wait.
 */
#include "pictavo/tools/crop_rotate/crop_rotate_editor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "pictavo/page/tool_registry.h"
#include "pictavo/tools/crop_rotate/aspect_ratio_options.h"
#include "pictavo/tools/crop_rotate/crop_keys.h"
#include "utils/log.h"

namespace pictavo {

namespace {

CropRotateSetup setupOf(const CropRotateEditorInitConfigs& init) {
  CropRotateSetup s;
  s.mainImageSize = init.mainImageSize;
  s.mainBodySize = init.mainBodySize;
  s.transformConfigs = init.transformConfigs;
  s.layers = init.layers;
  return s;
}

// A picture that cannot be read is logged and becomes a null image, so the page's constructor goes
// on instead of throwing.
QImage pictureOf(EditorImage& image) {
  try {
    return image.picture();
  } catch (const std::exception& e) {
    log::error("crop tool: the picture cannot be read: ", e);
    return {};
  }
}

// A bar of the page: a plain colour behind its buttons.
class Bar : public QWidget {
 public:
  Bar(QRgb colour, QWidget* parent) : QWidget(parent), colour_(colour) { setFixedHeight(CropRotateEditor::kBarHeight); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(colour_)); }

 private:
  QRgb colour_;
};

// The bottom bar's row: at least min(the bar's width, 500) and at most 500 wide unless the buttons
// need more, centred; it scrolls when the bar is narrower.
class BottomBar : public Bar {
 public:
  BottomBar(QRgb colour, QWidget* parent) : Bar(colour, parent) {
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("CropRotateEditorBottomBarScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // its scrollbar is the stop, when it shows
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // resizeEvent sizes the row by hand; a resizable widget would be stretched to the viewport
    // instead and could not keep its own width.
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                         "#qt_scrollarea_viewport, #CropRotateEditorBottomBarRow { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->horizontalScrollBar()->setAccessibleName(QStringLiteral("工具栏滚动条"));
    scroll_->horizontalScrollBar()->setFocusPolicy(Qt::TabFocus);
    row_ = new QWidget;
    row_->setObjectName(QStringLiteral("CropRotateEditorBottomBarRow"));
    auto* l = new QHBoxLayout(row_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    scroll_->setWidget(row_);
  }
  // Spread evenly with space around each.
  void add(QWidget* button) {
    auto* l = static_cast<QHBoxLayout*>(row_->layout());
    // One share of the spare width goes to each side of a button, so two shares meet between
    // neighbours. Four buttons give 1, 2, 2, 2, 1 once finish() has run: 80 spare units become 10
    // at the ends and 20 in each gap.
    if (l->count() == 0) l->addStretch(1);
    else l->addStretch(2);
    l->addWidget(button);
  }
  // Adds the single share after the last button; call it once, after every add(), or the row sits
  // off centre.
  void finish() { static_cast<QHBoxLayout*>(row_->layout())->addStretch(1); }
  QWidget* row() const { return row_; }

 protected:
  // A bar 800 wide with buttons needing 300 gives a row of 500 placed at x 150. A bar 360 wide
  // with buttons needing 420 gives a row of 420 that scrolls inside the full width, and the row is
  // made shorter by the scrollbar's height so that the bar does not cover the buttons.
  void resizeEvent(QResizeEvent*) override {
    const int natural = row_->layout()->minimumSize().width();
    const int w = std::max(natural, std::min(500, width()));
    const bool scrolls = w > width();
    row_->resize(w, height() - (scrolls ? scroll_->horizontalScrollBar()->sizeHint().height() : 0));
    scroll_->setGeometry(scrolls ? 0 : (width() - w) / 2, 0, scrolls ? width() : w, height());
  }

 private:
  QScrollArea* scroll_;
  QWidget* row_;
};

}  // namespace

// The base takes `image` and `init` first, so the state and the picture read them back through
// editorImage() and initConfigs(); the parameters themselves have been moved from by then.
CropRotateEditor::CropRotateEditor(EditorImage image, CropRotateEditorInitConfigs init, QWidget* parent)
    : StandaloneEditor<CropRotateEditorInitConfigs>(std::move(image), std::move(init), parent),
      state_(std::make_unique<CropRotateState>(setupOf(initConfigs()))),
      picture_(pictureOf(editorImage()), appliedFilters(), appliedBlurFactor(), mainImageSize()) {
  setObjectName(QStringLiteral("cropRotateEditorKey"));
  // The page holds the keyboard when opened but is no Tab stop: Tab walks its buttons only.
  setFocusPolicy(Qt::ClickFocus);
  // The tool's keys act wherever the focus is inside the page, a button included.
  qApp->installEventFilter(this);
  // The picture outlives the view at both ends of the page's life: it exists before view_ is made,
  // and the destructor clears view_ while the picture is still there. Hence the check.
  picture_.onSharpReady = [this] {
    if (view_) view_->update();
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeAppBar());
  view_ = new CropRotateView(*state_, picture_, initConfigs(), this);
  column->addWidget(view_, 1);
  column->addWidget(makeBottomBar());

  // The hooks are set only now because they use view_ and the undo and redo buttons without
  // checking them.
  state_->repaint = [this] { view_->update(); };
  state_->rebuild = [this] {
    rebuildController().fire();
    refreshBars();
    view_->update();
  };
  state_->cursorChanged = [this] { view_->setCursor(cursorShape(state_->cursor())); };
  refreshBars();
}

CropRotateEditor::~CropRotateEditor() {
  // Closing the sheet without a value means that the coroutine waiting on it gets no ratio to
  // apply to a state that is about to go.
  if (ModalBottomSheet* sheet = ratioSheet()) sheet->closeWith(std::nullopt);
  // The view draws the state and the picture, which go with this object's members: it goes first.
  delete view_;
  view_ = nullptr;
  state_.reset();
}

QWidget* CropRotateEditor::makeAppBar() {
  const PictavoConfigs& c = configs();
  const CropRotateEditorTheme& theme = c.imageEditorTheme.cropRotateEditor;
  const I18nCropRotateEditor& t = c.i18n.cropRotateEditor;
  auto* bar = new Bar(theme.appBarBackgroundColor, this);
  bar->setObjectName(QStringLiteral("CropRotateEditorAppBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 0, 8, 0);
  row->setSpacing(0);
  back_ = new AppBarIconButton(c.icons.backButton, 24, t.back, [this] { requestClose(); },
                               QStringLiteral("CropRotateEditorBackButton"), bar);
  undo_ = new AppBarIconButton(c.icons.undoAction, 24, t.undo, [this] { state_->undoAction(); },
                               QStringLiteral("CropRotateEditorUndoButton"), bar);
  redo_ = new AppBarIconButton(c.icons.redoAction, 24, t.redo, [this] { state_->redoAction(); },
                               QStringLiteral("CropRotateEditorRedoButton"), bar);
  // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
  // its handle.
  done_ = new AppBarIconButton(c.icons.applyChanges, 28, t.done, [this] { done(); },
                               QStringLiteral("CropRotateEditorDoneButton"), bar);
  row->addWidget(back_);
  row->addStretch(1);
  row->addSpacing(8);
  row->addWidget(undo_);
  row->addSpacing(8);
  row->addWidget(redo_);
  row->addSpacing(8);
  row->addWidget(done_);
  row->addSpacing(8);
  return bar;
}

QWidget* CropRotateEditor::makeBottomBar() {
  const PictavoConfigs& c = configs();
  const ImageEditorIcons::Crop& ic = c.icons.cropRotateEditor;
  const I18nCropRotateEditor& t = c.i18n.cropRotateEditor;
  auto* bar = new BottomBar(c.imageEditorTheme.cropRotateEditor.bottomBarBackgroundColor, this);
  bar->setObjectName(QStringLiteral("CropRotateEditorBottomBar"));
  struct Tool {
    QString icon, label, key;
    std::function<void()> act;
  };
  const Tool tools[] = {
      {ic.rotate, t.rotate, QStringLiteral("crop-rotate-editor-rotate-btn"), [this] { state_->rotate(); }},
      {ic.flip, t.flip, QStringLiteral("crop-rotate-editor-flip-btn"), [this] { state_->flip(); }},
      {ic.aspectRatio, t.ratio, QStringLiteral("crop-rotate-editor-ratio-btn"), [this] { openAspectRatioOptions(); }},
      {ic.reset, t.reset, QStringLiteral("crop-rotate-editor-reset-btn"), [this] { state_->reset(); }},
  };
  for (const Tool& tool : tools) {
    auto* b = new FlatIconTextButton(tool.icon, tool.label, tool.act, tool.key, bar->row());
    tools_ << b;
    bar->add(b);
  }
  bar->finish();
  return bar;
}

// Only the colour changes. The buttons stay enabled, and a press at either end of the history is
// turned away inside undoAction and redoAction.
void CropRotateEditor::refreshBars() {
  const QColor on = Qt::white, off = QColor(255, 255, 255, 80);
  undo_->setIconColor(state_->canUndo() ? on : off);
  redo_->setIconColor(state_->canRedo() ? on : off);
}

void CropRotateEditor::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(configs().imageEditorTheme.cropRotateEditor.background));
}

// The cast holds because sheet_ is set only in openAspectRatioOptions, which gives the sheet a
// CropAspectRatioOptions as its content.
CropAspectRatioOptions* CropRotateEditor::ratioOptions() const {
  return ratioSheet() ? static_cast<CropAspectRatioOptions*>(ratioSheet()->content()) : nullptr;
}

void CropRotateEditor::onOpened() { state_->hideFakeHero(); }

void CropRotateEditor::close() {
  state_->showStillPreview();
  closePage();
}

// With the ratio sheet open, the first request closes just the sheet and a second one closes the
// page. While done waits for the editor the request is ignored, so the page cannot leave without
// the result being handed over.
void CropRotateEditor::requestClose() {
  if (ModalBottomSheet* sheet = ratioSheet()) {
    sheet->closeWith(std::nullopt);
    return;
  }
  if (doneRunning_ || isClosing()) return;
  close();
}

QCoro::Task<> CropRotateEditor::done() {
  if (doneRunning_ || isClosing() || ratioSheet()) co_return;
  // No value means that a gesture is still going or done has already begun. Nothing has changed
  // then, and after a gesture the button can simply be pressed again.
  const std::optional<TransformConfigs> result = state_->beginDone();
  if (!result) co_return;
  // Until the wait is over, back, the tool keys, the ratio sheet and a second done are refused, as
  // each tests this flag.
  doneRunning_ = true;
  // The transform and the scale are kept in the coroutine's frame, so onDone's arguments stay
  // valid even if the page is deleted during the wait.
  const TransformConfigs transform = *result;
  const double fit = state_->transformHelperScale();
  QPointer<CropRotateEditor> self = this;
  if (initConfigs().onDone) {
    // A failure in onDone is logged and goes no further; the page still closes with the transform.
    try {
      QCoro::Task<> handed = initConfigs().onDone(transform, fit);
      co_await std::move(handed);
    } catch (const std::exception& e) {
      log::error("crop tool: the editor failed to take the crop: ", e);
    }
  }
  // The page may have gone while the editor took the result.
  if (!self) co_return;
  doneRunning_ = false;
  closePage(std::any(transform));
}

QCoro::Task<> CropRotateEditor::openAspectRatioOptions() {
  if (ratioSheet() || doneRunning_ || isClosing()) co_return;
  const PictavoConfigs& c = configs();
  const double own = mainImageSize().width() / mainImageSize().height();
  // The options must be able to close the sheet, yet the sheet needs the options' height to be
  // made. The callback therefore reaches it through this shared pointer, which is filled in once
  // the sheet exists and turns null when the sheet is deleted.
  auto chosen = std::make_shared<QPointer<ModalBottomSheet>>();
  auto* options = new CropAspectRatioOptions(state_->aspectRatio(), own, c, [chosen](double value) {
    if (*chosen) (*chosen)->closeWith(std::any(value));
  });
  // As tall as its rows, never taller than the page.
  auto* sheet = new ModalBottomSheet(this, c.imageEditorTheme.cropRotateEditor.aspectRatioSheetBackgroundColor,
                                     std::min(options->contentHeight(), height() - kBarHeight));
  sheet->setObjectName(QStringLiteral("crop-aspect-ratio-sheet"));
  *chosen = sheet;
  sheet_ = sheet;
  sheet->setContent(options);
  // The keyboard starts on the row of the current ratio.
  for (AspectRatioRow* row : options->rows())
    if (row->preview().isSelected) row->setFocus(Qt::OtherFocusReason);

  QPointer<CropRotateEditor> self = this;
  // The wait goes through this copy in the coroutine's frame and not through the sheet, which may
  // be deleted meanwhile.
  const Completer<std::optional<std::any>> closed = sheet->result();
  const std::optional<std::any> value = co_await closed.wait();
  if (!self) co_return;
  // The focus was inside the sheet; it comes back to the page whether or not a ratio was chosen.
  setFocus(Qt::OtherFocusReason);
  if (!value) co_return;
  // The pointer form of any_cast gives null for another type instead of throwing, so a value that
  // is not a double changes nothing.
  if (const double* ratio = std::any_cast<double>(&*value)) state_->updateAspectRatio(*ratio);
}

bool CropRotateEditor::event(QEvent* e) {
  // The crop's own undo keys: taken here before a shortcut elsewhere in the window can take them.
  if (e->type() == QEvent::ShortcutOverride) {
    // The override event is rewritten as a key press, because that is what cropKeyAction reads.
    // Accepting it makes Qt deliver the key as an ordinary press, which eventFilter then turns
    // into the undo or redo.
    const CropKeyAction a = cropKeyAction(QKeyEvent(QEvent::KeyPress, static_cast<QKeyEvent*>(e)->key(),
                                                    static_cast<QKeyEvent*>(e)->modifiers()));
    if (a == CropKeyAction::undo || a == CropKeyAction::redo) {
      e->accept();
      return true;
    }
  }
  return StandaloneEditor<CropRotateEditorInitConfigs>::event(e);
}

bool CropRotateEditor::eventFilter(QObject* watched, QEvent* e) {
  // Once per key: when it reaches the focus widget, which is this page or one of its controls.
  if (e->type() != QEvent::KeyPress || watched != QApplication::focusWidget()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (w != this && !isAncestorOf(w)) return false;
  // Returning false passes the key on untouched, so an open sheet still receives its own keys.
  if (ratioSheet() || doneRunning_ || isClosing()) return false;
  auto* key = static_cast<QKeyEvent*>(e);
  const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
                     key->key() == Qt::Key_Down;
  // A held arrow pans once; its repeats neither pan nor move the focus.
  if (arrow && key->isAutoRepeat()) return true;
  const CropKeyAction a = cropKeyAction(*key);
  if (a == CropKeyAction::none) return false;
  // Qt does not support exceptions leaving an event handler, so a failing action ends here in the
  // log.
  try {
    applyCropKeyAction(*state_, a);
  } catch (const std::exception& ex) {
    log::error("crop tool key failed: ", ex);
  }
  // The arrows pan here instead of moving the focus between the buttons; every other key goes on
  // (Escape reaches the main editor).
  switch (a) {
    case CropKeyAction::panUp:
    case CropKeyAction::panDown:
    case CropKeyAction::panLeft:
    case CropKeyAction::panRight: return true;
    default: return false;
  }
}

void registerCropRotateTool() {
  // Stores a factory, not a page: a new editor is made on each call and belongs to the `parent` it
  // is given.
  PictavoTools::instance().cropRotate = [](EditorImage image, CropRotateEditorInitConfigs init,
                                           QWidget* parent) -> SubEditorPage* {
    return new CropRotateEditor(std::move(image), std::move(init), parent);
  };
}

}  // namespace pictavo
