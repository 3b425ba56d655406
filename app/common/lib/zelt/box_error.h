#pragma once

#include <stdexcept>
#include <string>

namespace zelt {

// Every failure of the box store: opening, reading, writing, compaction.
class BoxError : public std::runtime_error {
public:
  explicit BoxError(const std::string& message, int osError = 0) : std::runtime_error(message), m_osError(osError) {}
  int osError() const { return m_osError; }  // errno when the operating system failed, else 0

private:
  int m_osError;
};

}  // namespace zelt
