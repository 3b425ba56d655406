#pragma once

// Captures and export: after every history step the main editor starts a background capture of that
// step (rendered from the step's own model, trimmed and encoded in a worker), so that the final
// bytes are usually ready when "done" is pressed; "done" asks for the final bytes. One controller per
// editor page; sub-editors make theirs with `ignoreGeneration` (no workers).

#include <QByteArray>
#include <QThread>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

#include "pictavo/model/configs.h"
#include "pictavo/model/history.h"
#include "pictavo/render/step_renderer.h"
#include "pictavo/render/worker_pool.h"

namespace pictavo {

class ContentRecorderController {
 public:
  // Starts the worker pool in the background unless `ignoreGeneration`; `processors` sizes it.
  explicit ContentRecorderController(PictavoConfigs configs, bool ignoreGeneration = false,
                                     int processors = QThread::idealThreadCount());
  ~ContentRecorderController();

  const PictavoConfigs& configs() const { return configs_; }
  WorkerManager& threadManager() { return threads_; }
  // Completes once every worker of the start-up is ready (or the pool was destroyed).
  QCoro::Task<> workersStarted();

  // One background capture of a step: every older capture of the list still without its picture
  // is marked broken, a new state is appended to `screenshots` and returned at once; its completer
  // later yields the encoded bytes (empty, and the state broken, when nothing came of it).
  CapturePtr captureImage(CaptureContent content, std::vector<CapturePtr>& screenshots);

  // A broken entry for a step whose capture is skipped.
  static CapturePtr addEmptyScreenshot(std::vector<CapturePtr>& screenshots);

  // The final bytes of the current step. `state` is the step's background capture (none for the
  // first step); `sourceBytes` the unedited picture's file bytes (first step only): a picture already
  // in the output format and not over the size limit comes back as it is. None when nothing could
  // be made (the caller passes on empty bytes).
  QCoro::Task<std::optional<QByteArray>> captureFinalScreenshot(CapturePtr state, CaptureContent content,
                                                               std::optional<QByteArray> sourceBytes = std::nullopt);

  // Stops the workers; later captures take the UI-thread path. Idempotent.
  void destroy();

  struct Shared;  // what running captures keep of the controller

 private:
  std::shared_ptr<Shared> shared_;
  PictavoConfigs configs_;
  WorkerManager threads_;
  std::optional<QCoro::Task<>> init_;
};

// The whole capture without any worker: render, trim (scan in a one-off background task), encode.
QCoro::Task<std::optional<QByteArray>> captureWithMainThread(CaptureContent content, ImageGenerationConfigs configs);

// Whether `bytes` already are a picture in `format`, judged by their leading bytes.
bool isSameFormat(const QByteArray& bytes, OutputFormat format);

}  // namespace pictavo
