#pragma once
// Key of a box record: an unsigned 32-bit integer or a text of at most 255 UTF-8 bytes.
// Order: every integer key before every text key; texts by UTF-16 code units.

#include <QString>

#include <compare>
#include <variant>

namespace zelt {

class BoxKey {
public:
  BoxKey(quint32 key) : m_key(key), m_order(key) {}
  BoxKey(int key) : BoxKey(quint32(key)) {}
  BoxKey(const QString& key) : m_key(key), m_order(prefix(key)) {}
  BoxKey(QString&& key) : m_key(std::move(key)), m_order(prefix(std::get<QString>(m_key))) {}
  BoxKey(const char* utf8) : BoxKey(QString::fromUtf8(utf8)) {}

  bool isInt() const { return m_key.index() == 0; }
  bool isText() const { return m_key.index() == 1; }
  quint32 toInt() const { return std::get<quint32>(m_key); }
  const QString& toText() const { return std::get<QString>(m_key); }

  QString debugString() const;

  friend bool operator==(const BoxKey& a, const BoxKey& b) { return a.m_order == b.m_order && a.m_key == b.m_key; }
  friend std::strong_ordering operator<=>(const BoxKey& a, const BoxKey& b);

private:
  // The first four UTF-16 units, so that most comparisons in the index never leave the key itself.
  static quint64 prefix(const QString& s) {
    quint64 p = 0;
    const QChar* c = s.constData();
    for (qsizetype i = 0; i < 4; ++i) p = (p << 16) | (i < s.size() ? c[i].unicode() : 0u);
    return p;
  }

  std::variant<quint32, QString> m_key;
  quint64 m_order;
};

}  // namespace zelt
