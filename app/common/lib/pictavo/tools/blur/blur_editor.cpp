/*
 * Lets the user blur the whole picture with a slider, on top of the filters already applied. A new
 * factor goes through setBlurFactor, which snaps it to a stop, and then signal, which moves the
 * handle, refreshes the view and tells the listeners. The frame gets process as a callback; it
 * keeps the filtered picture and redoes only the blur. The factor leaves the page through done.
 */
#include "pictavo/tools/blur/blur_editor.h"

#include <QHBoxLayout>

#include "pictavo/render/filtered_image.h"
#include "pictavo/tools/filter/filter_editor_model.h"

namespace pictavo {

namespace {
constexpr int kBottomBarHeight = 100;
}

// `init` has been moved into the base by the time the members are set, so the settings are read
// back through configs().
BlurEditor::BlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent)
    : PictureToolPage(std::move(image), std::move(init), parent),
      maxBlur_(configs().blurEditorConfigs.maxBlur),
      blurFactor_(appliedBlurFactor()) {
  setObjectName(QStringLiteral("blurEditor"));
  const PictavoConfigs& c = configs();
  const BlurEditorTheme& theme = c.imageEditorTheme.blurEditor;
  const I18nBlurEditor& texts = c.i18n.blurEditor;
  QVBoxLayout* page = buildFrame(
      {QStringLiteral("BlurEditor"), theme.appBarBackgroundColor, theme.background, texts.back, texts.done,
       c.blurEditorConfigs.showLayers},
      readToolPicture(editorImage(), "blur"), [this](const QImage& plain, double ppu) { return process(plain, ppu); },
      [this] { done(); });

  auto* bottom = new ColorBox(theme.background, this);
  bottom->setObjectName(QStringLiteral("BlurEditorBottomBar"));
  bottom->setFixedHeight(kBottomBarHeight);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(16, 0, 16, 0);
  slider_ = new ToolSlider(kBlurDivisions, sliderStop(blurFactor_, 0, maxBlur_, kBlurDivisions),
                           QStringLiteral("模糊程度"), [this](int v) { setBlurFactor(blurAtStop(v, maxBlur_)); },
                           bottom);
  slider_->setObjectName(QStringLiteral("BlurEditorSlider"));
  slider_->setMaximumWidth(800);
  row->addWidget(slider_);
  page->addWidget(bottom);
}

QImage BlurEditor::process(const QImage& plain, double pixelsPerUnit) {
  // The applied filters stay as they are: filtered once per placement, blurred on every move.
  if (plain.cacheKey() != filteredFor_) {
    // The blur passed here is 0, so the kept picture does not depend on the factor and survives
    // slider moves.
    filtered_ = filteredImage(plain, appliedFilters(), 0);
    filteredFor_ = plain.cacheKey();
  }
  // The factor is in picture units: 2 at 1.5 pixels per unit blurs by 3 pixels.
  return gaussianBlur(filtered_, blurFactor_ * pixelsPerUnit);
}

void BlurEditor::signal() {
  {
    // Without the block the slider's change signal could call setBlurFactor, which would come back
    // here.
    const QSignalBlocker block(slider_);
    slider_->setValue(sliderStop(blurFactor_, 0, maxBlur_, kBlurDivisions));
  }
  view_->refresh();
  rebuildController().fire();
}

void BlurEditor::setBlurFactor(double factor) {
  // Going to a stop and back gives a factor set from code the same value the slider would give.
  blurFactor_ = blurAtStop(sliderStop(factor, 0, maxBlur_, kBlurDivisions), maxBlur_);
  signal();
}

void BlurEditor::done() {
  // A second call while the page closes must not hand over a result again.
  if (isClosing()) return;
  // The any holds a double, so the receiver has to cast to exactly that type.
  closePage(std::any(blurFactor_));
}

SubEditorPage* makeBlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent) {
  return new BlurEditor(std::move(image), std::move(init), parent);
}

}  // namespace pictavo
