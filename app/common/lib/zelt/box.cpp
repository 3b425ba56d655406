#include "box.h"

#include "frame_codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace zelt {

namespace {

// Compaction runs when more than this many entries are dead and they exceed this share of the live ones.
constexpr qsizetype kCompactDeadMin = 60;
constexpr double kCompactRatio = 0.15;
constexpr qint64 kCompactBuffer = 64000;
// Data files from this size on are checked and decoded by several threads at opening.
constexpr qint64 kParallelLoadBytes = 4 << 20;
constexpr unsigned kMaxLoadThreads = 8;

std::string osText(const QString& what, const QString& path, int err) {
  return (what + QLatin1StringView(" ") + path + QLatin1StringView(": ")).toStdString() + std::strerror(err);
}

int openFile(const QString& path, int flags) {
  int fd;
  do {
    fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void readWhole(int fd, const QString& path, QByteArray& out) {
  struct stat st;
  if (::fstat(fd, &st) != 0) throw BoxError(osText("Cannot read", path, errno), errno);
  out.resize(qsizetype(st.st_size));
  qint64 done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, size_t(out.size() - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw BoxError(osText("Cannot read", path, errno), errno);
    if (n == 0) break;
    done += n;
  }
  out.truncate(done);
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

void syncFolder(const QString& folder) {
  const int fd = openFile(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Box::Box(QString name, QString folder, std::shared_ptr<FileIo> io)
    : m_name(std::move(name)), m_folder(std::move(folder)), m_io(std::move(io)) {}

Box::~Box() { release(); }

QString Box::path(const char* suffix) const { return m_folder + u'/' + m_name + QLatin1StringView(suffix); }
QString Box::dataPath() const { return path(".zelt"); }

void Box::release() {
  if (m_fd >= 0) ::close(m_fd);
  if (m_lockFd >= 0) ::close(m_lockFd);  // closing drops the lock
  m_fd = m_lockFd = -1;
}

void Box::open() {
  try {
    if (!QDir().mkpath(m_folder)) throw BoxError("Cannot create the box folder " + m_folder.toStdString());

    // The lock comes first: a second instance must not touch the files of a box that is open.
    const QString lockPath = path(".lock");
    m_lockFd = openFile(lockPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (m_lockFd < 0) throw BoxError(osText("Cannot open", lockPath, errno), errno);
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) throw BoxError(osText("Cannot lock", lockPath, errno), errno);

    const QString data = dataPath();
    const QString compacted = path(".zeltc");
    if (exists(data)) {
      if (exists(compacted)) QFile::remove(compacted);  // an unfinished compaction is discarded
    } else if (exists(compacted)) {
      qInfo().noquote() << "Restoring compacted file.";
      if (m_io->rename(QFile::encodeName(compacted).constData(), QFile::encodeName(data).constData()) != 0)
        throw BoxError(osText("Cannot restore", compacted, errno), errno);
    }
    m_fd = openFile(data, O_RDWR | O_CREAT);
    if (m_fd < 0) throw BoxError(osText("Cannot open", data, errno), errno);

    // The whole file at once: mapped (no copy) where possible, else read.
    struct stat st;
    if (::fstat(m_fd, &st) != 0) throw BoxError(osText("Cannot read", data, errno), errno);
    void* map = st.st_size > 0 ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0)
                               : MAP_FAILED;
    struct Unmap {
      void* p;
      size_t n;
      ~Unmap() {
        if (p != MAP_FAILED) ::munmap(p, n);
      }
    } unmap{map, size_t(st.st_size)};
    QByteArray bytes;
    if (map != MAP_FAILED)
      bytes = QByteArray::fromRawData(static_cast<const char*>(map), qsizetype(st.st_size));
    else
      readWhole(m_fd, data, bytes);
    const qint64 offset = load(bytes);
    if (offset < bytes.size()) recoverTail(bytes, offset);
    m_appendOffset = offset;
  } catch (...) {
    release();
    throw;
  }
}

// Rebuilds the index from the data file's bytes and returns the offset of the first bad frame (or
// the end). Checksums and decoding of a large file are spread over a few threads; each fills only its
// own spans, and the index is built afterwards in file order.
qint64 Box::load(const QByteArray& bytes) {
  const char* data = bytes.constData();
  const qint64 size = bytes.size();
  struct Span {
    qint64 offset;
    quint32 length;
  };
  std::vector<Span> spans;
  qint64 end = 0;
  while (end < size) {
    const quint32 length = frameLength(data, size, end);
    if (length == 0) break;
    spans.push_back(Span{end, length});
    end += length;
  }

  const size_t n = spans.size();
  std::vector<Frame> frames(n);
  const unsigned threads =
      size < kParallelLoadBytes ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxLoadThreads);
  std::vector<size_t> firstBad(threads, n);    // first slot with a wrong checksum, per chunk
  std::vector<size_t> firstError(threads, n);  // first undecodable slot, per chunk
  std::vector<std::string> errors(threads);
  auto work = [&](unsigned t, size_t from, size_t to) {
    TextCache cache;
    for (size_t i = from; i < to; ++i) {
      const char* frame = data + spans[i].offset;
      if (!frameChecksumOk(frame, spans[i].length)) {
        firstBad[t] = i;
        return;
      }
      try {
        decodeFrame(frame, spans[i].length, frames[i], &cache);
      } catch (const std::exception& e) {  // nothing may escape a thread (out of memory included)
        firstError[t] = i;
        errors[t] = e.what();
        return;
      }
    }
  };
  if (threads == 1) {
    work(0, 0, n);
  } else {
    std::vector<std::thread> pool;
    pool.reserve(threads);  // no reallocation once threads run
    for (unsigned t = 0; t < threads; ++t) {
      const size_t from = n * t / threads, to = n * (t + 1) / threads;
      try {
        pool.emplace_back(work, t, from, to);
      } catch (...) {
        work(t, from, to);  // no thread to be had: this chunk here, and the started ones are still joined
      }
    }
    for (std::thread& th : pool) th.join();
  }
  // Only what lies before the first bad frame counts; that frame and everything after it is cut off.
  size_t good = n;
  for (unsigned t = 0; t < threads; ++t)
    if (firstBad[t] < n || firstError[t] < n) {
      good = firstBad[t];
      if (firstError[t] < firstBad[t]) throw BoxError(errors[t]);
      break;
    }
  const qint64 kept = good < n ? spans[good].offset : end;

  for (size_t i = 0; i < good; ++i) {
    Frame& frame = frames[i];
    auto it = m_index.lower_bound(frame.key);
    const bool present = it != m_index.end() && it->first == frame.key;
    if (present) ++m_dead;
    if (!frame.value) {
      if (present) m_index.erase(it);
    } else if (present) {
      it->second = Entry{std::move(*frame.value), frame.length, spans[i].offset};
    } else {
      m_index.emplace_hint(it, std::move(frame.key), Entry{std::move(*frame.value), frame.length, spans[i].offset});
    }
  }
  return kept;
}

// Keeps a copy of the bytes about to be cut off, beside the box, before truncating.
void Box::recoverTail(const QByteArray& data, qint64 offset) {
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString copy = path(".zelt.") + stamp + QLatin1StringView(".corrupt");
  for (int i = 1; exists(copy); ++i) copy = path(".zelt.") + stamp + u'-' + QString::number(i) + QLatin1StringView(".corrupt");
  const int fd = openFile(copy, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) throw BoxError(osText("Cannot keep the damaged tail in", copy, errno), errno);
  try {
    writeAll(fd, data.constData() + offset, data.size() - offset, 0);
    if (m_io->fsync(fd) != 0) throw BoxError(osText("Cannot keep the damaged tail in", copy, errno), errno);
  } catch (...) {
    ::close(fd);
    QFile::remove(copy);
    throw;
  }
  ::close(fd);
  qWarning().noquote() << "Recovering corrupted box." << dataPath() << "is cut at" << offset
                        << "bytes; the damaged tail is kept in" << copy;
  if (m_io->ftruncate(m_fd, offset) != 0) throw BoxError(osText("Cannot truncate", dataPath(), errno), errno);
  m_recoveredTail = copy;
}

void Box::writeAll(int fd, const char* data, qint64 size, qint64 offset) {
  while (size > 0) {
    const qint64 n = m_io->pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      throw BoxError(osText("Cannot write", dataPath(), err), err);
    }
    data += n;
    size -= n;
    offset += n;
  }
}

// ---- reads

const Value* Box::find(const BoxKey& key) const {
  auto it = m_index.find(key);
  return it == m_index.end() ? nullptr : &it->second.value;
}

Value Box::get(const BoxKey& key, const Value& fallback) const {
  const Value* v = find(key);
  return v ? *v : fallback;
}

QList<BoxKey> Box::keys() const {
  QList<BoxKey> out;
  out.reserve(length());
  for (const auto& [k, e] : m_index) out.append(k);
  return out;
}

QList<Value> Box::values() const {
  QList<Value> out;
  out.reserve(length());
  for (const auto& [k, e] : m_index) out.append(e.value);
  return out;
}

void Box::forEach(const std::function<void(const BoxKey&, const Value&)>& visit) const {
  for (const auto& [k, e] : m_index) visit(k, e.value);
}

// ---- writes

void Box::put(const BoxKey& key, const Value& value) { writeBatch({BoxChange{key, value}}); }

void Box::putAll(const QList<std::pair<BoxKey, Value>>& records) {
  QList<BoxChange> changes;
  changes.reserve(records.size());
  for (const auto& [k, v] : records) changes.append(BoxChange{k, v});
  writeBatch(changes);
}

void Box::remove(const BoxKey& key) { writeBatch({BoxChange{key, std::nullopt}}); }

void Box::removeAll(const QList<BoxKey>& keys) {
  QList<BoxChange> changes;
  changes.reserve(keys.size());
  for (const BoxKey& k : keys) changes.append(BoxChange{k, std::nullopt});
  writeBatch(changes);
}

void Box::writeBatch(const QList<BoxChange>& changes) {
  if (m_fd < 0) throw BoxError("Box " + m_name.toStdString() + " is not open.");

  // Undo log: the entry each change replaced (or none), restored in reverse order. Change events
  // go out only once the batch is on disk, so no listener sees a change that is then rolled back.
  struct Undo {
    BoxKey key;
    std::optional<Entry> before;
  };
  QList<Undo> undo;
  struct Applied {
    const BoxKey* key;
    bool isPut;
    quint32 length;
  };
  QList<Applied> applied;
  QList<BoxEvent> events;
  const qsizetype deadBefore = m_dead;
  FrameWriter writer;

  auto rollback = [&] {
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
      if (u->before)
        m_index.insert_or_assign(u->key, std::move(*u->before));
      else
        m_index.erase(u->key);
    }
    m_dead = deadBefore;
  };

  try {
    for (const BoxChange& c : changes) {
      auto it = m_index.find(c.key);
      if (!c.value && it == m_index.end()) continue;  // deleting an absent key writes nothing
      const qsizetype before = writer.size();
      writer.append(c.key, c.value ? &*c.value : nullptr);
      const quint32 length = quint32(writer.size() - before);
      undo.append(Undo{c.key, it == m_index.end() ? std::nullopt : std::optional<Entry>(it->second)});
      if (it != m_index.end()) ++m_dead;
      if (c.value) {
        if (it == m_index.end())
          it = m_index.emplace(c.key, Entry{*c.value, length, -1}).first;
        else
          it->second = Entry{*c.value, length, -1};
        applied.append(Applied{&c.key, true, length});
        events.append(BoxEvent{c.key, *c.value, false});
      } else {
        m_index.erase(it);
        applied.append(Applied{&c.key, false, length});
        events.append(BoxEvent{c.key, Value(), true});
      }
    }
    if (applied.isEmpty()) return;

    if (m_tailDirty) {
      if (m_io->ftruncate(m_fd, m_appendOffset) != 0)
        throw BoxError(osText("Cannot truncate", dataPath(), errno), errno);
      m_tailDirty = false;
    }
    try {
      writeAll(m_fd, writer.data(), writer.size(), m_appendOffset);
    } catch (...) {
      // Cut off whatever part of the batch reached the file, so no later frame sits behind it.
      if (m_io->ftruncate(m_fd, m_appendOffset) != 0) m_tailDirty = true;
      throw;
    }
  } catch (...) {
    rollback();
    throw;
  }

  qint64 offset = m_appendOffset;
  for (const Applied& a : applied) {
    // In call order, so a later frame of the same key wins.
    if (a.isPut)
      if (auto it = m_index.find(*a.key); it != m_index.end()) it->second.offset = offset;
    offset += a.length;
  }
  m_appendOffset = offset;

  for (const BoxEvent& e : events) emit changed(e);
  maybeCompact();
}

// ---- compaction

void Box::maybeCompact() {
  const qsizetype live = length();
  if (m_dead > kCompactDeadMin && (live == 0 || double(m_dead) / double(live) > kCompactRatio)) compact();
}

void Box::compact() {
  if (m_compacting || m_fd < 0) return;
  m_compacting = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_compacting};

  std::vector<Index::value_type*> live;
  live.reserve(m_index.size());
  for (auto& kv : m_index)
    if (kv.second.offset >= 0) live.push_back(&kv);
  std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->second.offset < b->second.offset; });

  const QString target = path(".zeltc");
  const int out = openFile(target, O_RDWR | O_CREAT | O_TRUNC);
  if (out < 0) throw BoxError(osText("Cannot open", target, errno), errno);
  auto fail = [&](const BoxError& e) -> void {
    ::close(out);
    QFile::remove(target);
    throw e;
  };

  std::vector<qint64> newOffsets;
  newOffsets.reserve(live.size());
  qint64 written = 0;
  try {
    // Frames are copied byte for byte, read through a window that moves forward through the file.
    QByteArray in(kCompactBuffer, Qt::Uninitialized);
    qint64 inStart = 0, inLen = 0;
    QByteArray buf;
    buf.reserve(2 * kCompactBuffer);
    for (auto* kv : live) {
      const qint64 off = kv->second.offset;
      const qint64 len = kv->second.length;
      if (off < inStart || off + len > inStart + inLen) {
        if (in.size() < len) in.resize(len);
        inStart = off;
        inLen = 0;
        while (inLen < in.size()) {
          const ssize_t n = ::pread(m_fd, in.data() + inLen, size_t(in.size() - inLen), inStart + inLen);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) throw BoxError(osText("Cannot read", dataPath(), errno), errno);
          if (n == 0) break;
          inLen += n;
        }
        if (inLen < len) throw BoxError("Could not compact box: Unexpected EOF.");
      }
      newOffsets.push_back(written + buf.size());
      buf.append(in.constData() + (off - inStart), len);
      if (buf.size() >= kCompactBuffer) {
        writeAll(out, buf.constData(), buf.size(), written);
        written += buf.size();
        buf.clear();
      }
    }
    writeAll(out, buf.constData(), buf.size(), written);
    written += buf.size();
    // On disk before it replaces the data file, and the folder after, so a crash leaves one whole file.
    if (m_io->fsync(out) != 0) throw BoxError(osText("Cannot sync", target, errno), errno);
    if (m_io->rename(QFile::encodeName(target).constData(), QFile::encodeName(dataPath()).constData()) != 0)
      throw BoxError(osText("Cannot replace", dataPath(), errno), errno);
  } catch (const BoxError& e) {
    fail(e);  // the old data file and its handle stay as they were
  }
  syncFolder(m_folder);

  // The renamed file is the one already open for the compaction output.
  ::close(m_fd);
  m_fd = out;
  m_tailDirty = false;
  for (size_t i = 0; i < live.size(); ++i) live[i]->second.offset = newOffsets[i];
  m_appendOffset = written;
  m_dead = 0;
}

}  // namespace zelt
