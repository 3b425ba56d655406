/*
 * Implements a recursive data model: one variant holds a scalar, a list or a map, and lists and
 * maps hold Values again, so comparing, hashing and printing descend through the same functions.
 * Checked accessors read the variant and pass a mismatch to one throwing helper. A ValueList
 * carries its element kind as a field, but inside a Value the variant alternative tells it, so
 * conversions both ways depend on the same order. Equality and qHash() must agree, because
 * building large maps looks keys up by hash.
 */
#include "value.h"

#include <QDebug>
#include <QHash>
#include <QLocale>

#include <cmath>
#include <ostream>

namespace {

// Maps decoded with more entries than this find repeated keys through a hash.
constexpr qsizetype kHashedDedupe = 16;

// Being noreturn, it can end the checked accessors in place of a return statement.
[[noreturn]] void wrongKind(const char* wanted, ValueKind got) {
  throw ValueError(QStringLiteral("expected %1, got %2")
                       .arg(QLatin1StringView(wanted), QLatin1StringView(Value::kindName(got)))
                       .toStdString());
}

QString quoted(const QString& s) {
  QString out;
  out.reserve(s.size() + 2);
  out += u'"';
  for (QChar c : s) {
    switch (c.unicode()) {
    case '"': out += u"\\\""; break;
    case '\\': out += u"\\\\"; break;
    case '\n': out += u"\\n"; break;
    case '\r': out += u"\\r"; break;
    case '\t': out += u"\\t"; break;
    default:
      if (c.unicode() < 0x20)
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      else
        out += c;
    }
  }
  out += u'"';
  return out;
}

QString floatText(double d) {
  if (std::isnan(d)) return QStringLiteral("nan");
  if (std::isinf(d)) return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
  // Keeps whole floats distinct from integers in the output: 1.0 formats as "1" and becomes "1.0",
  // while text with an exponent stays as it is.
  if (!s.contains(u'.') && !s.contains(u'e') && !s.contains(u'n')) s += u".0";
  return s;
}

const char* elementKindPrefix(ElementKind k) {
  switch (k) {
  case ElementKind::any: return "";
  case ElementKind::texts: return "texts";
  case ElementKind::integers: return "integers";
  case ElementKind::floats: return "floats";
  case ElementKind::bools: return "bools";
  }
  return "";
}

// Plain == makes NaN differ from itself, and a NaN map key could then never be found again.
bool floatEqual(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// ---- ValueList

ValueList::ValueList(QList<Value> items, ElementKind kind) : m_items(std::move(items)), m_kind(kind) {}
// The kind stays `any` even if all items are texts, so the result differs from texts() with the
// same items.
ValueList::ValueList(std::initializer_list<Value> items) : m_items(items) {}

ValueList ValueList::texts(const QStringList& items) {
  ValueList l(ElementKind::texts);
  l.m_items.reserve(items.size());
  for (const QString& s : items) l.m_items.append(Value(s));
  return l;
}

ValueList ValueList::integers(const QList<qint64>& items) {
  ValueList l(ElementKind::integers);
  l.m_items.reserve(items.size());
  for (qint64 v : items) l.m_items.append(Value(v));
  return l;
}

ValueList ValueList::floats(const QList<double>& items) {
  ValueList l(ElementKind::floats);
  l.m_items.reserve(items.size());
  for (double v : items) l.m_items.append(Value(v));
  return l;
}

ValueList ValueList::bools(const QList<bool>& items) {
  ValueList l(ElementKind::bools);
  l.m_items.reserve(items.size());
  for (bool v : items) l.m_items.append(Value(v));
  return l;
}

// Negative and past-the-end indexes throw ValueError, so callers can handle a bad index like a
// wrong kind.
const Value& ValueList::at(qsizetype i) const {
  if (i < 0 || i >= m_items.size())
    throw ValueError(QStringLiteral("list index %1 out of range (size %2)").arg(i).arg(m_items.size()).toStdString());
  return m_items.at(i);
}

// The declared element kind stays as it is, whatever the kind of `v`.
void ValueList::append(Value v) { m_items.append(std::move(v)); }

QStringList ValueList::toTexts() const {
  QStringList out;
  out.reserve(m_items.size());
  for (const Value& v : m_items) out.append(v.toText());
  return out;
}

bool operator==(const ValueList& a, const ValueList& b) { return a.m_kind == b.m_kind && a.m_items == b.m_items; }

// ---- ValueMap

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
  m_entries.reserve(qsizetype(entries.size()));
  for (const Entry& e : entries) insert(e.first, e.second);
}

// Up to 16 entries are checked by linear scan, which needs no hash table; longer lists use one to
// avoid quadratic time. Both ways give the same result: a:1, b:2, a:3 becomes a:3, b:2.
ValueMap ValueMap::fromEntries(QList<Entry> entries) {
  ValueMap m;
  if (entries.size() <= kHashedDedupe) {
    m.m_entries.reserve(entries.size());
    for (Entry& e : entries) {
      const qsizetype i = m.indexOf(e.first);
      if (i >= 0)
        m.m_entries[i].second = std::move(e.second);
      else
        m.m_entries.append(std::move(e));
    }
    return m;
  }
  QHash<Value, qsizetype> at;  // key -> position in the result
  at.reserve(entries.size());
  m.m_entries.reserve(entries.size());
  for (Entry& e : entries) {
    auto it = at.find(e.first);
    if (it != at.end()) {
      m.m_entries[*it].second = std::move(e.second);
    } else {
      // Must come before the append: the current size is the index the entry is about to get, and
      // the append moves the key out of `e`.
      at.insert(e.first, m.m_entries.size());
      m.m_entries.append(std::move(e));
    }
  }
  return m;
}

qsizetype ValueMap::indexOf(const Value& key) const {
  for (qsizetype i = 0; i < m_entries.size(); ++i)
    if (m_entries.at(i).first == key) return i;
  return -1;
}

void ValueMap::insert(const Value& key, Value value) {
  const qsizetype i = indexOf(key);
  if (i >= 0)
    m_entries[i].second = std::move(value);
  else
    m_entries.append(Entry(key, std::move(value)));
}

bool ValueMap::remove(const Value& key) {
  const qsizetype i = indexOf(key);
  if (i < 0) return false;
  // Later entries shift down by one, so the remaining order is kept.
  m_entries.removeAt(i);
  return true;
}

// The pointer leads into the entry list, so it must not be kept across a change to the map.
const Value* ValueMap::find(const Value& key) const {
  const qsizetype i = indexOf(key);
  return i < 0 ? nullptr : &m_entries.at(i).second;
}

Value ValueMap::value(const Value& key) const {
  const Value* v = find(key);
  // A stored null and an absent key look the same here; find() or contains() tells them apart.
  return v ? *v : Value();
}

// Compares the texts directly instead of building a Value for the key; keys of other kinds are
// skipped.
Value ValueMap::value(const QString& key) const {
  for (const Entry& e : m_entries)
    if (const QString* s = e.first.ifText(); s && *s == key) return e.second;
  return Value();
}

Value ValueMap::value(const char* key) const { return value(QString::fromUtf8(key)); }

QList<Value> ValueMap::keys() const {
  QList<Value> out;
  out.reserve(m_entries.size());
  for (const Entry& e : m_entries) out.append(e.first);
  return out;
}

bool operator==(const ValueMap& a, const ValueMap& b) { return a.m_entries == b.m_entries; }

// ---- Value

const char* Value::kindName(ValueKind kind) {
  switch (kind) {
  case ValueKind::null: return "null";
  case ValueKind::integer: return "integer";
  case ValueKind::floating: return "float";
  case ValueKind::boolean: return "bool";
  case ValueKind::text: return "text";
  case ValueKind::bytes: return "bytes";
  case ValueKind::list: return "list";
  case ValueKind::map: return "map";
  }
  return "?";
}

// No conversion takes place: a float throws even when it is whole, such as 2.0.
qint64 Value::toInt() const {
  if (auto p = std::get_if<qint64>(&m_data)) return *p;
  wrongKind("integer", kind());
}

double Value::toFloat() const {
  if (auto p = std::get_if<double>(&m_data)) return *p;
  wrongKind("float", kind());
}

// Integers beyond 2^53 in magnitude may be rounded, as a double cannot hold them all exactly.
double Value::toNumber() const {
  if (auto p = std::get_if<double>(&m_data)) return *p;
  if (auto p = std::get_if<qint64>(&m_data)) return double(*p);
  wrongKind("number", kind());
}

bool Value::toBool() const {
  if (auto p = std::get_if<bool>(&m_data)) return *p;
  wrongKind("bool", kind());
}

const QString& Value::toText() const& {
  if (auto p = std::get_if<QString>(&m_data)) return *p;
  wrongKind("text", kind());
}

const QByteArray& Value::toBytes() const& {
  if (auto p = std::get_if<QByteArray>(&m_data)) return *p;
  wrongKind("bytes", kind());
}

// The element kind moves from a field into the type of the alternative, so each case must name the
// same kind twice. `v` is the constructor's own copy, which is why its items can be moved out.
Value::Value(ValueList v) {
  QList<Value>& items = v.items();
  switch (v.elementKind()) {
  case ElementKind::any: m_data.emplace<ListOf<ElementKind::any>>(ListOf<ElementKind::any>{std::move(items)}); break;
  case ElementKind::texts: m_data.emplace<ListOf<ElementKind::texts>>(ListOf<ElementKind::texts>{std::move(items)}); break;
  case ElementKind::integers: m_data.emplace<ListOf<ElementKind::integers>>(ListOf<ElementKind::integers>{std::move(items)}); break;
  case ElementKind::floats: m_data.emplace<ListOf<ElementKind::floats>>(ListOf<ElementKind::floats>{std::move(items)}); break;
  case ElementKind::bools: m_data.emplace<ListOf<ElementKind::bools>>(ListOf<ElementKind::bools>{std::move(items)}); break;
  }
}

// std::get needs a constant index, hence one case for each list alternative. A new element kind
// needs a case here as well as a new alternative, and kMap has to move with it.
const QList<Value>* Value::listItems() const {
  switch (m_data.index()) {
  case kFirstList + 0: return &std::get<kFirstList + 0>(m_data).items;
  case kFirstList + 1: return &std::get<kFirstList + 1>(m_data).items;
  case kFirstList + 2: return &std::get<kFirstList + 2>(m_data).items;
  case kFirstList + 3: return &std::get<kFirstList + 3>(m_data).items;
  case kFirstList + 4: return &std::get<kFirstList + 4>(m_data).items;
  default: return nullptr;
  }
}

std::optional<ValueList> Value::ifList() const {
  const QList<Value>* items = listItems();
  if (!items) return std::nullopt;
  // Works only while ElementKind and the list alternatives share one order: texts sit at index 7,
  // and 7 - 6 gives 1, which is ElementKind::texts.
  return ValueList(*items, ElementKind(m_data.index() - kFirstList));
}

ValueList Value::toList() const {
  if (auto l = ifList()) return *l;
  wrongKind("list", kind());
}

const ValueMap& Value::toMap() const& {
  if (auto p = std::get_if<ValueMap>(&m_data)) return *p;
  wrongKind("map", kind());
}

QString Value::debugString() const {
  switch (kind()) {
  case ValueKind::null: return QStringLiteral("null");
  case ValueKind::integer: return QString::number(std::get<qint64>(m_data));
  case ValueKind::floating: return floatText(std::get<double>(m_data));
  case ValueKind::boolean: return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
  case ValueKind::text: return quoted(std::get<QString>(m_data));
  case ValueKind::bytes: return QStringLiteral("b'%1'").arg(QString::fromLatin1(std::get<QByteArray>(m_data).toHex()));
  case ValueKind::list: {
    const ValueList l = toList();
    // The prefix shows the declared kind, so a typed list prints as texts["a"] and an untyped one
    // as ["a"].
    QString out = QString::fromLatin1(elementKindPrefix(l.elementKind())) + QLatin1Char('[');
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (i) out += u", ";
      out += l.items().at(i).debugString();
    }
    return out + u']';
  }
  case ValueKind::map: {
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto& [k, v] : std::get<ValueMap>(m_data)) {
      if (!first) out += u", ";
      first = false;
      out += k.debugString() + QStringLiteral(": ") + v.debugString();
    }
    return out + u'}';
  }
  }
  return {};
}

