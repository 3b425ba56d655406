/*
 * Shows a template in a dialog, either as live widgets or as a picture dithered to a fixed
 * palette. Choosing a chip goes through setMode to showMode, which swaps the single body widget
 * and, for the two colour modes, starts a coroutine on the refresh engine's worker pool. The
 * coroutine reports to ditheringDone, which replaces the spinner with the picture or an error. A
 * generation counter, raised at each switch, ties an answer to the request it belongs to. Saving
 * the drawing runs on its own and does not depend on the mode shown.
 */
#include "preview_template.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "services/worker_pool.h"
#include "widgets/style.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/image_error.h"
#include "widgets/template_preview.h"

namespace {

// A turning ring while a rendering runs (the turning is drawing only).
class Spinner : public QWidget {
 public:
  explicit Spinner(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName("ditheringSpinner");
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      // Eight degrees every 16 ms make a full turn in 45 ticks, about 0.7 seconds.
      angle_ = (angle_ + 8) % 360;
      update();
    });
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 36;
    const QRectF ring(width() / 2.0 - d / 2.0, height() / 2.0 - d / 2.0, d, d);
    p.setPen(QPen(style::rgb(style::theme().colorScheme.primary), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counterclockwise. The negated start turns the ring
    // clockwise, and a span of 270 degrees leaves the gap that makes the turning visible.
    p.drawArc(ring, -angle_ * 16, 270 * 16);
  }

 private:
  QTimer timer_;
  int angle_ = 0;
};

// The dithered picture at the template's logical size.
class PictureView : public QWidget {
 public:
  explicit PictureView(QImage picture, QWidget* parent = nullptr) : QWidget(parent), picture_(std::move(picture)) {
    setObjectName("ditheredPicture");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The picture is scaled to the widget, whose size ditheringDone fixes to the template's own,
    // whatever pixel size the PNG has.
    p.drawImage(rect(), picture_);
  }

 private:
  QImage picture_;
};

// Not a capturing lambda: the dialog may be gone when the pool answers, so it is held weakly and the
// template and the pool by value.
QCoro::Task<> dither(QPointer<PreviewTemplate> dialog, quint64 generation, TemplateConstPtr templ, QList<QRgb> colors,
                     std::shared_ptr<WorkerPool> pool) {
  QImage picture;
  bool failed = false;
  try {
    // The dialog may close during this wait, so nothing after it may touch the dialog except
    // through the weak pointer.
    const QByteArray png = co_await templ->convertToDithererImage(std::move(colors), *pool);
    picture = QImage::fromData(png, "PNG");
    // Bytes that do not decode as a PNG raise no exception; they give a null image, which has to
    // count as a failure too.
    failed = picture.isNull();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("preview dithering error: "), e);
    failed = true;
  }
  if (dialog) dialog->ditheringDone(generation, picture, failed);
}

// Owns its template and chooser by value, so a save under way outlives the dialog. When
// saveImageToLocal returns false, no success or error message is shown.
QCoro::Task<> saveDrawing(TemplateConstPtr templ, Template::FolderChooser chooser) {
  Loading::show(QStringLiteral("正在下载"));
  try {
    if (co_await templ->saveImageToLocal(std::move(chooser))) Loading::showSuccess(QStringLiteral("下载成功"));
  } catch (const std::exception& e) {
    log::error(QStringLiteral("download template error: "), e);
    Loading::showError(QStringLiteral("下载失败"));
  } catch (...) {
    Loading::showError(QStringLiteral("下载失败"));
  }
  // The busy ring goes; a message shown above stays for its time.
  Loading::dismissBusy();
}

QPushButton* textButton(const QString& text, char16_t glyph, const char* name) {
  auto* b = new QPushButton(text);
  style::followTheme(b, [b, glyph] { b->setIcon(style::icon(glyph, 18, style::rgb(style::theme().colorScheme.primary))); });
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace

// Any mode other than sevenColours gets the three-colour list. The lists are static, so the
// returned reference stays valid.
const QList<QRgb>& PreviewTemplate::palette(int mode) {
  static const QList<QRgb> three = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000};
  static const QList<QRgb> seven = {0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF0000FF,
                                    0xFFFF0000, 0xFFFFFF00, 0xFFFFA500};
  return mode == sevenColours ? seven : three;
}

