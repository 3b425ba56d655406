/*
 * Forwards the virtual file calls to POSIX and shares one instance through system().
 */
#include "file_io.h"

#include <cstdio>
#include <unistd.h>

namespace zelt {

// The leading :: reaches the POSIX function; without it the member would be looked up instead.
qint64 FileIo::pwrite(int fd, const char* data, qint64 size, qint64 offset) { return ::pwrite(fd, data, size_t(size), offset); }
int FileIo::ftruncate(int fd, qint64 size) { return ::ftruncate(fd, size); }
int FileIo::fsync(int fd) { return ::fsync(fd); }
int FileIo::rename(const char* from, const char* to) { return ::rename(from, to); }

std::shared_ptr<FileIo> FileIo::system() {
  static const auto io = std::make_shared<FileIo>();
  return io;
}

}  // namespace zelt
