#include "refresh_routes.h"

#include <memory>

#include "app_pages.h"
#include "refresh_page.h"

namespace {
// The task list's controller holds nothing; the page keeps its own state while the tab lives.
class RefreshLogic {};
}  // namespace

void registerRefreshPages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/refresh"), [] { return static_cast<QWidget*>(new RefreshPage); },
      [](BindingScope& scope) { scope.lazyPut<RefreshLogic>([] { return std::make_shared<RefreshLogic>(); }); });
}
