#include "utils/custom_decoder.h"

#include <zip.h>

#include <memory>

namespace {

// Animations delivered with the program are small; a larger entry is refused, not inflated.
constexpr zip_uint64_t kMaxEntry = 64u << 20;

}  // namespace

std::optional<QByteArray> customDecoder(const QByteArray& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  if (!src) return std::nullopt;
  zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(src);
    return std::nullopt;
  }
  std::unique_ptr<zip_t, decltype(&zip_discard)> keep(archive, zip_discard);

  const zip_int64_t n = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* raw = zip_get_name(archive, zip_uint64_t(i), 0);
    if (!raw) continue;
    const QByteArray name(raw);
    if (!name.startsWith("animations/") || !name.endsWith(".json")) continue;
    zip_stat_t st;
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntry)
      return std::nullopt;
    zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!f) return std::nullopt;
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) return std::nullopt;
    return out;
  }
  return std::nullopt;
}
