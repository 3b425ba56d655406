/*
 * Builds the paint page and connects its bars, sheets and keys to one PaintingController. Buttons,
 * menu entries and shortcuts end in the same operations, which change the controller first and
 * then refresh the icons or the canvas that read from it. The canvas draws into the controller
 * directly and reports back through callbacks when a stroke was recorded or hit by the eraser.
 * Children are placed by hand on each resize, and the body size stored there is what done() later
 * uses to turn the strokes into layers for the caller.
 */
#include "pictavo/tools/paint/painting_editor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "pictavo/page/icons.h"
#include "pictavo/render/filtered_image.h"
#include "pictavo/tools/filter/picture_tool_page.h"
#include "utils/log.h"

namespace pictavo {

namespace {

constexpr int kModeBarHeight = 56;
constexpr int kButton = 48;

// HexArgb writes #AARRGGBB, a form Qt style sheets accept, so a half-transparent red comes out as
// #80ff0000 and keeps its alpha.
QString hexColor(QRgb c) { return QColor::fromRgba(c).name(QColor::HexArgb); }

}  // namespace

// The order here is the order of the buttons in the mode bar. moveAndZoom has no entry, in keeping
// with setMode, which refuses it.
QList<PaintModeBottomBarItem> paintModes(const PictavoConfigs& c) {
  const ImageEditorIcons::Paint& ic = c.icons.paintingEditor;
  const I18nPaintingEditor& t = c.i18n.paintEditor;
  return {{ic.freeStyle, PaintModeE::freeStyle, t.freestyle}, {ic.arrow, PaintModeE::arrow, t.arrow},
          {ic.line, PaintModeE::line, t.line},                {ic.rectangle, PaintModeE::rect, t.rectangle},
          {ic.circle, PaintModeE::circle, t.circle},          {ic.dashLine, PaintModeE::dashLine, t.dashLine},
          {ic.eraser, PaintModeE::eraser, t.eraser}};
}

// Chooses what fits in a bar `w` wide. From 336 (seven buttons of 48: back, three settings, undo,
// redo and done) the settings stay in the bar, and from 640 the gap is shown as well. Below 336
// the settings move into the menu, and below 192 undo and redo follow: 300 keeps undo and redo as
// buttons, 180 does not.
PaintAppBarLayout paintAppBarLayout(int w) {
  PaintAppBarLayout l;
  if (w >= kButton * (3 + 3 + 1)) {
    l.gap = w >= 640;
    return l;
  }
  l.configButtons = false;
  l.gap = false;
  l.actionButtons = w >= kButton * (3 + 1);
  l.more = true;
  return l;
}

// The base class is constructed first and takes over `init`, so the controller and everything
// below read the settings through configs() and not from the moved-from argument.
PaintingEditor::PaintingEditor(EditorImage image, PaintEditorInitConfigs init, QWidget* parent)
    : StandaloneEditor(std::move(image), std::move(init), parent),
      paintCtrl_(configs().imageEditorTheme.paintingEditor, PaintModeE::freeStyle) {
  setObjectName(QStringLiteral("paintingEditor"));
  const PictavoConfigs& c = configs();
  const PaintingEditorTheme& theme = c.imageEditorTheme.paintingEditor;
  const I18nPaintingEditor& t = c.i18n.paintEditor;
  const ImageEditorIcons& ic = c.icons;
  // Zooming is off in this tool: the mode is never moveAndZoom.
  if (c.paintEditorConfigs.initialPaintMode != PaintModeE::moveAndZoom)
    paintCtrl_.setMode(c.paintEditorConfigs.initialPaintMode);
  const QImage picture = readToolPicture(editorImage(), "paint");

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  // ---- app bar
  appBar_ = new ToolAppBar(theme.appBarBackgroundColor, t.back, ic.backButton, [this] { closePage(); }, this);
  appBar_->setObjectName(QStringLiteral("PaintEditorAppBar"));
  QHBoxLayout* row = appBar_->row();
  row->addStretch(1);
  lineWidth_ = new AppBarIconButton(ic.paintingEditor.lineWeight, 24, t.lineWidth, [this] { openLineWeightBottomSheet(); },
                                    QStringLiteral("PaintEditorLineWidthButton"), appBar_);
  fill_ = new AppBarIconButton(ic.paintingEditor.colorReset, 24, t.toggleFill, [this] { toggleFill(); },
                               QStringLiteral("PaintEditorFillButton"), appBar_);
  opacity_ = new AppBarIconButton(ic.paintingEditor.opacity, 24, t.changeOpacity, [this] { openOpacityBottomSheet(); },
                                  QStringLiteral("PaintEditorOpacityButton"), appBar_);
  gap_ = new QWidget(appBar_);
  gap_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  undo_ = new AppBarIconButton(ic.undoAction, 24, t.undo, [this] { undoAction(); },
                               QStringLiteral("PaintEditorUndoButton"), appBar_);
  redo_ = new AppBarIconButton(ic.redoAction, 24, t.redo, [this] { redoAction(); },
                               QStringLiteral("PaintEditorRedoButton"), appBar_);
  done_ = new AppBarIconButton(ic.doneIcon, 28, t.done, [this] { done(); }, QStringLiteral("PaintEditorDoneButton"),
                               appBar_);
  // The order of this list is the order in the bar. The gap lies between the settings and the
  // history buttons, and the menu button that rebuildMore appends later comes after done.
  for (QWidget* w : {static_cast<QWidget*>(lineWidth_), static_cast<QWidget*>(fill_), static_cast<QWidget*>(opacity_),
                     gap_, static_cast<QWidget*>(undo_), static_cast<QWidget*>(redo_), static_cast<QWidget*>(done_)})
    row->addWidget(w);
  page->addWidget(appBar_);

  // ---- body: the picture, the layers, the surface, the colour bar
  body_ = new ColorBox(theme.background, this);
  body_->setObjectName(QStringLiteral("PaintEditorBody"));
  view_ = new FilteredPictureView(
      picture, initConfigs(),
      [this](const QImage& plain, double ppu) {
        // The filters run again only when the view hands in a different image. cacheKey()
        // identifies the image's content, so repeated calls with the same one return the stored
        // result.
        if (plain.cacheKey() != filteredFor_) {
          filtered_ = filteredImage(plain, appliedFilters(), appliedBlurFactor() * ppu);
          filteredFor_ = plain.cacheKey();
        }
        return filtered_;
      },
      body_);
  view_->setObjectName(QStringLiteral("PaintEditorPicture"));
  // Created after the picture view and before the colour bar: siblings made later lie on top, so
  // the strokes cover the picture and the bar stays reachable above the canvas.
  canvas_ = new PaintingCanvas(
      paintCtrl_, [this] { refreshAppBarIcons(); },
      [this](const QStringList& ids) {
        paintCtrl_.removeLayers(ids);
        canvas_->rebuild();
        refreshAppBarIcons();
      },
      body_);
  // Starts at the theme's initial colour, the same one the controller takes in its constructor, so
  // bar and first stroke agree without a call to colorChanged.
  picker_ = new BarColorPicker(PickMode::color, 350, theme.initialColor, std::nullopt,
                               [this](QRgb colour) { colorChanged(colour); }, {}, body_);
  picker_->setObjectName(QStringLiteral("PaintEditorColorPicker"));
  page->addWidget(body_, 1);

  // ---- mode bar
  modeBar_ = new ColorBox(theme.bottomBarColor, this);
  modeBar_->setObjectName(QStringLiteral("PaintEditorModeBar"));
  modeBar_->setFixedHeight(kModeBarHeight);
  modeScroll_ = new QScrollArea(modeBar_);
  modeScroll_->setFrameShape(QFrame::NoFrame);
  modeScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  modeScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  modeScroll_->setWidgetResizable(false);
  modeScroll_->setStyleSheet(QStringLiteral("QScrollArea, #PaintEditorModeRow { background: transparent; }"));
  modeScroll_->viewport()->setAutoFillBackground(false);
  // The bar's scroll bar runs along its top edge.
  modeScrollBar_ = new QScrollBar(Qt::Horizontal, modeBar_);
  modeScrollBar_->setObjectName(QStringLiteral("PaintEditorModeScrollBar"));
  modeScrollBar_->setAccessibleName(QStringLiteral("绘画模式滚动条"));
  modeScrollBar_->setFocusPolicy(Qt::TabFocus);
  modeScrollBar_->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 4px; background: transparent; }"
                                               "QScrollBar::handle:horizontal { background: rgba(255,255,255,90);"
                                               " border-radius: 2px; min-width: 24px; }"
                                               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"));
  // The scroll area's own bar is hidden but still holds the range and position, so it serves as
  // the model for the visible one.
  QScrollBar* inner = modeScroll_->horizontalScrollBar();
  connect(inner, &QScrollBar::rangeChanged, modeScrollBar_, [this](int lo, int hi) {
    modeScrollBar_->setRange(lo, hi);
    modeScrollBar_->setPageStep(modeScroll_->viewport()->width());
  });
  // The two bars drive each other. This does not loop, because setValue emits valueChanged only
  // when the value really changes.
  connect(inner, &QScrollBar::valueChanged, modeScrollBar_, &QScrollBar::setValue);
  connect(modeScrollBar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
  modeRow_ = new QWidget;
  modeRow_->setObjectName(QStringLiteral("PaintEditorModeRow"));
  auto* modes = new QHBoxLayout(modeRow_);
  modes->setContentsMargins(0, 0, 0, 0);
  modes->setSpacing(0);
  for (const PaintModeBottomBarItem& item : paintModes(c)) {
    // Stretches go between the buttons and not at the ends, so seven buttons share the spare width
    // through six gaps and the outer two touch the row's edges.
    if (!modeButtons_.isEmpty()) modes->addStretch(1);
    // Copied for the lambda, because `item` refers into a temporary list that is gone once the
    // loop ends, long before a click.
    const PaintModeE mode = item.mode;
    auto* b = new FlatIconTextButton(item.icon, item.label, [this, mode] { setMode(mode); },
                                     QStringLiteral("paint-mode-") + toString(mode).section('.', 1), modeRow_);
    // refreshModeBar reads both properties back to find the active button and to draw its icon
    // again in another colour.
    b->setProperty("paintMode", int(mode));
    b->setProperty("paintIcon", item.icon);
    modeButtons_ << b;
    modes->addWidget(b);
  }
  modeScroll_->setWidget(modeRow_);
  page->addWidget(modeBar_);

  // Installed on the application, so the shortcuts work whichever widget of the page has the
  // focus; eventFilter sorts out the events meant for other windows.
  qApp->installEventFilter(this);
  // Both calls need the finished buttons, and refreshModeBar gives the mode buttons their first
  // colours and checked state.
  refreshModeBar();
  refreshAppBarIcons();
}

// Taken off before the members that onKey uses are destroyed, so no key event can reach a
// half-destroyed page.
PaintingEditor::~PaintingEditor() { qApp->removeEventFilter(this); }

// ---- layout ---------------------------------------------------------------------------------------------------

void PaintingEditor::resizeEvent(QResizeEvent* e) {
  StandaloneEditor::resizeEvent(e);
  // Makes the page's layout apply the new size at once; otherwise layoutAppBar and layoutBody
  // would measure the body and the bars at their old sizes.
  if (QLayout* l = layout()) l->activate();
  layoutAppBar();
  layoutBody();
}

void PaintingEditor::layoutBody() {
  const QRect r = body_->rect();
  view_->setGeometry(r);
  canvas_->setGeometry(r);
  // Strokes are recorded in canvas coordinates and the canvas fills the body, so this size is the
  // frame in which exportPaintedItems places them.
  editorBodySize = QSizeF(r.size());
  // The page's height less both bars and a margin of 30, kept between 40 and 350: a height of 700
  // gives 350, 400 gives 258, and 150 would leave 8 and so gives 40.
  const double length = std::max(40.0, std::min(350.0, double(height()) - 56 - 56 - 30));
  // The tolerance skips setLength when the length has not really changed, as in a resize of the
  // width alone.
  if (std::abs(picker_->length() - length) > 0.5) picker_->setLength(length);
  picker_->move(r.width() - picker_->width() - 4, 10);
  picker_->raise();

  // The mode row: at least min(width, 600) wide, centred; it scrolls when its buttons need more.
  const int w = modeBar_->width();
  const int natural = modeRow_->layout()->minimumSize().width();
  // With a bar 800 wide and buttons needing 500, the row is 600 wide and starts at x = 100. With a
  // bar 360 wide the row keeps its 500, the scroll area takes the full 360 and the thin scroll bar
  // appears.
  const int rowWidth = std::max(natural, std::min(600, w));
  const bool scrolls = rowWidth > w;
  modeRow_->resize(rowWidth, kModeBarHeight);
  modeScroll_->setGeometry(scrolls ? 0 : (w - rowWidth) / 2, 0, scrolls ? w : rowWidth, kModeBarHeight);
  modeScrollBar_->setGeometry(0, 0, w, 4);
  modeScrollBar_->setVisible(scrolls);
  modeScrollBar_->raise();
}

void PaintingEditor::layoutAppBar() {
  const PaintAppBarLayout l = paintAppBarLayout(width());
  // The last term compares the menu button's existence with the wish for one. It catches the first
  // layout, where the stored layout may already equal the new one although no button has been
  // made.
  const bool changed = l.configButtons != barLayout_.configButtons || l.gap != barLayout_.gap ||
                       l.actionButtons != barLayout_.actionButtons || l.more != barLayout_.more || !more_ == l.more;
  barLayout_ = l;
  lineWidth_->setVisible(l.configButtons);
  fill_->setVisible(l.configButtons);
  opacity_->setVisible(l.configButtons);
  gap_->setVisible(l.gap);
  undo_->setVisible(l.actionButtons);
  redo_->setVisible(l.actionButtons);
  if (changed) rebuildMore();
}

void PaintingEditor::rebuildMore() {
  // The old button is always dropped first, so there is at most one menu and its entries match the
  // present layout. Deleting null on the first call does nothing.
  delete more_;
  more_ = nullptr;
  if (!barLayout_.more) return;
  const I18nPaintingEditor& t = configs().i18n.paintEditor;
  const ImageEditorIcons& ic = configs().icons;
  QList<PopupMenuOption> options = {
      {t.lineWidth, ic.paintingEditor.lineWeight, [this] { openLineWeightBottomSheet(); }},
      {t.toggleFill, fillEnabled_ ? ic.paintingEditor.fill : ic.paintingEditor.colorReset, [this] { toggleFill(); }},
      {t.changeOpacity, ic.paintingEditor.opacity, [this] { openOpacityBottomSheet(); }}};
  if (!barLayout_.actionButtons) {
    // Undo and redo are listed only when possible, unlike the bar's buttons, which stay in place
    // and are dimmed. The entries are therefore fixed when the menu is built and need a rebuild
    // after a history change.
    if (canUndo()) options.append({t.undo, ic.undoAction, [this] { undoAction(); }});
    if (canRedo()) options.append({t.redo, ic.redoAction, [this] { redoAction(); }});
  }
  more_ = new PlatformPopupBtn(options, t.more, appBar_);
  more_->setObjectName(QStringLiteral("PaintEditorMoreButton"));
  appBar_->row()->addWidget(more_);
  more_->show();
}

QStringList PaintingEditor::moreEntries() const {
  QStringList out;
  // Empty when the present layout has no menu button.
  if (more_ && more_->menu())
    for (QAction* a : more_->menu()->actions()) out << a->text();
  return out;
}

void PaintingEditor::refreshAppBarIcons() {
  const QColor on = Qt::white, off = QColor(255, 255, 255, 80);
  // Dimming is only a sign: the buttons are not disabled here, and a click with nothing to undo or
  // redo leaves the history as it is, because the controller checks its position.
  undo_->setIconColor(paintCtrl_.historyPosition() >= 1 ? on : off);
  redo_->setIconColor(paintCtrl_.historyPosition() < int(paintCtrl_.history().size()) ? on : off);
  const ImageEditorIcons::Paint& ic = configs().icons.paintingEditor;
  fill_->setIcon(pictavo::icon(fillEnabled_ ? ic.fill : ic.colorReset, 24, Qt::white));
  // The menu's undo and redo entries follow what is possible.
  if (barLayout_.more && !barLayout_.actionButtons) rebuildMore();
}

void PaintingEditor::refreshModeBar() {
  const PaintingEditorTheme& theme = configs().imageEditorTheme.paintingEditor;
  for (FlatIconTextButton* b : modeButtons_) {
    // The controller's mode decides, not the last click, so the bar is also right for a mode set
    // from the configuration or by a call to setMode.
    const bool active = b->property("paintMode").toInt() == int(paintCtrl_.mode());
    const QRgb colour = active ? theme.bottomBarActiveItemColor : theme.bottomBarInactiveItemColor;
    b->setIcon(pictavo::icon(b->property("paintIcon").toString(), 22, QColor::fromRgba(colour)));
    b->setChecked(active);
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                                    " border-radius: 6px; padding: 2px 10px; }"
                                    "QToolButton:hover { background: rgba(255,255,255,28); }"
                                    "QToolButton:focus { background: rgba(255,255,255,40); }")
                         .arg(hexColor(colour)));
  }
}

