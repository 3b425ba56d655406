/*
 * Checks the value type that stores the data: which kind each C++ type becomes, what counts as
 * equal, and how lists and maps behave. Equality is strict, since it covers the number kind, the
 * declared element kind of a list and the order of map entries, all of which affect the stored
 * form. Maps are tested small and large, because their lookup differs by size while the results
 * must not. The tests are independent of each other and need no files.
 */
#include <value/value.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Value, IntegerAndFloatStayApart) {
  EXPECT_NE(Value(800), Value(800.0));
  EXPECT_TRUE(Value(800).isInt());
  EXPECT_TRUE(Value(800.0).isFloat());
  // The checked accessors do not convert between the number kinds, even where no precision would
  // be lost. Code that takes either kind uses toNumber.
  EXPECT_THROW(Value(800.0).toInt(), ValueError);
  EXPECT_THROW(Value(800).toFloat(), ValueError);
  EXPECT_EQ(Value(800).toNumber(), 800.0);
  EXPECT_EQ(Value(800.0).debugString(), "800.0");
  EXPECT_EQ(Value(800).debugString(), "800");
}

TEST(Value, ConstructorsPickTheKind) {
  struct Case {
    Value v;
    ValueKind kind;
  } cases[] = {
      {Value(), ValueKind::null},
      {Value(nullptr), ValueKind::null},
      {Value(qint64(1) << 40), ValueKind::integer},
      {Value(7u), ValueKind::integer},
      {Value(1.5f), ValueKind::floating},
      {Value(true), ValueKind::boolean},
      {Value("文本"), ValueKind::text},
      {Value(QStringLiteral("x")), ValueKind::text},
      {Value(QByteArray("\x00\x01", 2)), ValueKind::bytes},
      {Value(QStringList{"a"}), ValueKind::list},
      {Value(ValueMap{{"k", 1}}), ValueKind::map},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.kind(), c.kind) << c.v.debugString().toStdString();
  EXPECT_EQ(Value("文本").toText(), QString::fromUtf8("文本"));
  // An unsigned value above the signed range is clamped; wrapping around would give -1.
  EXPECT_EQ(Value(std::numeric_limits<quint64>::max()).toInt(), std::numeric_limits<qint64>::max());
}

TEST(Value, ListsCarryTheirElementKind) {
  EXPECT_EQ(Value(QStringList{"a", "b"}).toList().elementKind(), ElementKind::texts);
  EXPECT_EQ(ValueList::integers({1, 2}).elementKind(), ElementKind::integers);
  EXPECT_EQ((ValueList{1, 2}).elementKind(), ElementKind::any);
  // Same elements, different declared kind: a different stored record.
  EXPECT_NE(Value(ValueList::integers({1, 2})), Value(ValueList{1, 2}));
  EXPECT_EQ(Value(QStringList{"a"}).toList().toTexts(), QStringList{"a"});
  // The elements decide here: an integer is not turned into text but refused.
  EXPECT_THROW((ValueList{1}).toTexts(), ValueError);
  EXPECT_EQ(Value(ValueList::texts({"a"})).debugString(), "texts[\"a\"]");
}

TEST(ValueMap, KeepsInsertionOrderAndReplacesInPlace) {
  ValueMap m{{"b", 1}, {"a", 2}, {3, "three"}};
  // Replacing keeps the place of the key, so "b" stays first, while the new key "c" goes to the
  // end.
  m.insert("b", 10);
  m.insert("c", 4);
  ASSERT_EQ(m.size(), 4);
  EXPECT_EQ(m.keys(), (QList<Value>{"b", "a", 3, "c"}));
  EXPECT_EQ(m.value("b"), Value(10));
  EXPECT_EQ(m.value(QStringLiteral("a")), Value(2));
  EXPECT_EQ(m.value(3), Value("three"));
  EXPECT_TRUE(m.value("missing").isNull());
  EXPECT_FALSE(m.contains(Value(3.0)));  // a float key is not the integer key
  EXPECT_TRUE(m.remove("a"));
  EXPECT_EQ(m.keys(), (QList<Value>{"b", 3, "c"}));
  // Order is part of the stored form.
  EXPECT_NE((ValueMap{{"x", 1}, {"y", 2}}), (ValueMap{{"y", 2}, {"x", 1}}));
}

