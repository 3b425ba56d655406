// What the box writes and reads, byte for byte, and how it treats damaged files.
#include "box_fixture.h"

#include <QtEndian>

#include <zlib.h>

#include <cmath>

using zelt::BoxError;
using zelt::BoxKey;

// The length field counts itself and the checksum as well as the body, hence the 8 added. The
// CRC-32 runs over the length field plus the body and is appended little-endian. A body of 3 bytes
// gives a length of 11, stored as 0B000000, and a checksum over the first 7 bytes.
QByteArray makeFrame(const QByteArray& body) {
  QByteArray f(4, '\0');
  qToLittleEndian(quint32(body.size() + 8), f.data());
  f += body;
  const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(f.constData()), uInt(f.size())));
  QByteArray c(4, '\0');
  qToLittleEndian(crc, c.data());
  return f + c;
}

QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

static QByteArray le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// Copies the bit pattern of the double into an integer so that its byte order can be fixed. A
// numeric conversion would turn 0.5 into 0 instead of 000000000000E03F.
static QByteArray le64(double d) {
  QByteArray b(8, '\0');
  quint64 u;
  std::memcpy(&u, &d, 8);
  qToLittleEndian(u, b.data());
  return b;
}

// A frame is the length, the key, the value and the checksum; a deletion has no value bytes at
// all. The first case adds up to 4 + 3 (key type, key length, "k") + 5 (map type, count) + 6 (text
// key "n") + 9 (integer as a double) + 4 = 31, which is 0x1F.
TEST_F(BoxTest, FramesAreWrittenByteForByte) {
  struct Case {
    const char* what;
    BoxKey key;
    std::optional<Value> value;
    const char* frame;
  } cases[] = {
      {"map with an integer", "k", Value(ValueMap{{"n", 1}}), "1F000000 01016B 0B01000000 0401000000 6E 01000000000000F03F 7777AB6D"},
      {"deletion", "k", std::nullopt, "0B000000 01016B 2268D25D"},
      {"integer key, bool", 7, Value(true), "0F000000 0007000000 0301 C71650B9"},
      {"text list", "t", Value(QStringList{"ab", "c"}), "1B000000 010174 0902000000 020000006162 0100000063 CAF13586"},
      {"float", "f", Value(0.5), "14000000 010166 02000000000000E03F 8328919E"},
  };
  auto& box = open();
  QByteArray expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one growing file, so just the bytes past the previous end are compared.
    // Their order matters too: the deletion of "k" writes a frame only because the case before it
    // stored that key.
    const QByteArray before = bytes();
    if (c.value)
      box.put(c.key, *c.value);
    else
      box.remove(c.key);
    EXPECT_EQ(bytes().mid(before.size()).toHex(), hex(c.frame).toHex());
  }
}

TEST_F(BoxTest, EveryValueTypeRoundTripsWithItsWriterType) {
  struct Case {
    Value value;
    quint8 typeId;  // the type byte after the 1-byte text key "v" (offset 4 + 3)
  } cases[] = {
      {Value(), 0},
      {Value(-42), 1},
      {Value(-42.0), 2},
      {Value(false), 3},
      {Value("名字 ✓"), 4},
      {Value(QString(QChar(0xFEFF)) + QString::fromUtf8("x\xF0\x9F\x98\x80")), 4},  // leading U+FEFF, U+1F600
      {Value(QByteArray("\x00\xff\x10", 3)), 5},
      {Value(ValueList::integers({1, -2, qint64(1) << 50})), 6},
      {Value(ValueList::floats({0.25, -1.0})), 7},
      {Value(ValueList::bools({true, false})), 8},
      {Value(QStringList{"a", "", "中"}), 9},
      {Value(ValueList{1, "x", 2.5}), 10},
      {Value(ValueList::texts({"a", "b"})), 9},
      {Value(ValueList{"a", "b"}), 10},  // declared general: stays general
      {Value(ValueList(QList<Value>{1, Value()}, ElementKind::integers)), 10},  // a null forces general
      {Value(ValueList(QList<Value>{1, 2.0}, ElementKind::integers)), 10},      // so does a stranger
      {Value(ValueMap{{1, "int key"}, {2.5, "float key"}, {"nested", ValueMap{{"l", ValueList{}}}}}), 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.debugString().toStdString());
    // Each value needs a fresh file, because the type byte is looked up in the first frame. The
    // box is closed first, since opening a name that is already open returns the same box without
    // reading the file.
    store->closeBox("testBox");
    QFile::remove(file("testbox.zelt"));
    open().put("v", c.value);
    ASSERT_GE(bytes().size(), 8);
    EXPECT_EQ(quint8(bytes().at(7)), c.typeId);
    auto& box = reopen();
    ASSERT_TRUE(box.contains("v"));
    const Value back = box.get("v");
    // A list declared as integers that holds a null or a float is written as type 10 and loses its
    // declared kind. The kind takes part in comparison, so the expected value is rebuilt as a
    // general list from the same items.
    if (c.typeId == 10 && c.value.toList().elementKind() != ElementKind::any)
      EXPECT_EQ(back, Value(ValueList(c.value.toList().items())));  // read back as a general list
    else
      EXPECT_EQ(back, c.value);
  }
}

