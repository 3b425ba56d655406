#include <gtest/gtest.h>

#include "utils/log.h"

// Built with NORVANE_RELEASE_BUILD: no call reaches the output.
TEST(ReleaseLog, NothingIsPrinted) {
  int events = 0;
  log::setOutput([&](log::Logger, log::Level, const QString&) { ++events; });
  log::info("i");
  log::warn("w");
  log::error("e", "f", "g");
  log::success("s");
  log::smInfo("i");
  log::smError("e");
  log::smSuccess("s");
  EXPECT_EQ(events, 0);
}