TEST(ValueMap, LargeMapsLookUpAndReplaceLikeSmallOnes) {
  ValueMap m;
  for (int i = 0; i < 1000; ++i) m.insert(QString::number(i), i);
  m.insert("500", -1);
  EXPECT_EQ(m.size(), 1000);
  EXPECT_EQ(m.entries().at(500).second, Value(-1));
  EXPECT_EQ(m.value("999"), Value(999));
  // Removing the first entry moves the others down by one. The lookup of "1" shows that positions
  // remembered for fast access follow the move.
  EXPECT_TRUE(m.remove("0"));
  EXPECT_EQ(m.value("1"), Value(1));
  EXPECT_EQ(m.entries().front().first, Value("1"));
  // NaN keys stay findable, -0.0 and 0.0 are one key.
  m.insert(std::nan(""), "nan");
  m.insert(std::nan(""), "nan2");
  m.insert(0.0, "zero");
  m.insert(-0.0, "negzero");
  // 1000 entries, less the removed "0", plus one for NaN and one for zero. NaN is not equal to
  // itself under ==, so keys need their own comparison, or each insert would add another entry.
  EXPECT_EQ(m.size(), 1001);
  EXPECT_EQ(m.value(std::nan("")), Value("nan2"));
  EXPECT_EQ(m.value(0.0), Value("negzero"));
}

TEST(Value, CheckedAccessorsNameTheKinds) {
  try {
    Value(ValueMap{}).toText();
    FAIL();
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "expected text, got map");
  }
  EXPECT_EQ(Value(ValueMap{{"k", ValueList{Value(), true, QByteArray("\xff", 1)}}}).debugString(),
            "{\"k\": [null, true, b'ff']}");
}

TEST(Value, LoopingOverAPartOfATemporaryKeepsItAlive) {
  // Records are read as `for (auto& e : map.value("k").toList())`: the temporary must outlive the loop.
  const ValueMap record{{"list", ValueList{1, 2, 3}}, {"map", ValueMap{{"a", "x"}, {"b", "y"}}}};
  qint64 sum = 0;
  // The map returns a temporary Value, and before C++23 a range-for keeps alive just the final
  // result of its expression. The list taken from a temporary must therefore own or share its
  // elements, not refer into the Value.
  for (const Value& v : record.value("list").toList()) sum += v.toInt();
  QString keys;
  for (const auto& [k, v] : record.value("map").toMap()) keys += k.toText() + v.toText();
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(keys, "axby");
  EXPECT_THROW((void)Value(1).toMap(), ValueError);
}

TEST(ValueMap, FromEntriesKeepsFirstPlaceAndLastValue) {
  for (int n : {3, 1000}) {  // small maps and large ones (hashed) behave alike
    SCOPED_TRACE(n);
    QList<ValueMap::Entry> entries;
    for (int i = 0; i < n; ++i) entries.append({i, i});
    entries.append({0, "again"});
    entries.append({std::nan(""), 1});
    entries.append({std::nan(""), 2});
    // Repeated keys collapse: for n = 3 the six entries become 0, 1, 2 and NaN, so the size is 4.
    // Key 0 stays in front with the value "again", and the single NaN entry at the back holds 2.
    const ValueMap m = ValueMap::fromEntries(entries);
    EXPECT_EQ(m.size(), n + 1);
    EXPECT_EQ(m.entries().front(), ValueMap::Entry(0, "again"));
    EXPECT_EQ(m.entries().back().second, Value(2));
    EXPECT_EQ(m.value(n - 1), Value(n - 1));
  }
}
