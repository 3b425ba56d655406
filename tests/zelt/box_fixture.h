#pragma once
// A temporary folder with a Zelt store in it, plus helpers to look at the files underneath.

#include <zelt/frame_codec.h>
#include <zelt/zelt.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// File calls that fail on demand, to show that failed writes lose nothing confirmed.
struct FaultyIo : zelt::FileIo {
  int writeCalls = 0;
  int failWriteCall = -1;     // this pwrite call (0-based) fails...
  qint64 shortBytes = 0;      // ...after really writing this many bytes first (a short write)
  int error = ENOSPC;
  bool failTruncate = false;
  bool failFsync = false;
  bool failRename = false;

  qint64 pwrite(int fd, const char* data, qint64 size, qint64 offset) override {
    const int call = writeCalls++;
    if (call == failWriteCall) {
      if (shortBytes > 0) {
        const qint64 n = FileIo::pwrite(fd, data, std::min(size, shortBytes), offset);
        shortBytes = 0;
        ++failWriteCall;  // the retry of the rest fails
        return n;
      }
      errno = error;
      return -1;
    }
    return FileIo::pwrite(fd, data, size, offset);
  }
  int ftruncate(int fd, qint64 size) override {
    if (failTruncate) {
      errno = EIO;
      return -1;
    }
    return FileIo::ftruncate(fd, size);
  }
  int fsync(int fd) override {
    if (failFsync) {
      errno = EIO;
      return -1;
    }
    return FileIo::fsync(fd);
  }
  int rename(const char* from, const char* to) override {
    if (failRename) {
      errno = EXDEV;
      return -1;
    }
    return FileIo::rename(from, to);
  }
};

class BoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    io = std::make_shared<FaultyIo>();
    store = std::make_unique<zelt::Zelt>(io);
    store->init(dir.path());
  }

  zelt::Box& open(const QString& name = QStringLiteral("testBox")) { return store->openBox(name); }
  // Closes and opens the box again from its file, as the next start of the program would.
  zelt::Box& reopen(const QString& name = QStringLiteral("testBox")) {
    store->closeBox(name);
    return store->openBox(name);
  }
  QString file(const QString& fileName) const { return dir.filePath(fileName); }
  QByteArray bytes(const QString& fileName = QStringLiteral("testbox.zelt")) const {
    QFile f(file(fileName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void write(const QByteArray& data, const QString& fileName = QStringLiteral("testbox.zelt")) const {
    QFile f(file(fileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
  QStringList corruptCopies() const {
    return QDir(dir.path()).entryList({QStringLiteral("*.corrupt")}, QDir::Files);
  }

  QTemporaryDir dir;
  std::shared_ptr<FaultyIo> io;
  std::unique_ptr<zelt::Zelt> store;
};

// A frame around the given key-and-value bytes, with its length and CRC-32 filled in.
QByteArray makeFrame(const QByteArray& body);
QByteArray hex(const char* h);
