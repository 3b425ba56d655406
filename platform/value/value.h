#pragma once
// Value: the program's one data model for records, mirroring the box format's value types.
// Integers and floats never mix: Value(800) != Value(800.0), and they are stored differently.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <iosfwd>
#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>

class Value;
class QDebug;

enum class ValueKind { null, integer, floating, boolean, text, bytes, list, map };

// The declared element type of a list; the box writer uses it to pick a typed list encoding.
enum class ElementKind { any, texts, integers, floats, bools };

// A failed checked access (wrong kind); fromJson code lets it propagate as its decoding error.
class ValueError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ValueList {
public:
  ValueList() = default;
  explicit ValueList(ElementKind kind) : m_kind(kind) {}
  ValueList(QList<Value> items, ElementKind kind = ElementKind::any);
  ValueList(std::initializer_list<Value> items);

  static ValueList texts(const QStringList& items);
  static ValueList integers(const QList<qint64>& items);
  static ValueList floats(const QList<double>& items);
  static ValueList bools(const QList<bool>& items);

  ElementKind elementKind() const { return m_kind; }
  void setElementKind(ElementKind kind) { m_kind = kind; }

  const QList<Value>& items() const { return m_items; }
  QList<Value>& items() { return m_items; }
  qsizetype size() const { return m_items.size(); }
  bool isEmpty() const { return m_items.isEmpty(); }
  const Value& at(qsizetype i) const;
  void append(Value v);
  void reserve(qsizetype n) { m_items.reserve(n); }
  QList<Value>::const_iterator begin() const { return m_items.cbegin(); }
  QList<Value>::const_iterator end() const { return m_items.cend(); }

  // Elements as plain texts; throws ValueError when one is not a text.
  QStringList toTexts() const;

  // Same kind, same elements in the same order.
  friend bool operator==(const ValueList& a, const ValueList& b);

private:
  QList<Value> m_items;
  ElementKind m_kind = ElementKind::any;
};

// Ordered map whose keys may be any Value. Keeps insertion order; replacing a key keeps its place.
// Lookups are linear: the maps of records are small.
class ValueMap {
public:
  using Entry = std::pair<Value, Value>;

  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries);
  // From entries in order; a repeated key keeps its first place and takes its last value. Linear in
  // the number of entries even for large maps (decoding).
  static ValueMap fromEntries(QList<Entry> entries);

  // Inserts or replaces (in place).
  void insert(const Value& key, Value value);
  bool remove(const Value& key);
  bool contains(const Value& key) const { return indexOf(key) >= 0; }
  // The value at key, or nullptr when absent.
  const Value* find(const Value& key) const;
  // The value at key, or null when absent.
  Value value(const Value& key) const;
  Value value(const QString& key) const;
  Value value(const char* key) const;

  qsizetype size() const { return m_entries.size(); }
  bool isEmpty() const { return m_entries.isEmpty(); }
  void reserve(qsizetype n) { m_entries.reserve(n); }
  const QList<Entry>& entries() const { return m_entries; }
  QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
  QList<Entry>::const_iterator end() const { return m_entries.cend(); }
  QList<Value> keys() const;

  // Same entries in the same order (order matters: it is the stored form).
  friend bool operator==(const ValueMap& a, const ValueMap& b);

private:
  qsizetype indexOf(const Value& key) const;

  QList<Entry> m_entries;
};

class Value {
public:
  Value() = default;
  Value(std::nullptr_t) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  Value(T v) : m_data(toInt64(v)) {}
  template <std::floating_point T>
  Value(T v) : m_data(double(v)) {}
  Value(bool v) : m_data(v) {}
  Value(const QString& v) : m_data(v) {}
  Value(QString&& v) : m_data(std::move(v)) {}
  Value(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
  Value(const QByteArray& v) : m_data(v) {}
  Value(QByteArray&& v) : m_data(std::move(v)) {}
  Value(const QStringList& texts) : Value(ValueList::texts(texts)) {}
  Value(ValueList v);
  Value(ValueMap v) : m_data(std::move(v)) {}

  ValueKind kind() const {
    const size_t i = m_data.index();
    return i < kFirstList ? ValueKind(i) : i < kMap ? ValueKind::list : ValueKind::map;
  }
  bool isNull() const { return kind() == ValueKind::null; }
  bool isInt() const { return kind() == ValueKind::integer; }
  bool isFloat() const { return kind() == ValueKind::floating; }
  bool isNumber() const { return isInt() || isFloat(); }
  bool isBool() const { return kind() == ValueKind::boolean; }
  bool isText() const { return kind() == ValueKind::text; }
  bool isBytes() const { return kind() == ValueKind::bytes; }
  bool isList() const { return kind() == ValueKind::list; }
  bool isMap() const { return kind() == ValueKind::map; }

  // Checked accessors: throw ValueError when the kind differs.
  qint64 toInt() const;
  double toFloat() const;
  double toNumber() const;  // an integer or a float, as double
  bool toBool() const;
  // On a temporary these return by value, so `for (auto& e : map.value("k").toList())` is safe.
  const QString& toText() const&;
  const QByteArray& toBytes() const&;
  const ValueMap& toMap() const&;
  QString toText() && { return std::move(const_cast<QString&>(std::as_const(*this).toText())); }
  QByteArray toBytes() && { return std::move(const_cast<QByteArray&>(std::as_const(*this).toBytes())); }
  ValueMap toMap() && { return std::move(const_cast<ValueMap&>(std::as_const(*this).toMap())); }
  // Always by value: a list shares its elements with the value (copying it is cheap).
  ValueList toList() const;

  // Unchecked views: empty (nullptr, nullopt) when the kind differs.
  const QString* ifText() const { return std::get_if<QString>(&m_data); }
  std::optional<ValueList> ifList() const;
  const ValueMap* ifMap() const { return std::get_if<ValueMap>(&m_data); }

  // Readable form for logs and test failures: 1, 1.0, "a", b'00ff', texts["a"], {"k": 1}.
  QString debugString() const;

  static const char* kindName(ValueKind kind);

  // Same kind and equal content; floats compare numerically, NaN equals NaN.
  friend bool operator==(const Value& a, const Value& b);

private:
  template <typename T>
  static qint64 toInt64(T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64))
      return v > T(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(v);
    else
      return qint64(v);
  }

  // A list's declared element kind is told by which alternative holds it, so a Value stays 32 bytes.
  template <ElementKind K>
  struct ListOf {
    QList<Value> items;
    friend bool operator==(const ListOf& a, const ListOf& b) { return a.items == b.items; }
  };
  static constexpr size_t kFirstList = 6;
  static constexpr size_t kMap = 11;
  const QList<Value>* listItems() const;

  std::variant<std::monostate, qint64, double, bool, QString, QByteArray, ListOf<ElementKind::any>,
               ListOf<ElementKind::texts>, ListOf<ElementKind::integers>, ListOf<ElementKind::floats>,
               ListOf<ElementKind::bools>, ValueMap>
      m_data;
};

size_t qHash(const Value& v, size_t seed = 0);
QDebug operator<<(QDebug dbg, const Value& v);
// Lets GoogleTest print values in failure messages.
void PrintTo(const Value& v, std::ostream* os);
