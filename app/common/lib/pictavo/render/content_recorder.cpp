/*
 * Turns editor steps into encoded picture bytes, by a worker when one is to be had and on the
 * calling thread otherwise. captureImage starts a background coroutine that reports through the
 * state's completer, and captureFinalScreenshot later waits for those bytes, re-encodes the given
 * source file or captures anew. The coroutines hold the shared struct rather than the controller,
 * so they can outlast it, and they test its alive flag before they touch the pool.
 */
#include "pictavo/render/content_recorder.h"

#include <QDebug>
#include <QMimeDatabase>

#include "pictavo/model/unique_id.h"
#include "pictavo/render/trim.h"

namespace pictavo {

// `threads` points into the controller and may be used only while `alive` is true; the shared_ptr
// keeps this struct, not the pool, from going away.
struct ContentRecorderController::Shared {
  ImageGenerationConfigs configs;
  WorkerManager* threads;
  bool alive = true;
};

namespace {

QCoro::Task<std::optional<QByteArray>> capture(std::shared_ptr<ContentRecorderController::Shared> s, QString id,
                                               CaptureContent content, CapturePtr state);

}  // namespace

QCoro::Task<std::optional<QByteArray>> captureWithMainThread(CaptureContent content, ImageGenerationConfigs configs) {
  const QImage rendered = renderStep(content, configs.maxOutputSize);
  // Tasks are made apart from their co_await: GCC 12 mishandles temporaries inside co_await operands.
  QCoro::Task<std::optional<QImage>> trim = removeTransparentImageAreas(rendered);
  std::optional<QImage> trimmed = co_await std::move(trim);
  const QImage picture = trimmed ? *trimmed : rendered;
  QByteArray bytes = encodeImage(picture, EncoderSettings::from(configs));
  co_return bytes;
}

// Compares the part after the slash: image/png gives png. JPEG content is named image/jpeg, so the
// second test lets jpeg count as jpg.
bool isSameFormat(const QByteArray& bytes, OutputFormat format) {
  const QString name = QMimeDatabase().mimeTypeForData(bytes).name();
  const qsizetype slash = name.indexOf(QLatin1Char('/'));
  if (slash < 0) return false;
  const QString subtype = name.mid(slash + 1);
  return subtype == toString(format) || (subtype == QLatin1String("jpeg") && format == OutputFormat::jpg);
}

ContentRecorderController::ContentRecorderController(PictavoConfigs configs, bool ignoreGeneration, int processors)
    : shared_(std::make_shared<Shared>()), configs_(std::move(configs)) {
  shared_->configs = configs_.imageGenerationConfigs;
  shared_->threads = &threads_;
  // Reads configs_, since the parameter has been moved from by now. With ignoreGeneration init_
  // stays empty and workersStarted returns at once.
  if (!ignoreGeneration) init_.emplace(threads_.init(configs_.imageGenerationConfigs.processorConfigs, processors));
}

ContentRecorderController::~ContentRecorderController() { destroy(); }

QCoro::Task<> ContentRecorderController::workersStarted() {
  if (!init_ || init_->isReady()) co_return;
  co_await *init_;
}

void ContentRecorderController::destroy() {
  // Cleared before the pool stops, so that a capture starting from here on falls back instead of
  // calling send.
  shared_->alive = false;
  threads_.destroy();
}

CapturePtr ContentRecorderController::addEmptyScreenshot(std::vector<CapturePtr>& screenshots) {
  auto state = std::make_shared<ThreadCaptureState>(generateUniqueId());
  // Nothing will complete this state's completer, so it has to be broken from the start:
  // finalBytes waits only on states that are not.
  state->broken = true;
  screenshots.push_back(state);
  return state;
}

namespace {

QCoro::Task<> runBackgroundCapture(std::shared_ptr<ContentRecorderController::Shared> s, CaptureContent content,
                                   CapturePtr state) {
  QCoro::Task<std::optional<QByteArray>> task = capture(s, state->id, std::move(content), state);
  std::optional<QByteArray> bytes = co_await std::move(task);
  // Marked before complete wakes a waiter. The completer is served even without bytes, or
  // finalBytes would wait for ever.
  if (!bytes || bytes->isEmpty()) state->broken = true;
  state->completer.complete(bytes.value_or(QByteArray()));
}

QCoro::Task<std::optional<QByteArray>> capture(std::shared_ptr<ContentRecorderController::Shared> s, QString id,
                                               CaptureContent content, CapturePtr state) {
  // Copies `content`, because the fallback still needs it after the request has been moved into
  // send.
  ImageConvertThreadRequest request{id, content, EncoderSettings::from(s->configs), s->configs.maxOutputSize};
  bool fallback = false;
  QString why;
  std::optional<QByteArray> bytes;
  try {
    if (!s->alive) throw std::runtime_error("the editor's workers are gone");
    QCoro::Task<std::optional<QByteArray>> sent = s->threads->send(std::move(request));
    if (state) state->imageCaptured = true;  // its model is in the worker's hands
    bytes = co_await std::move(sent);
  } catch (const std::exception& e) {
    // C++ allows no co_await inside a catch handler, so the handler only leaves a flag and the
    // fallback runs after it.
    fallback = true;
    why = QString::fromUtf8(e.what());
  }
  // Only an exception leads to the fallback; a worker that answers without bytes ends the capture
  // with none.
  if (!fallback) co_return bytes;

  qInfo().noquote() << "Fallback to main thread: " + why;
  try {
    if (state) state->imageCaptured = true;
    QCoro::Task<std::optional<QByteArray>> task = captureWithMainThread(std::move(content), s->configs);
    bytes = co_await std::move(task);
  } catch (const std::exception& e) {
    qWarning().noquote() << "Capture failed: " + QString::fromUtf8(e.what());
    bytes.reset();
  }
  co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> encodeSource(std::shared_ptr<ContentRecorderController::Shared> s, QString id,
                                                    QByteArray source) {
  ThreadRequest request{id, decodePicture(source), EncoderSettings::from(s->configs)};
  // QImage shares its pixels, so this keeps the picture for the fallback at little cost once the
  // request is moved away.
  const QImage image = request.image;
  bool fallback = false;
  std::optional<QByteArray> bytes;
  try {
    if (!s->alive) throw std::runtime_error("the editor's workers are gone");
    QCoro::Task<std::optional<QByteArray>> task = s->threads->send(std::move(request));
    bytes = co_await std::move(task);
  } catch (const std::exception& e) {
    qInfo().noquote() << "Fallback to main thread: " + QString::fromUtf8(e.what());
    fallback = true;
  }
  if (fallback) bytes = encodeImage(image, EncoderSettings::from(s->configs));
  co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> finalBytes(std::shared_ptr<ContentRecorderController::Shared> s, CapturePtr state,
                                                  CaptureContent content, std::optional<QByteArray> source) {
  const bool usable = state && !state->broken;
  const QString id = usable ? state->id : generateUniqueId();
  std::optional<QByteArray> result;
  bool again = false;
  try {
    if (s->alive) s->threads->destroyAllActiveTasks(id);
    if (!source) {
      if (usable) {
        QByteArray bytes = co_await state->completer.wait();
        // A capture that ended without bytes after the wait began: make the picture anew.
        if (bytes.isEmpty()) again = true;
        else result = bytes;
      } else {
        again = true;
      }
    } else if (isOutputSizeTooLarge(content.infos, s->configs.maxOutputSize)) {
      // Re-encoding passes no size limit on, whereas a capture carries maxOutputSize, so an
      // oversized source goes that way.
      again = true;
    } else if (isSameFormat(*source, s->configs.outputFormat)) {
      result = source;
    } else {
      QCoro::Task<std::optional<QByteArray>> task = encodeSource(s, id, *source);
      result = co_await std::move(task);
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << QString::fromUtf8(e.what());
    again = true;
  }
  if (again) {
    QCoro::Task<std::optional<QByteArray>> task = capture(s, id, std::move(content), CapturePtr());
    result = co_await std::move(task);
  }
  co_return result;
}

}  // namespace

CapturePtr ContentRecorderController::captureImage(CaptureContent content, std::vector<CapturePtr>& screenshots) {
  // Runs before the new state joins the list, or it would be marked broken too.
  for (const CapturePtr& older : screenshots)
    if (!older->imageCaptured) older->broken = true;
  auto state = std::make_shared<ThreadCaptureState>(generateUniqueId());
  screenshots.push_back(state);
  // The returned task is dropped; the coroutine goes on with its own references and reports only
  // through the completer.
  runBackgroundCapture(shared_, std::move(content), state);
  return state;
}

QCoro::Task<std::optional<QByteArray>> ContentRecorderController::captureFinalScreenshot(
    CapturePtr state, CaptureContent content, std::optional<QByteArray> sourceBytes) {
  return finalBytes(shared_, std::move(state), std::move(content), std::move(sourceBytes));
}

}  // namespace pictavo