// Integer keys sort by number, so 2 precedes 10, and all of them precede text. Text compares by
// UTF-16 unit: the emoji starts with D83D and therefore sorts before FEFF and FF5E, although its
// code point is the highest of the three. Comparing UTF-8 bytes or code points would put it last.
TEST_F(BoxTest, KeysAreOrderedIntegersFirstThenTextByUtf16Units) {
  auto& box = open();
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600: surrogates D83D DE00
  const QString fullTilde = QString::fromUtf8("\xEF\xBD\x9E");  // U+FF5E
  const QString bom = QString(QChar(0xFEFF)) + u'b';  // a different key from "b"
  for (const BoxKey& k : {BoxKey(fullTilde), BoxKey("b"), BoxKey(10), BoxKey(emoji), BoxKey("B"), BoxKey(2), BoxKey(""),
                          BoxKey("ba"), BoxKey(bom)})
    box.put(k, 0);
  const QList<BoxKey> want{2, 10, "", "B", "b", "ba", emoji, bom, fullTilde};
  EXPECT_EQ(box.keys(), want);
  EXPECT_EQ(reopen().keys(), want);
}

TEST_F(BoxTest, ReplacedAndDeletedKeysCountAsDead) {
  auto& box = open();
  box.put("a", 1);
  box.put("a", 2);
  box.put("b", 3);
  box.remove("b");
  box.remove("absent");  // writes nothing
  // Two of the four frames count as dead: the first value of "a" and the value of "b". The
  // deletion frame itself is not counted. Reopening must arrive at the same number from the file
  // alone.
  EXPECT_EQ(box.deadEntries(), 2);
  EXPECT_EQ(box.length(), 1);
  const qint64 size = bytes().size();
  auto& again = reopen();
  EXPECT_EQ(again.deadEntries(), 2);
  EXPECT_EQ(again.get("a"), Value(2));
  EXPECT_EQ(again.fileLength(), size);
}

// Integers are stored as doubles, so reading has to cope with doubles that no qint64 can hold.
// 2^63 is one above the largest qint64 and is clamped to it, while -2^63 fits exactly. Fractions
// are cut towards zero and NaN reads as 0. A plain C++ cast would be undefined for the values out
// of range.
TEST_F(BoxTest, IntegersComeBackFromTheirDoubleSaturated) {
  struct Case {
    double stored;
    qint64 read;
  } cases[] = {
      {9007199254740993.0, qint64(1) << 53},  // 2^53 + 1 is not a double
      {1e300, std::numeric_limits<qint64>::max()},
      {-1e300, std::numeric_limits<qint64>::min()},
      {9223372036854775808.0, std::numeric_limits<qint64>::max()},
      {-9223372036854775808.0, std::numeric_limits<qint64>::min()},
      {-2.9, -2},
      {std::nan(""), 0},
  };
  QByteArray file;
  // Builds an integer key frame by hand: key type 0, the index as the key, value type 1, then the
  // raw double. The zero byte needs an explicit length, as a C string would end before it.
  for (size_t i = 0; i < std::size(cases); ++i)
    file += makeFrame(QByteArray("\x00", 1) + le32(quint32(i)) + '\x01' + le64(cases[i].stored));
  write(file);
  auto& box = open();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(box.get(quint32(i)), Value(cases[i].read)) << i;
  // The same rounding applies to a value written by the box: 2^53 + 1 lies halfway between two
  // doubles and comes back as 2^53.
  box.put("big", (qint64(1) << 53) + 1);
  EXPECT_EQ(reopen().get("big"), Value(qint64(1) << 53));
}

