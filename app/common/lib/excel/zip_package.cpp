/*
 * Opens a zip archive held in memory through libzip and inflates entries by name, under limits on
 * file size, entry count, part size and package total. The constructor turns away what breaks the
 * first two or is marked encrypted; the size limits are enforced in read, on bytes really
 * produced. The running total lasts across calls, so reading a part twice counts it twice.
 */
#include "excel/zip_package.h"

#include <algorithm>
#include <zip.h>

#include "excel/excel_error.h"

namespace excel::detail {

ZipPackage::ZipPackage(std::string_view bytes, const PackageLimits& limits) : limits_(limits) {
  if (bytes.size() > limits_.maxFileBytes) throwDamaged("file too large");
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the bytes with the caller; libzip reads them in place, so they must
  // outlive this object.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    throwUnsupported();
  }
  archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive_) {
    // A failed open leaves the source to be freed here; after a successful one it belongs to the
    // archive.
    zip_source_free(source);
    throwUnsupported();
  }
  // The destructor does not run when the constructor throws.
  auto refuse = [this](const char* text) {
    zip_discard(archive_);
    archive_ = nullptr;
    throwDamaged(text);
  };
  const zip_int64_t entries = zip_get_num_entries(archive_, 0);
  if (entries > limits_.maxEntries) refuse("too many entries");
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      refuse("encrypted entry");
  }
}

ZipPackage::~ZipPackage() {
  if (archive_) zip_discard(archive_);
}

bool ZipPackage::has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

std::string ZipPackage::read(const std::string& name) {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) throwDamaged(name);
  zip_stat_t st;
  // Clears the valid flags, so a failed stat leaves the hint at its 64 KiB floor.
  zip_stat_init(&st);
  zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0),
                                                         zip_fclose);
  if (!file) throwDamaged(name + ": cannot be inflated");
  // The declared size is only a hint, bounded by what deflate can possibly produce.
  std::uint64_t hint = 1 << 16;
  // With a high part limit, 100 compressed bytes declaring 1 GB get 100 * 1032 + 4096 = 107296
  // bytes. The 1 added to the declared size leaves room for the read that reports the end, without
  // growing the buffer.
  if ((st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_SIZE))
    hint = std::max<std::uint64_t>(hint, std::min<std::uint64_t>({st.size + 1, st.comp_size * 1032 + 4096, limits_.maxPartBytes + 1}));
  std::string out(static_cast<std::size_t>(hint), '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == out.size()) {
      if (size > limits_.maxPartBytes) throwDamaged(name + ": part too large");
      // Doubles up to one byte past the limit, enough for an oversized part to show itself.
      out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{size} * 2, limits_.maxPartBytes + 1)));
    }
    const zip_int64_t n = zip_fread(file.get(), out.data() + size, out.size() - size);
    if (n < 0) throwDamaged(name + ": cannot be inflated");
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    if (size > limits_.maxPartBytes) throwDamaged(name + ": part too large");
    if (inflated_ + static_cast<std::uint64_t>(n) > limits_.maxTotalBytes) throwDamaged("package too large");
    inflated_ += static_cast<std::uint64_t>(n);
  }
  out.resize(size);
  return out;
}

}  // namespace excel::detail
