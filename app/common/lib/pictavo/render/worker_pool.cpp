/*
 * Runs conversions and encodings on dedicated threads and returns the bytes to awaiting
 * coroutines. sendTo picks a worker, records a Task, posts the request to the worker's event loop
 * and waits on the task's completer; the worker's responded signal comes back queued to
 * onResponse, which completes it. Cancel messages take a separate route through the control
 * object, so a running conversion can receive them. A process-wide registry lets the end of the
 * application stop the pools and wait for their threads.
 */
#include "pictavo/render/worker_pool.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <random>

#include "pictavo/model/unique_id.h"
#include "pictavo/render/trim.h"
#include "time/completer.h"

namespace pictavo {

ThreadResponse convertRawImage(const ImageConvertThreadRequest& r, const CancelCheck& cancelled) {
  try {
    QImage image;
    if (const QImage* given = std::get_if<QImage>(&r.content))
      image = *given;
    else
      image = renderStep(std::get<CaptureContent>(r.content), r.maxOutputSize, cancelled);
    const QRect box = findBoundingBox(image, cancelled);
    healthCheck(cancelled);
    const QImage cropped = resizeCropRect(image, box, cancelled);
    healthCheck(cancelled);
    return {r.id, encodeImage(cropped, r.settings, cancelled)};
  } catch (const std::exception&) {
    // Cancelled is a std::runtime_error, so a cancelled task and a failed one end here alike, and
    // neither exception reaches the worker's event loop.
    return {r.id, std::nullopt};
  }
}

int workerCountFor(int n) {
  // The lower bound turns a processor count of 0 into 0 workers instead of −1.
  if (n <= 4) return std::max(0, n - 1);
  if (n <= 6) return 4;
  if (n <= 10) return 6;
  return 8;
}

namespace {

// Lives in its worker thread: runs requests and keeps the cancel flags of running conversions.
class WorkerObject : public QObject {
  Q_OBJECT
 public:
  QObject control;  // receives only cancel messages, so a conversion can take them mid-way

  void convert(const ImageConvertThreadRequest& r) {
    // The entry exists just while the conversion runs, so cancelAllExcept acts on conversions that
    // have begun.
    flags_[r.id] = false;
    const QString id = r.id;
    const CancelCheck check = [this, id] {
      // The event loop stands still during a conversion. This delivers the cancel calls queued for
      // control and leaves requests queued for the worker itself untouched, so no second
      // conversion starts inside this one.
      QCoreApplication::sendPostedEvents(&control, QEvent::MetaCall);
      // An id without an entry counts as cancelled.
      return flags_.value(id, true);
    };
    const ThreadResponse response = convertRawImage(r, check);
    flags_.remove(id);
    emit responded(response.id, response.bytes.value_or(QByteArray()), response.bytes.has_value());
  }
  void encode(const ThreadRequest& r) {
    try {
      // No cancel check is passed and no flag is set, so an encoding that has begun runs to its
      // end.
      const QByteArray bytes = encodeImage(r.image, r.settings);
      emit responded(r.id, bytes, true);
    } catch (const std::exception&) {
      emit responded(r.id, QByteArray(), false);
    }
  }
  void cancelAllExcept(const QString& spare) {
    for (auto it = flags_.begin(); it != flags_.end(); ++it)
      if (it.key() != spare) it.value() = true;
  }

 signals:
  void ready();
  void responded(QString id, QByteArray bytes, bool ok);

 private:
  QHash<QString, bool> flags_;  // touched on the worker thread only
};

// Every pool and worker thread of the process, for the end of the application (UI thread only).
struct Registry {
  std::vector<std::weak_ptr<WorkerManager::Pool>> pools;
  // Worker threads delete themselves; a QPointer then turns null instead of dangling.
  std::vector<QPointer<QThread>> threads;
  bool hooked = false;  // the application's end runs endWorkersWithTheApplication
};

Registry& registry() {
  static Registry r;
  return r;
}

void endWorkersWithTheApplication();

void registerThread(QThread* thread) {
  Registry& r = registry();
  // Registered once per application: Qt runs the routine when the application object is destroyed,
  // and the routine clears the flag again.
  if (!r.hooked) qAddPostRoutine(endWorkersWithTheApplication);
  r.hooked = true;
  std::erase_if(r.threads, [](const QPointer<QThread>& t) { return t.isNull(); });
  r.threads.push_back(thread);
}

}  // namespace

struct WorkerManager::Worker {
  QString id = generateUniqueId();
  int number = 0;
  QString name;
  QStringList pendingTaskIds;
  int activeTasks = 0;
  Completer<bool> readyState;
  bool isReady = false;
  bool killed = false;
  QThread* thread = nullptr;
  WorkerObject* object = nullptr;
  std::unique_ptr<QObject> receiver;  // UI-thread end of the worker's answers

