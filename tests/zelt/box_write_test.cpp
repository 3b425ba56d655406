// Writes: batches, change events, and failed writes that must not lose what was confirmed.
#include "box_fixture.h"

#include <QSignalSpy>

using zelt::BoxError;
using zelt::BoxEvent;
using zelt::BoxKey;

// A batch sends one event per entry in its order, so the four events are "a", "b", "a" again and
// the deletion of "b". Removing a missing key changes nothing in the index and sends none.
TEST_F(BoxTest, ChangeEventsFollowEachIndexChange) {
  auto& box = open();
  QList<BoxEvent> events;
  QObject::connect(&box, &zelt::Box::changed, [&](const BoxEvent& e) { events.append(e); });
  box.put("a", 1);
  box.putAll({{"b", 2}, {"a", 3}});
  box.remove("missing");
  box.remove("b");
  ASSERT_EQ(events.size(), 4);
  EXPECT_EQ(events[0].key, BoxKey("a"));
  EXPECT_EQ(events[2].value, Value(3));
  EXPECT_FALSE(events[2].deleted);
  EXPECT_EQ(events[3].key, BoxKey("b"));
  EXPECT_TRUE(events[3].deleted);
}

TEST_F(BoxTest, ABatchDeleteIsOneWriteOfOnlyThePresentKeys) {
  auto& box = open();
  box.putAll({{"a", 1}, {"b", 2}, {"c", 3}});
  const int writes = io->writeCalls;
  const qint64 size = box.fileLength();
  box.removeAll({"a", "nope", "c"});
  EXPECT_EQ(io->writeCalls, writes + 1);
  EXPECT_EQ(box.fileLength(), size + 2 * 11);  // two deletion frames of a 1-byte key
  EXPECT_EQ(box.keys(), QList<BoxKey>{"b"});
  // With no present key there is nothing to append, so not even an empty write may happen.
  box.removeAll({"nope", "gone"});
  EXPECT_EQ(io->writeCalls, writes + 1);
  EXPECT_EQ(reopen().keys(), QList<BoxKey>{"b"});
}

TEST_F(BoxTest, AReadRightAfterAPutSeesTheNewValueAndAChangeInOneBatchOrderHolds) {
  auto& box = open();
  // Entries for the same key apply in turn and the last one wins: "k" ends as 2 and "j" ends
  // deleted.
  box.writeBatch({{"k", Value(1)}, {"k", std::nullopt}, {"k", Value(2)}, {"j", Value(3)}, {"j", std::nullopt}});
  EXPECT_EQ(box.get("k"), Value(2));
  EXPECT_FALSE(box.contains("j"));
  box.put("k", 4);  // the offsets of the batch above must be right for this frame and for compaction
  box.compact();
  auto& again = reopen();
  EXPECT_EQ(again.get("k"), Value(4));
  EXPECT_EQ(again.length(), 1);
  EXPECT_EQ(again.deadEntries(), 0);
}

// Each failure hits the third write: "a" and "b" were confirmed before it.
TEST_F(BoxTest, FailedWritesRollBackAndLoseNothingConfirmed) {
  struct Case {
    const char* what;
    qint64 shortBytes;
    int error;
    bool truncateFails;
    std::function<void(zelt::Box&)> change;
  } cases[] = {
      {"ENOSPC on a new key", 0, ENOSPC, false, [](zelt::Box& b) { b.put("c", QStringList{"x"}); }},
      {"short write, then ENOSPC", 5, ENOSPC, false, [](zelt::Box& b) { b.put("c", 3); }},
      {"EIO replacing a key", 0, EIO, false, [](zelt::Box& b) { b.put("a", 10); }},
      {"short write deleting a key", 3, ENOSPC, false, [](zelt::Box& b) { b.remove("b"); }},
      {"short batch and no truncation", 30, ENOSPC, true,
       [](zelt::Box& b) { b.putAll({{"c", 3}, {"a", 11}, {"b", ValueMap{{"z", 1}}}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->closeBox("testBox");
    QFile::remove(file("testbox.zelt"));
    auto& box = open();
    box.put("a", 1);
    box.put("b", 2);
    const qint64 size = box.fileLength();
    // Restarting the count makes the next pwrite call number 0, the one set to fail. With
    // shortBytes above 0 that call writes a part, and the call for the rest fails instead.
    io->writeCalls = 0;
    io->failWriteCall = 0;
    io->shortBytes = c.shortBytes;
    io->error = c.error;
    io->failTruncate = c.truncateFails;
    int events = 0;
    auto conn = QObject::connect(&box, &zelt::Box::changed, [&] { ++events; });
    EXPECT_THROW(c.change(box), BoxError);
    // The lambda refers to a counter that lives for this round only, and the put below would still
    // call it.
    QObject::disconnect(conn);
    io->failWriteCall = -1;
    io->failTruncate = false;
    EXPECT_EQ(events, 0);
    EXPECT_EQ(box.keys(), (QList<BoxKey>{"a", "b"}));
    EXPECT_EQ(box.get("a"), Value(1));
    EXPECT_EQ(box.get("b"), Value(2));
    EXPECT_EQ(box.fileLength(), size);
    EXPECT_EQ(box.deadEntries(), 0);
    // When truncation fails, the 30 bytes already written stay behind the 40 confirmed ones. They
    // contain the complete 20-byte frame of "c".
    if (!c.truncateFails) EXPECT_EQ(bytes().size(), size);
    // The new frame is 20 bytes long and cannot cover all 30 leftover bytes. The reopening must
    // still find neither "c" nor a damaged tail, so the leftovers may not survive this write.
    box.put("d", 4);  // lands right after the confirmed frames
    auto& again = reopen();
    EXPECT_TRUE(corruptCopies().isEmpty());
    EXPECT_EQ(again.keys(), (QList<BoxKey>{"a", "b", "d"}));
    EXPECT_EQ(again.get("a"), Value(1));
    EXPECT_EQ(again.get("d"), Value(4));
  }
}
