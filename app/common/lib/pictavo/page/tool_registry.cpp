/*
 * Holds the one shared tool registry, created at first use.
 */
#include "pictavo/page/tool_registry.h"

namespace pictavo {

PictavoTools& PictavoTools::instance() {
  static PictavoTools tools;
  return tools;
}

}  // namespace pictavo