  // Queues the call on the worker's thread and returns at once; posted calls run there in the
  // order they were sent.
  void post(std::function<void(WorkerObject*)> fn) {
    WorkerObject* o = object;
    QMetaObject::invokeMethod(o, [o, fn = std::move(fn)] { fn(o); }, Qt::QueuedConnection);
  }
  // Addressed to control rather than to the object, so the check inside a running conversion can
  // pick it up.
  void postCancel(const QString& spare) {
    WorkerObject* o = object;
    QMetaObject::invokeMethod(&o->control, [o, spare] { o->cancelAllExcept(spare); }, Qt::QueuedConnection);
  }
  void kill() {
    if (killed) return;
    killed = true;
    receiver.reset();  // drops the connections: no answer arrives after this
    postCancel(QString());
    // quit takes effect once the event loop has control again, so the cancel message above is what
    // shortens a running conversion.
    thread->quit();  // the thread and its objects delete themselves once it has ended
    // Wakes coroutines waiting for this worker to start; they test destroyed or killed before
    // going on.
    readyState.complete(false);
  }
};

struct WorkerManager::Pool {
  // One request in flight. Its completer is awaited by the sender and also by newer requests for
  // the same worker; threadId holds that worker's id.
  struct Task {
    QString taskId;
    Completer<std::optional<QByteArray>> completer;
    QString threadId;
  };
  std::vector<std::shared_ptr<Worker>> threads;
  std::vector<std::shared_ptr<Task>> tasks;
  ProcessorConfigs processorConfigs;
  bool destroyed = false;
  std::mt19937 random{std::random_device{}()};

  std::shared_ptr<Worker> start(int number) {
    auto w = std::make_shared<Worker>();
    w->number = number;
    w->thread = new QThread;
    w->name = QStringLiteral("PTV-Thread-%1").arg(number);
    w->thread->setObjectName(w->name);
    w->object = new WorkerObject;
    w->object->moveToThread(w->thread);
    // control is a member and not a child of the object, so it does not move along with it.
    w->object->control.moveToThread(w->thread);
    w->receiver = std::make_unique<QObject>();
    QObject::connect(w->thread, &QThread::finished, w->object, &QObject::deleteLater);
    QObject::connect(w->thread, &QThread::finished, w->thread, &QObject::deleteLater);
    // A raw pointer, because a shared one held by the connection would keep the worker alive
    // through its own receiver. The receiver dies with the worker and takes the connections with
    // it.
    Worker* raw = w.get();
    QObject::connect(w->object, &WorkerObject::ready, w->receiver.get(), [raw] { raw->readyState.complete(true); },
                     Qt::QueuedConnection);
    // The receiver stays on the thread that called start, so onResponse changes the pool's lists
    // there and they need no lock.
    QObject::connect(
        w->object, &WorkerObject::responded, w->receiver.get(),
        [this, raw](QString id, QByteArray bytes, bool ok) { onResponse(*raw, id, ok ? std::optional(bytes) : std::nullopt); },
        Qt::QueuedConnection);
    w->thread->start();
    registerThread(w->thread);
    // Emitted from inside the worker's event loop, so ready proves that the thread is taking
    // messages.
    w->post([](WorkerObject* o) { emit o->ready(); });
    return w;
  }

  void onResponse(Worker& w, const QString& id, std::optional<QByteArray> bytes) {
    for (auto& t : tasks)
      if (t->taskId == id && !t->completer.isCompleted()) {
        t->completer.complete(std::move(bytes));
        break;
      }
    // Balances the increment in sendTo, even when the answer finds no open task.
    --w.activeTasks;
    w.pendingTaskIds.removeOne(id);
  }

  std::shared_ptr<Worker> leastBusyThread() {
    std::vector<std::shared_ptr<Worker>> candidates;
    for (auto& w : threads)
      if (w->isReady) candidates.push_back(w);
    // Before any worker is ready the first one is taken, and sendTo waits for it to start.
    if (candidates.empty() && !threads.empty()) candidates.push_back(threads.front());
    if (candidates.empty()) throw std::runtime_error("The image editor has no worker thread");
    int least = candidates.front()->activeTasks;
    for (auto& w : candidates) least = std::min(least, w->activeTasks);
    std::vector<std::shared_ptr<Worker>> idle;
    for (auto& w : candidates)
      if (w->activeTasks == least) idle.push_back(w);
    // Ties are broken at random: with counts 2, 1, 1 it is the second or the third worker.
    return idle[std::uniform_int_distribution<size_t>(0, idle.size() - 1)(random)];
  }

