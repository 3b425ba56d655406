#pragma once
// The file calls through which a box changes its files; tests replace them to inject failures.

#include <QtGlobal>

#include <memory>

namespace zelt {

class FileIo {
public:
  virtual ~FileIo() = default;
  // Each returns what the POSIX call returns, with errno set on failure.
  virtual qint64 pwrite(int fd, const char* data, qint64 size, qint64 offset);
  virtual int ftruncate(int fd, qint64 size);
  virtual int fsync(int fd);
  virtual int rename(const char* from, const char* to);

  static std::shared_ptr<FileIo> system();
};

}  // namespace zelt
