#include "store/box_loader.h"
#include "store/box_store.h"
#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using zelt::BoxError;
using zelt::BoxKey;

// The checksum that ends a box frame: CRC-32 of the bytes before it.
inline quint32 zeltFrameCrc(const QByteArray& head) {
  return quint32(crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size())));
}

class BoxStoreTest : public ::testing::Test {
protected:
  void TearDown() override { BoxStore::closeForTests(); }
  QTemporaryDir dir;
};

TEST_F(BoxStoreTest, OpensTheSixBoxesUnderDocuments) {
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(dir.path()));
  const QString folder = BoxStore::defaultFolder();
  qputenv("HOME", home);
  EXPECT_EQ(folder, dir.path() + "/Documents/Table Files/db");

  QStringList successLines;
  const log::Output previous = log::setOutput([&](log::Logger logger, log::Level, const QString& framed) {
    if (logger == log::Logger::success) successLines.append(framed);
  });
  BoxStore::init(folder);
  log::setOutput(previous);
  ASSERT_TRUE(BoxStore::isOpen());
#ifndef NORVANE_RELEASE_BUILD  // a release build logs nothing
  ASSERT_EQ(successLines.size(), 1);
  EXPECT_TRUE(QRegularExpression("Zelt init success, time: \\d+ms").match(successLines[0]).hasMatch()) << successLines[0].toStdString();
#endif
  QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, (QStringList{"devicebox.lock", "devicebox.zelt", "folderbox.lock", "folderbox.zelt",
                                "infobox.lock", "infobox.zelt", "refreshbox.lock", "refreshbox.zelt",
                                "refreshlogbox.lock", "refreshlogbox.zelt", "templatebox.lock", "templatebox.zelt"}));
  EXPECT_EQ(BoxStore::infoBox().name(), "infobox");
  EXPECT_EQ(BoxStore::refreshLogBox().name(), "refreshlogbox");
}

TEST_F(BoxStoreTest, AHeldBoxStopsTheOpeningAtThatBox) {
  zelt::Zelt other;
  other.init(dir.path());
  other.openBox("templateBox");
  EXPECT_THROW(BoxStore::init(dir.path()), BoxError);
  EXPECT_FALSE(BoxStore::isOpen());
  EXPECT_NO_THROW(BoxStore::folderBox());  // the boxes before it stay open
  EXPECT_THROW(BoxStore::infoBox(), BoxError);
}

// Start-up reports what the store says: it names the file, and a box cut back to its last good record
// says where the cut-off bytes were kept, in the log and on the console.
TEST_F(BoxStoreTest, OpeningMessagesNameTheFile) {
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // A frame with a good checksum whose value has the unknown type 13.
  QByteArray frame = QByteArray::fromHex("0c000000" "0101620d");
  const quint32 crc = zeltFrameCrc(frame);
  for (int shift : {0, 8, 16, 24}) frame.append(char(crc >> shift));
  write("templatebox.zelt", frame);
  try {
    BoxStore::init(dir.path());
    ADD_FAILURE() << "opened";
  } catch (const BoxError& e) {
    EXPECT_EQ(e.what(), (dir.filePath("templatebox.zelt") +
                         ": Cannot read, unknown typeId: 13. Did you forget to register an adapter?").toStdString());
  }
  BoxStore::closeForTests();
  QFile::remove(dir.filePath("templatebox.zelt"));

  write("infobox.zelt", QByteArray::fromHex("010203"));  // a tail too short for a frame
  QStringList logged, console;
  const log::Output previous =
      log::setOutput([&](log::Logger, log::Level, const QString& framed) { logged << framed; });
  static QStringList* warnings = nullptr;
  warnings = &console;
  const QtMessageHandler previousHandler =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings->append(m); });
  BoxStore::init(dir.path());
  qInstallMessageHandler(previousHandler);
  log::setOutput(previous);
  const QStringList copies = QDir(dir.path()).entryList({"infobox.zelt.*.corrupt"});
  ASSERT_EQ(copies.size(), 1);
  const QString copy = dir.filePath(copies[0]);
  ASSERT_EQ(console.filter("Recovering corrupted box.").size(), 1) << console.join("|").toStdString();
  EXPECT_TRUE(console.filter("Recovering corrupted box.")[0].contains(copy));
#ifndef NORVANE_RELEASE_BUILD  // a release build logs nothing
  EXPECT_EQ(logged.filter(copy).size(), 1) << logged.join("|").toStdString();
#endif
}

namespace {

struct Decoded {
  QString id;
  qint64 createTime;
};

Decoded decode(const ValueMap& m) { return Decoded{m.value("id").toText(), m.value("createTime").toInt()}; }

Value record(const QString& id, qint64 time) { return ValueMap{{"id", id}, {"createTime", time}}; }

}  // namespace

TEST_F(BoxStoreTest, UndecodableRecordsFollowTheOwnersRule) {
  struct Case {
    const char* what;
    UndecodableRule rule;
    QList<BoxKey> left;  // keys in the box afterwards
  } cases[] = {
      {"keep", UndecodableRule::keep, {"bad-float", "bad-id", "good", "not-a-map", "other", "text-keys"}},
      {"by key", UndecodableRule::deleteByKey, {"good", "other"}},
      // "bad-id" names "other" as its id: deleting by it would remove a good record, so it stays.
      {"by id", UndecodableRule::deleteById, {"bad-id", "good", "not-a-map", "other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zelt::Zelt store;
    store.init(dir.path());
    const QString name = QStringLiteral("box_") + QString::number(int(c.rule));
    auto& box = store.openBox(name);
    box.putAll({{"good", record("good", 2)},
                {"other", record("other", 1)},
                {"bad-id", ValueMap{{"id", "other"}, {"createTime", "x"}}},
                {"bad-float", ValueMap{{"id", "bad-float"}, {"createTime", 1.0}}},
                {"not-a-map", ValueList{1}},
                {"text-keys", ValueMap{{"id", "text-keys"}, {1, 2}}}});
    QStringList lines;
    const auto items = loadBox(box, decode, c.rule, [&](const QString& line) { lines.append(line); });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, "good");
    EXPECT_EQ(items[1].id, "other");
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(box.keys(), c.left);
    store.closeBox(name);
    EXPECT_EQ(store.openBox(name).keys(), c.left);  // deleted records do not come back
    if (c.rule == UndecodableRule::deleteById) {
      EXPECT_TRUE(lines.filter("is not its key").size() == 1) << lines.join("|").toStdString();
    }
  }
}
