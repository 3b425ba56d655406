#include "refresh_logs_routes.h"

#include <memory>

#include "app_pages.h"
#include "refresh_logs_page.h"

namespace {
// The page's controller holds nothing; the page keeps its own state while the tab lives.
class RefreshLogsLogic {};
}  // namespace

void registerRefreshLogsPages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/refreshLogs"), [] { return static_cast<QWidget*>(new RefreshLogsPage); },
      [](BindingScope& scope) {
        scope.lazyPut<RefreshLogsLogic>([] { return std::make_shared<RefreshLogsLogic>(); });
      });
}
