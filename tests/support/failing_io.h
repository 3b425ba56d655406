#pragma once
// File calls for the boxes that fail on demand, so a page test can show what a failed write does.

#include <zelt/file_io.h>

#include <cerrno>

struct FailingIo : zelt::FileIo {
  // Writes that still go through before every later one fails; -1: none fails.
  int writesLeft = -1;

  void failFromNow() { writesLeft = 0; }
  void failAfter(int writes) { writesLeft = writes; }
  void heal() { writesLeft = -1; }

  qint64 pwrite(int fd, const char* data, qint64 size, qint64 offset) override {
    if (writesLeft == 0) {
      errno = ENOSPC;
      return -1;
    }
    if (writesLeft > 0) --writesLeft;
    return FileIo::pwrite(fd, data, size, offset);
  }
};