bool operator==(const Value& a, const Value& b) {
  // Differing alternatives are never equal, which separates 1 from 1.0 and also a texts list from
  // an `any` list with the same items.
  if (a.m_data.index() != b.m_data.index()) return false;
  // The variant's own comparison would use plain == on doubles and make NaN unequal to itself.
  // List and map elements come back through this operator, so nested NaNs match too.
  if (a.isFloat()) return floatEqual(std::get<double>(a.m_data), std::get<double>(b.m_data));
  return a.m_data == b.m_data;
}

// Values that compare equal must hash equal, or fromEntries() would miss repeated keys. The small
// numbers mixed into the seed keep kinds apart, so that false and an empty map, for example, start
// from different seeds.
size_t qHash(const Value& v, size_t seed) {
  switch (v.kind()) {
  case ValueKind::null: return seed ^ 0x9e3779b9u;
  case ValueKind::integer: return qHash(v.toInt(), seed);
  case ValueKind::floating: {
    double d = v.toFloat();
    // NaN has many bit patterns that all compare equal here, so they share one hash.
    if (std::isnan(d)) return seed ^ 0x7ff8u;
    if (d == 0) d = 0;  // -0.0 equals 0.0
    return qHash(d, seed ^ 1);
  }
  case ValueKind::boolean: return qHash(v.toBool(), seed ^ 2);
  case ValueKind::text: return qHash(v.toText(), seed);  // same as qHash(QString): text lookups use it
  case ValueKind::bytes: return qHash(v.toBytes(), seed ^ 3);
  case ValueKind::list: {
    size_t h = seed ^ 4;
    // Depends on element order, as equality does. The declared element kind is left out: lists
    // differing only in that collide, and == separates them.
    for (const Value& e : v.toList()) h = h * 31 + qHash(e, seed);
    return h;
  }
  case ValueKind::map: {
    size_t h = seed ^ 5;
    // The factor 7 weights the key differently from its value, so swapping the two normally
    // changes the hash.
    for (const auto& [k, e] : v.toMap()) h = h * 31 + qHash(k, seed) * 7 + qHash(e, seed);
    return h;
  }
  }
  return seed;
}

QDebug operator<<(QDebug dbg, const Value& v) {
  QDebugStateSaver saver(dbg);
  // debugString() already quotes and escapes texts; without noquote() QDebug would do it a second
  // time.
  dbg.noquote() << v.debugString();
  return dbg;
}

void PrintTo(const Value& v, std::ostream* os) { *os << v.debugString().toStdString(); }
