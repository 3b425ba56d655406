/*
 * Runs the text page around one model, which holds the alignment, colours, background mode and
 * font scale. A control changes the model and then calls rebuild(), which copies the model's
 * values into the field and lays the page out again. The typed text itself stays in the field
 * until done() hands it to the model and closes the page with the result. The font-scale sheet is
 * made on demand, and refreshSheet() keeps its title, slider and reset button in step with the
 * model while it is open.
 */
#include "pictavo/tools/text/text_editor.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "pictavo/page/icons.h"
#include "pictavo/page/tween.h"
#include "pictavo/tools/filter/tool_widgets.h"

namespace pictavo {

namespace {

// The alpha 0x9B is 155 of 255, so the page lays about 61% black over what is behind it.
constexpr QRgb kPageBackground = 0x9B000000;
constexpr QRgb kSheetBackground = 0xFF252728;
constexpr int kBarLengthMax = 350;

QString alignIcon(const ImageEditorIcons& icons, TextAlign a) {
  return a == TextAlign::left ? icons.textEditor.alignLeft
         : a == TextAlign::right ? icons.textEditor.alignRight
                                 : icons.textEditor.alignCenter;
}

void setButtonIcon(QAbstractButton* b, const QString& name, int size) {
  if (b) b->setIcon(pictavo::icon(name, size, Qt::white));
}

}  // namespace

// The order counts: the model takes over the layer's values before the app bar and colour bar are
// built, since both read it for their first state. A layer that is not text is treated like no
// layer, and the page starts with an empty field.
TextEditor::TextEditor(const PictavoConfigs& configs, const PictavoCallbacks& callbacks, std::optional<Layer> layer,
                       const PictavoTheme& theme, QWidget* parent)
    : SubEditorPage(parent),
      configs_(configs),
      callbacks_(callbacks),
      theme_(theme),
      editing_(layer && layer->isText()),
      model_(configs.textEditorConfigs) {
  setObjectName(QStringLiteral("textEditor"));
  setAttribute(Qt::WA_TranslucentBackground);
  QString text;
  if (editing_) text = model_.initializeFromLayer(*layer->textData());

  buildAppBar();

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("TextEditorScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, #TextEditorFieldBox { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setFocusPolicy(Qt::NoFocus);
  fieldBox_ = new QWidget;
  fieldBox_->setObjectName(QStringLiteral("TextEditorFieldBox"));
  fieldBox_->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(fieldBox_);
  col->setContentsMargins(0, 0, 0, 0);
  col->addStretch(1);
  field_ = new RoundedBackgroundTextField(fieldBox_);
  field_->setAccessibleName(configs_.i18n.textEditor.inputHintText);
  field_->setHint(configs_.i18n.textEditor.inputHintText);
  field_->setPlainText(text);
  col->addWidget(field_, 0, Qt::AlignHCenter);
  col->addStretch(1);
  scroll_->setWidget(fieldBox_);

  // A new colour goes through setPrimaryColor() and restyles the field; the bar position is only
  // stored, as nothing else on the page is drawn from it.
  picker_ = new BarColorPicker(
      PickMode::color, kBarLengthMax, model_.primaryColor, model_.colorPosition,
      [this](QRgb c) { setPrimaryColor(c); }, [this](double p) { model_.colorPosition = p; }, this);
  picker_->setObjectName(QStringLiteral("TextEditorColorPicker"));

  // Comes after the widgets are made, because it uses the field, the app bar, the scroll area and
  // the colour bar without null checks.
  rebuild();
  if (!editing_) field_->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* TextEditor::backButton() const { return appBar_->backButton(); }

void TextEditor::buildAppBar() {
  const ImageEditorIcons& ic = configs_.icons;
  const I18nTextEditor& t = configs_.i18n.textEditor;
  appBar_ = new ToolAppBar(configs_.imageEditorTheme.textEditor.appBarBackgroundColor, t.back, ic.backButton,
                           [this] { close(); }, this);
  appBar_->setObjectName(QStringLiteral("TextEditorAppBar"));
  QHBoxLayout* row = appBar_->row();
  row->addStretch(1);
  align_ = new AppBarIconButton(alignIcon(ic, model_.align), 24, t.textAlign, [this] { toggleTextAlign(); },
                                QStringLiteral("TextAlignIconButton"), appBar_);
  fontScale_ = new AppBarIconButton(ic.textEditor.fontScale, 24, t.fontScale, [this] { openFontScaleBottomSheet(); },
                                    QStringLiteral("BackgroundModeFontScaleButton"), appBar_);
  mode_ = new AppBarIconButton(ic.textEditor.backgroundMode, 24, t.backgroundMode, [this] { toggleBackgroundMode(); },
                               QStringLiteral("BackgroundModeColorIconButton"), appBar_);
  row->addWidget(align_);
  row->addWidget(fontScale_);
  row->addWidget(mode_);
  row->addStretch(1);
  done_ = new AppBarIconButton(ic.doneIcon, 28, t.done, [this] { done(); }, QStringLiteral("TextEditorDoneButton"),
                               appBar_);
  row->addWidget(done_);
  // The entries call the same methods as the three buttons, so both ways of reaching a setting
  // behave alike. layoutBody() shows either the buttons or this menu.
  more_ = new PlatformPopupBtn({{t.textAlign, alignIcon(ic, TextAlign::center), [this] { toggleTextAlign(); }},
                                {t.fontScale, ic.textEditor.fontScale, [this] { openFontScaleBottomSheet(); }},
                                {t.backgroundMode, ic.textEditor.backgroundMode, [this] { toggleBackgroundMode(); }}},
                               t.more, appBar_);
  more_->setObjectName(QStringLiteral("TextEditorMoreButton"));
  row->addWidget(more_);
}

// Pushes the whole model into the field rather than a single value, so one call serves every kind
// of change. Text and background colours are asked of the model anew each time, which lets a
// change of colour or mode show at once.
void TextEditor::rebuild() {
  field_->setTextColor(model_.textColor());
  field_->setBackgroundColor(model_.backgroundColor());
  field_->setFontSize(model_.textFontSize());
  field_->setAlign(model_.align);
  setButtonIcon(align_, alignIcon(configs_.icons, model_.align), 24);
  layoutBody();
}

// Places the widgets by hand from the page's present size. It runs on each resize and at the end
// of rebuild(), so it must give the same result when nothing has changed.
void TextEditor::layoutBody() {
  const int w = width(), h = height();
  const int barH = ToolAppBar::kHeight;
  appBar_->setGeometry(0, 0, w, barH);
  wideBar_ = w >= kWideAppBar;
  align_->setVisible(wideBar_);
  fontScale_->setVisible(wideBar_);
  mode_->setVisible(wideBar_);
  more_->setVisible(!wideBar_);

  // The bar shrinks with the page but keeps at least 40: a height of 700 gives 350, 400 gives 268,
  // and 150 would give 18 and is raised to 40.
  const double length = std::max(40.0, std::min<double>(kBarLengthMax, h - 56 - 56 - 20));
  if (std::abs(picker_->length() - length) > 0.5) picker_->setLength(length);
  picker_->move(w - picker_->width() - 4, barH + 10);
  picker_->raise();

  const QRect area(16, barH, std::max(0, w - 32), std::max(0, h - barH - 56));
  scroll_->setGeometry(area);
  // Clear of the colour bar on both sides, so the centred text never runs under it.
  field_->setMaximumFieldWidth(std::max(80, area.width() - 2 * (picker_->width() + 4)));
}

void TextEditor::resizeEvent(QResizeEvent*) { layoutBody(); }

void TextEditor::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor::fromRgba(kPageBackground)); }

void TextEditor::mousePressEvent(QMouseEvent* e) {
  // A tap on the body that no control takes completes the editing; the app bar's empty space is
  // not the body.
  if (e->button() == Qt::LeftButton && !appBar_->geometry().contains(e->position().toPoint())) done();
}

void TextEditor::requestClose() {
  // Escape closes the font-scale sheet first.
  if (sheet_) {
    sheet_->closeWith(std::nullopt);
    return;
  }
  closePage();
}

void TextEditor::onOpened() {
  // The constructor gives focus only for new text, so a layer being edited gets it here, once the
  // page is open.
  if (!editing_ || !field_->hasFocus()) field_->setFocus(Qt::OtherFocusReason);
}

// Ends the editing once: a further call while the page is closing does nothing. An open sheet is
// closed first. When the model finds no text to keep, the page closes without a result; otherwise
// the result is a Layer built from the model's data.
void TextEditor::done() {
  if (isClosing()) return;
  if (sheet_) sheet_->closeWith(std::nullopt);
  const std::optional<TextLayerData> data = model_.result(field_->toPlainText());
  if (!data) {
    closePage();
    return;
  }
  closePage(std::any(Layer::text(*data)));
}

void TextEditor::toggleTextAlign() {
  model_.toggleTextAlign();
  rebuild();
}

void TextEditor::toggleBackgroundMode() {
  model_.toggleBackgroundMode();
  rebuild();
}

// Used by both the slider and the reset button. The field is restyled first, then the sheet is
// brought up to date.
void TextEditor::setFontScale(double scale) {
  model_.setFontScale(scale);
  rebuild();
  refreshSheet();
}

void TextEditor::setPrimaryColor(QRgb colour) {
  model_.primaryColor = colour;
  rebuild();
}

QString TextEditor::fontScaleSheetTitle() const {
  return configs_.i18n.textEditor.fontScale + QStringLiteral(" ") + fontScaleLabel(model_.fontScale()) +
         QStringLiteral("x");
}

// Opens at most one sheet at a time. The content is fully built and measured before the sheet is
// made, because the sheet takes its height in the constructor.
void TextEditor::openFontScaleBottomSheet() {
  if (sheet_) return;
  // Reset returns to this value, not to 1: opened at 1.5 and moved to 2, the text goes back to
  // 1.5.
  scaleAtOpening_ = model_.fontScale();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("TextEditorFontScaleSheet"));
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(16, 0, 16, 16);
  sheetHeader_ = new BottomSheetHeaderRow(fontScaleSheetTitle(), true, [this] {
    if (sheet_) sheet_->closeWith(std::nullopt);
  }, content);
  col->addWidget(sheetHeader_);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // The slider counts in whole stops while the model holds a scale; sliderStop() and
  // fontScaleAtStop() convert between them.
  auto* slider = new ToolSlider(kFontScaleDivisions, sliderStop(model_.fontScale(), kFontScaleMin, kFontScaleMax,
                                                                kFontScaleDivisions),
                                configs_.i18n.textEditor.fontScale,
                                [this](int i) { setFontScale(fontScaleAtStop(i)); }, content);
  slider->setObjectName(QStringLiteral("TextEditorFontScaleSlider"));
  sheetSlider_ = slider;
  row->addWidget(slider, 1);
  row->addSpacing(8);
  auto* reset = new AppBarIconButton(configs_.icons.textEditor.resetFontScale, 24, QStringLiteral("重置"),
                                     [this] {
                                       if (std::abs(model_.fontScale() - scaleAtOpening_) > 1e-9)
                                         setFontScale(scaleAtOpening_);
                                     },
                                     QStringLiteral("TextEditorFontScaleReset"), content);
  sheetReset_ = reset;
  auto* fade = new QGraphicsOpacityEffect(reset);
  // The scale still equals the one at opening, so the button starts transparent and disabled,
  // matching what refreshSheet() works out.
  fade->setOpacity(0);
  reset->setGraphicsEffect(fade);
  reset->setEnabled(false);
  row->addWidget(reset);
  row->addSpacing(2);
  col->addLayout(row);
  content->adjustSize();

