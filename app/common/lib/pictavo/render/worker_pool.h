#pragma once

// The editor's own worker threads, so that rendering, trimming and encoding a capture never run on
// the UI thread. A request goes to the least busy ready worker; a newer request on a busy worker
// cancels the older ones there and waits for their (empty) answers first. Messages are copied both
// ways; the pool's lists live on the UI thread, each worker's task flags on its own thread.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

#include "pictavo/model/configs.h"
#include "pictavo/render/encode.h"
#include "pictavo/render/step_renderer.h"

namespace pictavo {

// Encode the picture as it is.
struct ThreadRequest {
  QString id;
  QImage image;
  EncoderSettings settings;
};

// Render the step (or take the picture), trim its transparent borders, encode; all cancellable.
struct ImageConvertThreadRequest {
  QString id;
  std::variant<QImage, CaptureContent> content;
  EncoderSettings settings;
  QSize maxOutputSize{2000, 2000};
};

struct ThreadResponse {
  QString id;
  std::optional<QByteArray> bytes;  // none when the work failed or was cancelled
};

// What a worker does with a conversion request (also the UI thread's reference for tests).
ThreadResponse convertRawImage(const ImageConvertThreadRequest& request, const CancelCheck& cancelled);

// Workers for a processor count: n − 1 up to 4, 4 up to 6, 6 up to 10, 8 beyond; none for one.
int workerCountFor(int processors);

class WorkerManager {
 public:
  struct Worker;  // one thread and its UI-side counters
  struct Pool;    // shared with running coroutines, so they outlive nothing they touch

  WorkerManager();
  ~WorkerManager();  // destroy()
  WorkerManager(const WorkerManager&) = delete;
  WorkerManager& operator=(const WorkerManager&) = delete;

  // Starts the workers one after another, each once the previous one reported ready. The count
  // follows `processors` (ProcessorMode::automatic).
  QCoro::Task<> init(ProcessorConfigs configs, int processors);

  // The encoded bytes, or none when the worker failed or the task was cancelled (or the pool was
  // destroyed meanwhile). Throws std::runtime_error at once when there is no worker or the pool is
  // destroyed: the caller then takes the UI-thread path.
  QCoro::Task<std::optional<QByteArray>> send(ImageConvertThreadRequest request);
  QCoro::Task<std::optional<QByteArray>> send(ThreadRequest request);

  // Every worker cancels its running conversions except the one with `spareId`.
  void destroyAllActiveTasks(const QString& spareId);
  // Stops every worker; waiting requests end without bytes. Idempotent.
  void destroy();

  bool destroyed() const;
  int workerCount() const;
  int readyCount() const;
  // Threads' names in start order ("PTV-Thread-1", ...) and their active task counts.
  QStringList threadNames() const;
  std::vector<int> activeTasks() const;

  // Worker threads of the whole process still running (those of destroyed pools finish their
  // current stage first). When the application object goes, every pool still open is destroyed and
  // every worker thread is waited for, so none outlives the fonts and plug-ins it draws with.
  static int runningThreads();

 private:
  std::shared_ptr<Pool> pool_;
};

using ThreadManager = WorkerManager;

}  // namespace pictavo