  void destroyAll() {
    // Set before anything is completed, so a coroutine woken below sees it whether it resumes at
    // once or later.
    destroyed = true;
    for (auto& w : threads) w->kill();
    for (auto& t : tasks) t->completer.complete(std::nullopt);
  }
};

WorkerManager::WorkerManager() : pool_(std::make_shared<Pool>()) {
  Registry& r = registry();
  std::erase_if(r.pools, [](const std::weak_ptr<Pool>& p) { return p.expired(); });
  r.pools.push_back(pool_);
}

namespace {

// Runs while the application object goes, before its fonts and plug-ins do: every pool still open
// stops its workers (their conversions end at the next cancel check), then every worker thread is
// waited for.
void endWorkersWithTheApplication() {
  Registry& r = registry();
  for (const std::weak_ptr<WorkerManager::Pool>& weak : r.pools)
    if (const std::shared_ptr<WorkerManager::Pool> pool = weak.lock(); pool && !pool->destroyed) pool->destroyAll();
  // All pools have been told to stop before the first wait, so their workers wind down side by
  // side.
  for (const QPointer<QThread>& t : r.threads)
    if (t) t->wait();
  r.threads.clear();
  r.hooked = false;  // a later application hooks its own end
}

}  // namespace

int WorkerManager::runningThreads() {
  int n = 0;
  for (const QPointer<QThread>& t : registry().threads) n += t && t->isRunning();
  return n;
}

WorkerManager::~WorkerManager() { destroy(); }

namespace {

QCoro::Task<> initPool(std::shared_ptr<WorkerManager::Pool> pool, int count);

}  // namespace

QCoro::Task<> WorkerManager::init(ProcessorConfigs configs, int processors) {
  pool_->processorConfigs = configs;
  return initPool(pool_, workerCountFor(processors));
}

namespace {

// The coroutine owns a share of the pool, which stays valid if the WorkerManager goes during a
// wait.
QCoro::Task<> initPool(std::shared_ptr<WorkerManager::Pool> pool, int count) {
  for (int number = 1; number <= count && !pool->destroyed; ++number) {
    std::shared_ptr<WorkerManager::Worker> w = pool->start(number);
    // Listed before it is ready, so leastBusyThread can fall back on it and destroyAll can reach
    // it.
    pool->threads.push_back(w);
    const bool ready = co_await w->readyState.wait();
    if (ready) w->isReady = true;
    // The pool may have been destroyed during the wait; the loop then starts no further thread.
    if (pool->destroyed) {
      w->kill();
      break;
    }
  }
}

template <typename Request>
QCoro::Task<std::optional<QByteArray>> sendTo(std::shared_ptr<WorkerManager::Pool> pool, Request request) {
  using Task = WorkerManager::Pool::Task;
  if (pool->destroyed) throw std::runtime_error("The image editor's workers are gone");
  std::shared_ptr<WorkerManager::Worker> w = pool->leastBusyThread();
  // Counted before the first suspension, so another send made meanwhile already sees this worker
  // as busier.
  ++w->activeTasks;
  if (!w->readyState.isCompleted()) co_await w->readyState.wait();
  if (pool->destroyed || w->killed) co_return std::nullopt;

  auto task = std::make_shared<Task>();
  task->taskId = request.id;
  task->threadId = w->id;
  pool->tasks.push_back(task);
  // The count includes this request, so 2 means one other. If B arrives while A runs, A is
  // cancelled, B waits for A's answer and is then posted; a C arriving during that wait waits for
  // both.
  if (w->activeTasks > 1) {
    w->postCancel(request.id);
    // Only the tasks present now: a later request waits for this one, never the other way round.
    std::vector<std::shared_ptr<Task>> older;
    for (auto& t : pool->tasks)
      if (t->threadId == w->id && t->taskId != request.id) older.push_back(t);
    for (auto& t : older) co_await t->completer.wait();
  }
  std::optional<QByteArray> result;
  // Checked again because the pool or worker may have ended while the older tasks were awaited.
  if (!pool->destroyed && !w->killed) {
    w->pendingTaskIds.append(request.id);
    if constexpr (std::is_same_v<Request, ImageConvertThreadRequest>)
      w->post([r = std::move(request)](WorkerObject* o) { o->convert(r); });
    else
      w->post([r = std::move(request)](WorkerObject* o) { o->encode(r); });
    result = co_await task->completer.wait();
  }
  // Finished tasks leave the list, so later requests do not wait for them.
  std::erase(pool->tasks, task);
  co_return result;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> WorkerManager::send(ImageConvertThreadRequest request) {
  return sendTo(pool_, std::move(request));
}

QCoro::Task<std::optional<QByteArray>> WorkerManager::send(ThreadRequest request) {
  return sendTo(pool_, std::move(request));
}

void WorkerManager::destroyAllActiveTasks(const QString& spareId) {
  if (pool_->destroyed) return;
  for (auto& w : pool_->threads)
    if (!w->killed) w->postCancel(spareId);
}

void WorkerManager::destroy() {
  // Lets the destructor follow an explicit destroy without stopping the workers twice.
  if (!pool_->destroyed) pool_->destroyAll();
}

bool WorkerManager::destroyed() const { return pool_->destroyed; }
int WorkerManager::workerCount() const { return int(pool_->threads.size()); }
int WorkerManager::readyCount() const {
  int n = 0;
  for (auto& w : pool_->threads) n += w->isReady;
  return n;
}
QStringList WorkerManager::threadNames() const {
  QStringList names;
  for (auto& w : pool_->threads) names << w->name;
  return names;
}
std::vector<int> WorkerManager::activeTasks() const {
  std::vector<int> counts;
  for (auto& w : pool_->threads) counts.push_back(w->activeTasks);
  return counts;
}

}  // namespace pictavo

#include "worker_pool.moc"