PreviewTemplate::PreviewTemplate(TemplateConstPtr templ, QWidget* parent) : QDialog(parent), template_(std::move(templ)) {
  setObjectName("previewTemplate");
  setWindowTitle(QStringLiteral("预览"));
  style::frameDialog(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 12, 16, 12);
  l->setSpacing(8);

  auto* title = new QHBoxLayout;
  auto* heading = new QLabel(QStringLiteral("预览"));
  heading->setObjectName("previewTitle");
  QFont hf = heading->font();
  hf.setPixelSize(18);
  hf.setBold(true);
  heading->setFont(hf);
  auto* size = new QLabel(QStringLiteral("%1x%2").arg(template_->width).arg(template_->height));
  size->setObjectName("previewSize");
  size->setAlignment(Qt::AlignCenter);
  QToolButton* close = style::dialogCloseButton(this);
  close->setObjectName("previewClose");
  // The size stays centred: the title and the close button take equal room on either side.
  auto* left = new QWidget;
  auto* ll = new QHBoxLayout(left);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->addWidget(heading);
  ll->addStretch();
  auto* right = new QWidget;
  auto* rl = new QHBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->addStretch();
  rl->addWidget(close);
  title->addWidget(left, 1);
  title->addWidget(size);
  title->addWidget(right, 1);
  l->addLayout(title);

  auto* contentHost = new QWidget;
  contentHost->setObjectName("previewContent");
  // At least 500 wide, and never narrower than the drawing and its padding (a fixed minimum would
  // override the layout's, and a small screen would then cut the picture).
  contentHost->setMinimumWidth(std::max(500, template_->width + 20));
  content_ = new QVBoxLayout(contentHost);
  content_->setContentsMargins(10, 10, 10, 10);
  content_->setAlignment(Qt::AlignCenter);
  l->addWidget(contentHost, 1);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  auto* group = new QButtonGroup(this);
  const QStringList chipTexts = {QStringLiteral("原图"), QStringLiteral("三色"), QStringLiteral("七色")};
  // The loop index is at once the chip's text, its button id and its Mode value, so the texts must
  // stay in the order of the enum.
  for (int m = 0; m < chipTexts.size(); ++m) {
    auto* chip = new QPushButton(chipTexts[m]);
    chip->setObjectName(QStringLiteral("modeChip%1").arg(m));
    chip->setCheckable(true);
    chip->setChecked(m == mode_);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->setStyleSheet(
        "QPushButton { border: 1px solid #c4c6d0; border-radius: 8px; padding: 5px 14px; background: white; }"
        "QPushButton:checked { background: #d8e2ff; border-color: #d8e2ff; font-weight: bold; }"
        "QPushButton:focus { border-color: #3f5f90; }");
    group->addButton(chip, m);
    chips_ << chip;
    actions->addWidget(chip);
  }
  group->setExclusive(true);
  // idClicked comes from clicks only, so the setChecked calls in setMode do not lead back here.
  connect(group, &QButtonGroup::idClicked, this, [this](int m) { setMode(m); });
  auto* save = textButton(QStringLiteral("下载原图"), icons::download, "downloadOriginal");
  connect(save, &QPushButton::clicked, this, [this] { download(); });
  actions->addWidget(save);
  actions->addStretch();
  auto* closeText = textButton(QStringLiteral("关闭"), icons::close, "previewCloseText");
  connect(closeText, &QPushButton::clicked, this, &QDialog::reject);
  actions->addWidget(closeText);
  l->addLayout(actions);

  // Comes last because showMode puts its body into content_, which has to exist by then.
  showMode();
}

// Modes out of range are ignored. The chips are set before the test for an unchanged mode, so they
// match the mode even when nothing else has to be done; rendering restarts only for a different
// one.
void PreviewTemplate::setMode(int mode) {
  if (mode < drawn || mode > sevenColours) return;
  for (int m = 0; m < chips_.size(); ++m) chips_[m]->setChecked(m == mode);
  if (mode == mode_) return;
  mode_ = mode;
  showMode();
}

void PreviewTemplate::showMode() {
  ++generation_;  // whatever runs now is for a mode no longer shown
  dithered_ = QImage();
  // There is no body on the first call, from the constructor. Later the old one is deleted only
  // when the event loop gets to it, so it is hidden now to keep it from showing beside its
  // successor.
  if (body_) {
    content_->removeWidget(body_);
    body_->deleteLater();
    body_->hide();
  }
  if (mode_ == drawn) {
    body_ = template_->toWidget();
    body_->setFixedSize(template_->width, template_->height);
    // The drawing is live widgets, so mouse events are made to pass them by: this is a picture to
    // look at, not to operate.
    body_->setAttribute(Qt::WA_TransparentForMouseEvents);
  } else {
    body_ = new Spinner;
    // The spinner takes the template's size, so the dialog does not jump when the picture replaces
    // it.
    body_->setFixedSize(template_->width, template_->height);
    auto* engine = Registry::instance().tryFind<RefreshLogsService>();
    if (engine) {
      // The generation travels with the job. Choosing three colours first makes it 2 and seven
      // colours right after makes it 3, so the answer carrying 2 is dropped when it arrives.
      dither(QPointer<PreviewTemplate>(this), generation_, template_, palette(mode_), engine->workerPool);
    } else {
      log::error(QStringLiteral("preview dithering error: "), QStringLiteral("no refresh service"));
    }
  }
  content_->addWidget(body_, 0, Qt::AlignCenter);
  body_->show();
}

// Swaps the spinner for the result of the job last asked for. A failure leaves dithered_ null, as
// showMode set it, and shows the error widget at the same size.
void PreviewTemplate::ditheringDone(quint64 generation, const QImage& picture, bool failed) {
  if (generation != generation_ || mode_ == drawn) return;  // an older rendering
  QWidget* shown = nullptr;
  if (failed) {
    shown = new ImageError;
  } else {
    dithered_ = picture;
    shown = new PictureView(picture);
  }
  shown->setFixedSize(template_->width, template_->height);
  content_->removeWidget(body_);
  body_->hide();
  body_->deleteLater();
  body_ = shown;
  content_->addWidget(body_, 0, Qt::AlignCenter);
  body_->show();
}

void PreviewTemplate::download() { saveDrawing(template_, chooser_); }