  auto* sheet = new ModalBottomSheet(this, kSheetBackground, content->sizeHint().height());
  // Must be set before refreshSheet(), which returns at once when there is no sheet.
  sheet_ = sheet;
  sheet->setContent(content);
  slider->setFocus(Qt::OtherFocusReason);
  refreshSheet();
}

// The sheet's widgets are plain pointers that are not reset when it closes, so sheet_ is tested
// before they are used.
void TextEditor::refreshSheet() {
  if (!sheet_ || !sheetHeader_) return;
  sheetHeader_->setTitle(fontScaleSheetTitle());
  {
    // Without the blocker, setting the value would report a change, call setFontScale() and come
    // back here.
    const QSignalBlocker block(sheetSlider_);
    sheetSlider_->setValue(sliderStop(model_.fontScale(), kFontScaleMin, kFontScaleMax, kFontScaleDivisions));
  }
  // The small tolerance keeps rounding in the scale from counting as a change.
  const bool active = std::abs(model_.fontScale() - scaleAtOpening_) > 1e-9;
  // Only a switch between the two states starts a fade; otherwise each slider step would start it
  // anew.
  if (sheetReset_->isEnabled() == active) return;
  sheetReset_->setEnabled(active);
  // The two states swap with a short cross-fade; inactive, the button is transparent.
  QPointer<QGraphicsOpacityEffect> fade = static_cast<QGraphicsOpacityEffect*>(sheetReset_->graphicsEffect());
  const auto tick = [fade](double v) {
    if (fade) fade->setOpacity(v);
  };
  if (active)
    resetFade_.forward(150, tick);
  else
    resetFade_.reverse(150, tick);
}

SubEditorPage* makeTextEditor(const PictavoConfigs& configs, const PictavoCallbacks& callbacks,
                              std::optional<Layer> layer, const PictavoTheme& theme, QWidget* parent) {
  return new TextEditor(configs, callbacks, std::move(layer), theme, parent);
}

}  // namespace pictavo
