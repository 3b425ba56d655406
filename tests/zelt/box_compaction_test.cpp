// Compaction: when it runs, what it writes, and that a failed one leaves a usable box.
#include "box_fixture.h"

#include <QtEndian>

using zelt::BoxError;
using zelt::BoxKey;

namespace {

QString key(int i) { return QStringLiteral("key%1").arg(i); }

// Fills `live` keys, then makes `dead` replacements, one put at a time.
void fill(zelt::Box& box, int live, int dead) {
  for (int i = 0; i < live; ++i) box.put(key(i), i);
  for (int i = 0; i < dead; ++i) box.put(key(i % live), -i);
}

}  // namespace

TEST_F(BoxTest, CompactionRunsOnlyAboveBothThresholds) {
  struct Case {
    int live, dead;
    bool compacted;
  } cases[] = {
      {400, 60, false},   // 60 dead: never, whatever the ratio
      {400, 61, true},    // 61 / 400 = 0.1525
      {700, 100, false},  // 100 / 700 = 0.143
      {40, 61, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.live << " live, " << c.dead << " dead");
    store->closeBox("testBox");
    QFile::remove(file("testbox.zelt"));
    auto& box = open();
    fill(box, c.live, c.dead);
    EXPECT_EQ(box.deadEntries(), c.compacted ? 0 : c.dead);
    EXPECT_EQ(box.length(), c.live);
    const QList<Value> values = box.values();
    auto& again = reopen();
    EXPECT_EQ(again.deadEntries(), c.compacted ? 0 : c.dead);
    EXPECT_EQ(again.values(), values);
  }
}

TEST_F(BoxTest, CompactionKeepsTheLiveFramesByteForByteInFileOrder) {
  auto& box = open();
  box.put("a", 1);
  box.put("b", ValueMap{{"x", QStringList{"y"}}});
  box.put(3, 3.5);
  box.put("a", 2);
  box.remove("b");
  box.put("c", true);
  const QByteArray before = bytes();
  QList<QByteArray> frames;
  for (qint64 at = 0; at < before.size();) {
    const quint32 len = qFromLittleEndian<quint32>(before.constData() + at);
    frames.append(before.mid(at, len));
    at += len;
  }
  ASSERT_EQ(frames.size(), 6);
  box.compact();
  const QByteArray want = frames[2] + frames[3] + frames[5];  // 3, "a" = 2, "c"
  EXPECT_EQ(bytes(), want);
  EXPECT_EQ(box.fileLength(), want.size());
  EXPECT_FALSE(QFile::exists(file("testbox.zeltc")));
  box.put("d", 4);  // appended after the compacted frames, through the new file
  auto& again = reopen();
  EXPECT_EQ(again.keys(), (QList<BoxKey>{3, "a", "c", "d"}));
  EXPECT_EQ(again.get("a"), Value(2));
  EXPECT_EQ(bytes().left(want.size()), want);
}

TEST_F(BoxTest, AFailedCompactionLeavesTheOldFileInUse) {
  struct Case {
    const char* what;
    bool renameFails, fsyncFails, writeFails;
  } cases[] = {
      {"rename", true, false, false},
      {"fsync", false, true, false},
      {"write", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->closeBox("testBox");
    QFile::remove(file("testbox.zelt"));
    auto& box = open();
    fill(box, 100, 60);
    const QByteArray before = bytes();
    io->failRename = c.renameFails;
    io->failFsync = c.fsyncFails;
    io->writeCalls = 0;
    io->failWriteCall = c.writeFails ? 1 : -1;  // the batch itself lands, the compaction's write fails
    // The batch that triggers it is written and stays; the failure reaches its caller.
    EXPECT_THROW(box.put(key(60), -60), BoxError);
    io->failRename = io->failFsync = false;
    io->failWriteCall = -1;
    EXPECT_EQ(box.get(key(60)), Value(-60));
    EXPECT_EQ(box.deadEntries(), 61);
    EXPECT_FALSE(QFile::exists(file("testbox.zeltc")));
    EXPECT_EQ(bytes().left(before.size()), before);
    box.put(key(99), "after");  // compacts now, through the old handle's offsets
    EXPECT_EQ(box.deadEntries(), 0);
    auto& again = reopen();
    EXPECT_EQ(again.length(), 100);
    EXPECT_EQ(again.get(key(60)), Value(-60));
    EXPECT_EQ(again.get(key(99)), Value("after"));
    EXPECT_EQ(again.get(key(61)), Value(61));
  }
}