TEST_F(BoxTest, AFileCutAtEveryByteKeepsExactlyItsCompleteFrames) {
  {
    auto& box = open();
    box.put("a", ValueMap{{"x", 1}});
    box.put(5, "five");
    box.remove("a");
    box.put("c", QStringList{"p", "q"});
  }
  store->closeBox("testBox");
  const QByteArray full = bytes();
  // Frame ends, from the length fields.
  QList<qint64> ends;
  // Each length covers its whole frame, so adding it leads to the next one. The four frames take
  // 31, 22, 11 and 26 bytes and end at 31, 53, 64 and 90.
  for (qint64 at = 0; at < full.size(); at += qFromLittleEndian<quint32>(full.constData() + at))
    ends.append(at + qFromLittleEndian<quint32>(full.constData() + at));
  ASSERT_EQ(ends.size(), 4);

  // Both ends are included: a cut at 0 is an empty file and a cut at the full size is an undamaged
  // one. A cut at 60 falls inside the deletion of "a", so 53 bytes stay, the keys are 5 and "a",
  // and the other 7 bytes go to the copy.
  for (qint64 cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Copies from the previous round would spoil the count of exactly one below.
    for (const QString& c : corruptCopies()) QFile::remove(file(c));
    write(full.left(cut));
    auto& box = open();
    qint64 kept = 0;
    for (qint64 e : ends)
      if (e <= cut) kept = e;
    EXPECT_EQ(box.fileLength(), kept);
    EXPECT_EQ(bytes().size(), kept);
    QList<BoxKey> want;
    // "a" exists from the end of its own frame until the end of its deletion frame. A deletion
    // that was cut off must not take effect.
    if (kept >= ends[0] && kept < ends[2]) want.append("a");
    if (kept >= ends[1]) want.append(5);
    if (kept >= ends[3]) want.append("c");
    // The keys were appended in the order they were written, while the box lists integers before
    // text.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(box.keys(), want);
    // The cut-off bytes are kept beside the box.
    const QStringList copies = corruptCopies();
    if (kept == cut) {
      EXPECT_TRUE(copies.isEmpty());
    } else {
      ASSERT_EQ(copies.size(), 1);
      EXPECT_TRUE(copies[0].startsWith("testbox.zelt."));
      EXPECT_EQ(bytes(copies[0]), full.mid(kept, cut - kept));
    }
    // Without this the next round would get the box that is still open and never read the shorter
    // file.
    store->closeBox("testBox");
  }
}