// ---- operations ------------------------------------------------------------------------------------------------

void PaintingEditor::setMode(PaintModeE mode) {
  if (mode == PaintModeE::moveAndZoom) return;  // zooming is off here
  paintCtrl_.setMode(mode);
  refreshModeBar();
  canvas_->rebuild();
  rebuildController().fire();
}

// Needs no repaint, since the colour is read when a stroke is drawn or recorded; finished strokes
// carry their own colour.
void PaintingEditor::colorChanged(QRgb colour) { paintCtrl_.setColor(colour); }

void PaintingEditor::setStrokeWidth(double width) {
  paintCtrl_.setStrokeWidth(width);
  rebuildController().fire();
}

void PaintingEditor::setOpacity(double opacity) {
  paintCtrl_.setOpacity(opacity);
  refreshAppBarIcons();
}

void PaintingEditor::setFill(bool fill) {
  paintCtrl_.setFill(fill);
  refreshAppBarIcons();
}

void PaintingEditor::toggleFill() {
  // Flipped before setFill, whose call to refreshAppBarIcons picks the fill icon from this flag.
  fillEnabled_ = !fillEnabled_;
  setFill(fillEnabled_);
}

void PaintingEditor::undoAction() {
  // The history moves first, because the icons read its position and the canvas notices the new
  // version at its next paint.
  paintCtrl_.undo();
  refreshAppBarIcons();
  canvas_->rebuild();
  rebuildController().fire();
}

