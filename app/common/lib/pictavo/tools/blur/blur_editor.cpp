#include "pictavo/tools/blur/blur_editor.h"

#include <QLayout>
#include <QVBoxLayout>

#include "pictavo/render/filtered_image.h"
#include "pictavo/tools/filter/filter_editor_model.h"
#include "utils/log.h"

namespace pictavo {

namespace {
constexpr int kBottomBarHeight = 100;
}

BlurEditor::BlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent)
    : StandaloneEditor(std::move(image), std::move(init), parent),
      maxBlur_(configs().blurEditorConfigs.maxBlur),
      blurFactor_(appliedBlurFactor()) {
  setObjectName(QStringLiteral("blurEditor"));
  const PictavoConfigs& c = configs();
  const BlurEditorTheme& theme = c.imageEditorTheme.blurEditor;
  const I18nBlurEditor& texts = c.i18n.blurEditor;
  QImage picture;
  try {
    picture = editorImage().picture();
  } catch (const std::exception& e) {
    log::error("blur tool: the picture cannot be read: ", e);
  }

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  appBar_ = new ToolAppBar(theme.appBarBackgroundColor, texts.back, c.icons.backButton, [this] { closePage(); }, this);
  appBar_->setObjectName(QStringLiteral("BlurEditorAppBar"));
  appBar_->row()->addStretch(1);
  done_ = new AppBarIconButton(c.icons.applyChanges, 28, texts.done, [this] { done(); },
                               QStringLiteral("BlurEditorDoneButton"), appBar_);
  appBar_->row()->addWidget(done_);
  page->addWidget(appBar_);

  auto* body = new ColorBox(theme.background, this);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  view_ = new FilteredPictureView(
      picture, initConfigs(), [this](const QImage& plain, double ppu) { return process(plain, ppu); }, body);
  view_->setObjectName(QStringLiteral("BlurEditorPicture"));
  view_->showLayers = c.blurEditorConfigs.showLayers;
  bodyLayout->addWidget(view_);
  page->addWidget(body, 1);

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

void BlurEditor::resizeEvent(QResizeEvent* e) {
  StandaloneEditor::resizeEvent(e);
  if (QLayout* l = layout()) l->activate();
  editorBodySize = QSizeF(view_->size());
}

QImage BlurEditor::process(const QImage& plain, double pixelsPerUnit) {
  // The applied filters stay as they are: filtered once per placement, blurred on every move.
  if (plain.cacheKey() != filteredFor_) {
    filtered_ = filteredImage(plain, appliedFilters(), 0);
    filteredFor_ = plain.cacheKey();
  }
  return gaussianBlur(filtered_, blurFactor_ * pixelsPerUnit);
}

void BlurEditor::signal() {
  {
    const QSignalBlocker block(slider_);
    slider_->setValue(sliderStop(blurFactor_, 0, maxBlur_, kBlurDivisions));
  }
  view_->refresh();
  rebuildController().fire();
}

void BlurEditor::setBlurFactor(double factor) {
  blurFactor_ = blurAtStop(sliderStop(factor, 0, maxBlur_, kBlurDivisions), maxBlur_);
  signal();
}

void BlurEditor::done() {
  if (isClosing()) return;
  closePage(std::any(blurFactor_));
}

SubEditorPage* makeBlurEditor(EditorImage image, BlurEditorInitConfigs init, QWidget* parent) {
  return new BlurEditor(std::move(image), std::move(init), parent);
}

}  // namespace pictavo
