#pragma once

#include <functional>

// Ends the program with an exit code after the work in flight (box writes among it) is done: the
// exit runs on the next turn of the event loop, after the registered flushes.
class AppExit {
 public:
  static void addFlush(std::function<void()> flush);
  static void quit(int code);
  // Tests see the code instead of an ended event loop.
  static void setExitHandler(std::function<void(int)> handler);
};
