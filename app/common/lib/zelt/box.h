#pragma once
// One box: an ordered in-memory index of records over an append-only log of frames on disk.
// All calls come from the UI thread. Writes complete before they return (throwing BoxError on
// failure, with the index rolled back), so a coroutine simply calls them; reads never touch the file.

#include "box_error.h"
#include "box_key.h"
#include "file_io.h"

#include <value/value.h>

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace zelt {

// One index change: a put (value set) or a deletion.
struct BoxEvent {
  BoxKey key;
  Value value;
  bool deleted = false;
};

// One change of a batch: a put when value is set, else a deletion.
struct BoxChange {
  BoxKey key;
  std::optional<Value> value;
};

class Box : public QObject {
  Q_OBJECT

public:
  ~Box() override;

  const QString& name() const { return m_name; }

  // ---- reads, from the index
  bool contains(const BoxKey& key) const { return m_index.count(key) != 0; }
  const Value* find(const BoxKey& key) const;
  Value get(const BoxKey& key, const Value& fallback = Value()) const;
  qsizetype length() const { return qsizetype(m_index.size()); }
  QList<BoxKey> keys() const;      // in key order
  QList<Value> values() const;     // in key order
  // Visits every record in key order without copying; the visitor must not write to this box.
  void forEach(const std::function<void(const BoxKey&, const Value&)>& visit) const;

  // ---- writes: one batch, one file write
  void put(const BoxKey& key, const Value& value);
  void putAll(const QList<std::pair<BoxKey, Value>>& records);
  // Deletes a present key; an absent key writes nothing.
  void remove(const BoxKey& key);
  // Deletes many keys in one write.
  void removeAll(const QList<BoxKey>& keys);
  void writeBatch(const QList<BoxChange>& changes);

  // Rewrites the data file with only the live frames. Normally triggered by the writes themselves.
  void compact();

  // Where the last opening kept the damaged tail it cut off; empty when it cut nothing.
  const QString& recoveredTail() const { return m_recoveredTail; }

  // ---- for tests and benchmarks
  qsizetype deadEntries() const { return m_dead; }
  qint64 fileLength() const { return m_appendOffset; }
  QString dataPath() const;

signals:
  // One per index change, in batch order, once the batch is on disk (a failed write sends none).
  void changed(const zelt::BoxEvent& event);

private:
  friend class Zelt;
  struct Entry {
    Value value;
    quint32 length = 0;
    qint64 offset = -1;  // -1: not yet written
  };
  using Index = std::map<BoxKey, Entry>;

  Box(QString name, QString folder, std::shared_ptr<FileIo> io);
  void open();
  qint64 load(const QByteArray& bytes);
  void release();
  void recoverTail(const QByteArray& data, qint64 offset);
  void writeAll(int fd, const char* data, qint64 size, qint64 offset);
  void maybeCompact();
  QString path(const char* suffix) const;

  QString m_name;
  QString m_folder;
  std::shared_ptr<FileIo> m_io;
  Index m_index;
  qsizetype m_dead = 0;
  qint64 m_appendOffset = 0;
  int m_fd = -1;
  int m_lockFd = -1;
  bool m_tailDirty = false;  // a failed write could not be cut off yet
  QString m_recoveredTail;
  bool m_compacting = false;
};

}  // namespace zelt

Q_DECLARE_METATYPE(zelt::BoxEvent)
