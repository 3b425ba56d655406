#include "main_routes.h"

#include <memory>

#include "app_pages.h"
#include "main_page.h"

namespace {
// The dashboard's controller holds nothing; the route puts it while the page lives.
class MainController {};
}  // namespace

void registerMainPages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/main"), [] { return static_cast<QWidget*>(new MainPage); },
      [](BindingScope& scope) { scope.put(std::make_shared<MainController>()); });
}
