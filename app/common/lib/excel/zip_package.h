#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace excel::detail {

// The largest workbook file the reader opens.
inline constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

// Limits that keep a hostile archive from exhausting memory or time.
struct PackageLimits {
  std::uint64_t maxFileBytes = kMaxFileBytes;
  std::uint64_t maxPartBytes = 256ull << 20;
  std::uint64_t maxTotalBytes = 512ull << 20;
  std::int64_t maxEntries = 10'000;
};

// A ZIP archive read from memory. The bytes must outlive it.
class ZipPackage {
 public:
  // Throws the unsupported-format error when the bytes are no archive, the damaged-file error
  // when the archive breaks a limit or holds an encrypted entry.
  explicit ZipPackage(std::string_view bytes, const PackageLimits& limits = {});
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  bool has(const std::string& name) const;
  // The inflated entry, checked against the limits while it inflates; throws the damaged-file
  // error when it breaks one or fails to inflate.
  std::string read(const std::string& name);

 private:
  zip* archive_ = nullptr;
  PackageLimits limits_;
  std::uint64_t inflated_ = 0;
};

}  // namespace excel::detail