void PaintingEditor::redoAction() {
  paintCtrl_.redo();
  refreshAppBarIcons();
  canvas_->rebuild();
  rebuildController().fire();
}

void PaintingEditor::done() {
  if (isClosing()) return;
  // An open sheet is closed without a result; its slider has already applied each change as it
  // moved, so no setting is lost.
  if (sheet_) sheet_->closeWith(std::nullopt);
  // The position counts steps, not strokes. After drawing one stroke and erasing it the position
  // is 2, and the caller receives an empty list; with everything undone it is 0 and the page
  // closes without a result.
  if (paintCtrl_.historyPosition() > 0) {
    // The std::any holds a LayerList, so the receiver has to cast to exactly that type.
    closePage(std::any(paintCtrl_.exportPaintedItems(editorBodySize)));
    return;
  }
  closePage();
}

void PaintingEditor::requestClose() {
  // With a sheet open, the first request closes only the sheet; a further one closes the page.
  if (sheet_) {
    sheet_->closeWith(std::nullopt);
    return;
  }
  closePage();
}

void PaintingEditor::openSheet(const QString& title, int divisions, int value, const QString& name,
                               std::function<void(int)> onChange) {
  // One sheet at a time: a second request while one is open is ignored, not queued.
  if (sheet_) return;
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("PaintEditorSheet"));
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(16, 0, 16, 16);
  // The button looks up sheet_ when it is pressed, since the sheet is created only after this row.
  col->addWidget(new BottomSheetHeaderRow(title, true, [this] {
    if (sheet_) sheet_->closeWith(std::nullopt);
  }, content));
  auto* slider = new ToolSlider(divisions, value, name, std::move(onChange), content);
  slider->setObjectName(QStringLiteral("PaintEditorSheetSlider"));
  sheetSlider_ = slider;
  col->addWidget(slider);
  // Has to follow the last addWidget, as the sheet takes its height from the content's size hint
  // just below.
  content->adjustSize();
  auto* sheet = new ModalBottomSheet(this, configs().imageEditorTheme.paintingEditor.lineWidthBottomSheetColor,
                                     content->sizeHint().height());
  sheet_ = sheet;
  sheet->setContent(content);
  // Lets the arrow keys move the slider at once, and comes after setContent so that the slider is
  // already inside the sheet.
  slider->setFocus(Qt::OtherFocusReason);
}

