#include "refresh_routes.h"

#include <memory>

#include "add_refresh_dialog.h"
#include "app_pages.h"
#include "refresh_info_page.h"
#include "refresh_page.h"

namespace {
// The task list's controller holds nothing; the page keeps its own state while the tab lives.
class RefreshLogic {};
}  // namespace

void registerRefreshPages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/refresh"),
      [] {
        auto* page = new RefreshPage;
        page->onCreate = [] { AddRefreshDialog::openOverWindow(); };
        return static_cast<QWidget*>(page);
      },
      [](BindingScope& scope) { scope.lazyPut<RefreshLogic>([] { return std::make_shared<RefreshLogic>(); }); });
  // A controller of its own for every opening: each detail page shows the task it was opened with.
  pages.setChild(
      QStringLiteral("/refresh/info"),
      [] { return static_cast<QWidget*>(new RefreshInfoPage(Registry::instance().find<RefreshInfoLogic>())); },
      [](BindingScope& scope) {
        auto logic = std::make_shared<RefreshInfoLogic>();
        logic->onInit();
        scope.put(std::move(logic));
      });
}