// Two kinds of damage are told apart. A tail with a wrong length or checksum looks like an
// interrupted write and is cut off. A frame whose checksum is right but whose content cannot be
// decoded was written that way, so the opening fails and the file stays as it was.
TEST_F(BoxTest, DamagedFramesAreCutOffAndUndecodableOnesFailTheOpening) {
  const QByteArray good = makeFrame(hex("010161 0401000000 78"));  // "a": "x"
  QByteArray length7 = good;
  qToLittleEndian(quint32(7), length7.data());
  QByteArray badCrc = good;
  badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 1);
  // The cases with an error text go through makeFrame, so their checksum is right and the decoder
  // gets to see them. C328 lacks a continuation byte, C0AF is a two-byte form of "/", and EDA080
  // encodes the surrogate D800.
  struct Case {
    const char* what;
    QByteArray tail;
    const char* error;  // nullptr: the tail is cut off and the good frame stays
  } cases[] = {
      {"three bytes", hex("010203"), nullptr},
      {"length below 8", length7, nullptr},
      {"length past the end", hex("FF000000 0101"), nullptr},
      {"bad checksum", badCrc, nullptr},
      {"unknown key type", makeFrame(hex("02 00")), "Unsupported key type. Frame might be corrupted."},
      {"unknown value type", makeFrame(hex("010162 0D")),
       "Cannot read, unknown typeId: 13. Did you forget to register an adapter?"},
      {"reserved value type", makeFrame(hex("010162 10")),
       "Cannot read, unknown typeId: 16. Did you forget to register an adapter?"},
      {"bad UTF-8 in a value", makeFrame(hex("010162 0402000000 C328")), "Invalid UTF-8 in box frame."},
      {"overlong UTF-8 in a key", makeFrame(hex("0102 C0AF 00")), "Invalid UTF-8 in box frame."},
      {"UTF-8 surrogate", makeFrame(hex("010162 0403000000 EDA080")), "Invalid UTF-8 in box frame."},
      {"text past the frame", makeFrame(hex("010162 0409000000 78")), "Not enough bytes available."},
      {"huge list count", makeFrame(hex("010162 0AFFFFFFFF 00")), "Not enough bytes available."},
      {"key past the frame", makeFrame(hex("0105 61")), "Not enough bytes available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(good + c.tail);
    if (c.error) {
      try {
        open();
        ADD_FAILURE() << "opened";
      } catch (const BoxError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_EQ(bytes(), good + c.tail);  // nothing repaired, and the failed opening left no lock behind
      EXPECT_EQ(store->box("testBox"), nullptr);
    } else {
      auto& box = open();
      EXPECT_EQ(box.get("a"), Value("x"));
      EXPECT_EQ(bytes(), good);
      store->closeBox("testBox");
    }
  }
}

TEST_F(BoxTest, DeeplyNestedValuesAreRefused) {
  QByteArray body = hex("010162");
  // Each round adds a general list with one element, which is the next list. The checksum is
  // right, so the depth alone must lead to the refusal.
  for (int i = 0; i < 10000; ++i) body += hex("0A01000000");
  body += hex("00");
  write(makeFrame(body));
  EXPECT_THROW(open(), BoxError);

  // What the reader refuses is refused when written, or the box could never be opened again.
  auto nested = [](int lists) {
    Value v = 1;
    for (int i = 0; i < lists; ++i) v = i % 2 ? Value(ValueList{v}) : Value(ValueMap{{"k", v}});
    return v;
  };
  // The file from the first half still holds the frame that cannot be opened.
  QFile::remove(file("testbox.zelt"));
  auto& box = open();
  box.put("deepest", nested(256));
  EXPECT_THROW(box.put("deeper", nested(257)), BoxError);
  EXPECT_FALSE(box.contains("deeper"));
  auto& again = reopen();
  EXPECT_EQ(again.keys(), QList<BoxKey>{"deepest"});
  EXPECT_EQ(again.get("deepest"), nested(256));
}

TEST_F(BoxTest, LongestKeyRoundTripsAndLongerOnesAndBadTextAreRefused) {
  auto& box = open();
  // The key length is stored in one byte, so 255 UTF-8 bytes is the limit, whatever the number of
  // characters.
  const QString longest = QString(85, QChar(0x4E2D));  // 85 x 3 UTF-8 bytes = 255
  box.put(longest, 1);
  EXPECT_EQ(reopen().get(longest), Value(1));
  auto& again = open();
  const qint64 size = again.fileLength();
  const QString lone = QString(QChar(0xD800));
  // The 256 letters are one byte too long. A lone surrogate has no UTF-8 form and must be caught
  // wherever text can occur: as a key, in a value, as a key of a nested map and as a list element.
  for (const auto& [key, value] : QList<std::pair<BoxKey, Value>>{
           {QString(256, u'k'), 1},
           {lone, 1},
           {"ok", Value(QStringLiteral("x") + lone)},
           {"ok", Value(ValueMap{{lone, 1}})},
           {"ok", Value(QStringList{"a", lone})},
       }) {
    // The valid entry comes first on purpose: a batch written entry by entry would already have
    // stored it when the second one fails.
    EXPECT_THROW(again.putAll({{"first", 1}, {key, value}}), BoxError);
    EXPECT_FALSE(again.contains("first"));  // the whole batch is refused
  }
  EXPECT_EQ(again.fileLength(), size);
  EXPECT_EQ(bytes().size(), size);
  EXPECT_EQ(reopen().keys(), QList<BoxKey>{longest});
}

TEST_F(BoxTest, OpeningCreatesFilesAndFinishesOrDropsACompaction) {
  {
    auto& box = store->openBox("MixedCase");
    EXPECT_EQ(box.name(), "mixedcase");
    EXPECT_TRUE(QFile::exists(file("mixedcase.zelt")));
    EXPECT_TRUE(QFile::exists(file("mixedcase.lock")));
    // Names are compared without regard to case, so both spellings must lead to the same object
    // and not to two boxes on one file.
    EXPECT_EQ(&store->openBox("mixedCASE"), &box);
  }
  const QByteArray frame = makeFrame(hex("010161 0401000000 78"));
  // A compaction whose rename did not happen is completed.
  write(frame, "restore.zeltc");
  EXPECT_EQ(store->openBox("restore").get("a"), Value("x"));
  EXPECT_FALSE(QFile::exists(file("restore.zeltc")));
  EXPECT_EQ(bytes("restore.zelt"), frame);
  // With the data file present, an unfinished compaction is discarded.
  write(frame, "drop.zelt");
  write(QByteArray("partial"), "drop.zeltc");
  EXPECT_EQ(store->openBox("drop").length(), 1);
  EXPECT_FALSE(QFile::exists(file("drop.zeltc")));

  zelt::Zelt uninitialised;
  try {
    uninitialised.openBox("x");
    ADD_FAILURE();
  } catch (const BoxError& e) {
    EXPECT_STREQ(e.what(), "You need to initialize Zelt or provide a path to store the box.");
  }
}

TEST_F(BoxTest, ASecondStoreCannotOpenOrCleanUpAHeldBox) {
  auto& box = open();
  box.put("a", 1);
  // Stands for a compaction that the first store is still running. Opening a box normally discards
  // such a file, so the second store must fail on the lock before it cleans up anything.
  write(QByteArray("compaction in progress"), "testbox.zeltc");
  zelt::Zelt second;
  second.init(dir.path());
  try {
    second.openBox("testBox");
    ADD_FAILURE() << "opened a held box";
  } catch (const BoxError& e) {
    EXPECT_EQ(e.osError(), EWOULDBLOCK);
  }
  EXPECT_TRUE(QFile::exists(file("testbox.zeltc")));
  store->closeBox("testBox");
  EXPECT_EQ(second.openBox("testBox").get("a"), Value(1));
}

// Large files are checked and decoded in parallel chunks; the first problem in file order decides.
TEST_F(BoxTest, LargeFilesStopAtTheirFirstProblemInFileOrder) {
  constexpr int kFrames = 6000;  // about 5 MB
  {
    auto& box = open();
    QList<std::pair<BoxKey, Value>> batch;
    for (int i = 0; i < kFrames; ++i) batch.append({QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0')), QString(800, u'x')});
    box.putAll(batch);
  }
  store->closeBox("testBox");
  const QByteArray full = bytes();
  QList<qint64> starts;
  for (qint64 at = 0; at < full.size(); at += qFromLittleEndian<quint32>(full.constData() + at)) starts.append(at);
  ASSERT_EQ(starts.size(), kFrames);
  ASSERT_GT(full.size(), 4 << 20);

  // Changes the third character of the key, at 4 length bytes + key type + key length + 2, and
  // leaves the checksum alone, so it no longer matches.
  auto badCrc = [&](QByteArray& f, int frame) { f[starts[frame] + 8] = 'y'; };
  // Same length, right CRC, but the value type byte is unknown.
  auto undecodable = [&](QByteArray& f, int frame) {
    const quint32 len = qFromLittleEndian<quint32>(f.constData() + starts[frame]);
    // The value type follows the length, the key type, the key length and the 6 key characters,
    // which puts it at offset 12. The frame keeps its size, so the recorded starts stay valid.
    f[starts[frame] + 4 + 1 + 1 + 6] = char(0x0D);
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(f.constData() + starts[frame]), uInt(len - 4)));
    qToLittleEndian(crc, f.data() + starts[frame] + len - 4);
  };
  struct Case {
    int bad, broken;  // frame with a wrong CRC / an undecodable frame; -1 for none
    int kept;         // frames kept, or -1 when the opening fails
  } cases[] = {
      {4500, -1, 4500}, {100, 5900, 100}, {5900, 100, -1}, {-1, 3000, -1}, {2999, 3000, 2999},
  };
  // With frame 100 bad and 5900 broken, the file is cut at 100 and the broken frame goes with the
  // tail. With the two swapped, the broken frame comes first and the opening fails, even if
  // another chunk finds the bad checksum earlier.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bad " << c.bad << ", broken " << c.broken);
    for (const QString& copy : corruptCopies()) QFile::remove(file(copy));
    QByteArray f = full;
    if (c.bad >= 0) badCrc(f, c.bad);
    if (c.broken >= 0) undecodable(f, c.broken);
    write(f);
    if (c.kept < 0) {
      EXPECT_THROW(open(), BoxError);
      EXPECT_EQ(bytes(), f);
      continue;
    }
    auto& box = open();
    EXPECT_EQ(box.length(), c.kept);
    EXPECT_EQ(box.fileLength(), starts[c.kept]);
    EXPECT_EQ(bytes(), full.left(starts[c.kept]));
    store->closeBox("testBox");
  }
}

// The tail has to be stored durably beside the box before the file is shortened. When that fails,
// the opening fails too, the file keeps its bytes and no half-made copy remains. Once fsync works
// again, the same file opens normally.
TEST_F(BoxTest, ATailThatCannotBeKeptIsNotCutOff) {
  const QByteArray file = makeFrame(hex("010161 0401000000 78")) + hex("FFFF");
  write(file);
  io->failFsync = true;  // the copy of the tail cannot be made durable
  EXPECT_THROW(open(), BoxError);
  EXPECT_EQ(bytes(), file);
  EXPECT_TRUE(corruptCopies().isEmpty());
  io->failFsync = false;
  EXPECT_EQ(open().get("a"), Value("x"));
  EXPECT_EQ(corruptCopies().size(), 1);
}