void PaintingEditor::openLineWeightBottomSheet() {
  const QString& t = configs().i18n.paintEditor.lineWidth;
  // A width of 10 lies at (10 - 2) / 38 * 19 = stop 4, and strokeWidthAtStop(4) turns it back into
  // 10. A width between two stops is shown at the nearest one and changes only when the slider
  // moves.
  openSheet(t, kStrokeWidthDivisions,
            sliderStop(paintCtrl_.strokeWidth(), kStrokeWidthMin, kStrokeWidthMax, kStrokeWidthDivisions), t,
            [this](int i) { setStrokeWidth(strokeWidthAtStop(i)); });
}

void PaintingEditor::openOpacityBottomSheet() {
  const QString& t = configs().i18n.paintEditor.changeOpacity;
  // With 100 stops over 0 to 1, an opacity of 0.5 opens the slider at stop 50.
  openSheet(t, kOpacityDivisions, sliderStop(paintCtrl_.opacity(), 0, 1, kOpacityDivisions), t,
            [this](int i) { setOpacity(opacityAtStop(i)); });
}

// ---- keys -------------------------------------------------------------------------------------------------------

bool PaintingEditor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  if (!watched->isWidgetType()) return false;
  // A key event passes the filter once for each widget it climbs to; take it at its first receiver
  // (the focus widget, or the window without one), in this page's window only.
  auto* w = static_cast<QWidget*>(watched);
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w->window();
  if (w != first || w->window() != window()) return false;
  // Qt does not support exceptions thrown out of event handling, so a failing shortcut is logged
  // here and the key goes on as usual.
  try {
    onKey(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
  } catch (const std::exception& ex) {
    log::error("paint tool key failed: ", ex);
  }
  // The event is only watched and never consumed, so sliders and buttons still get their keys.
  return false;
}

void PaintingEditor::onKey(QKeyEvent* e, bool down) {
  if (!isVisible() || isClosing()) return;
  // Holding Z down undoes one step, not one for every repeat.
  if (e->isAutoRepeat()) return;
  const int key = e->key();
  if (down) {
    // The modifiers are tracked from their own press and release. Z acts on its press only: with
    // Control it undoes, with Control and Shift it redoes.
    if (key == Qt::Key_Control) ctrlHeld_ = true;
    else if (key == Qt::Key_Shift) shiftHeld_ = true;
    else if (key == Qt::Key_Z && ctrlHeld_) shiftHeld_ ? redoAction() : undoAction();
  } else {
    if (key == Qt::Key_Control) ctrlHeld_ = false;
    else if (key == Qt::Key_Shift) shiftHeld_ = false;
  }
}

// Gives callers the page as a SubEditorPage, so they need not know the class. As with other Qt
// widgets the parent owns it; without a parent that falls to the caller.
SubEditorPage* makePaintingEditor(EditorImage image, PaintEditorInitConfigs init, QWidget* parent) {
  return new PaintingEditor(std::move(image), std::move(init), parent);
}

}  // namespace pictavo
