#include "info_routes.h"

#include "app_pages.h"
#include "info_page.h"

void registerInfoPages(AppPages& pages) {
  // The tab page keeps its state for as long as its stack holds it; it reads "infoBox" itself.
  pages.setPage(QStringLiteral("/record"), [] { return static_cast<QWidget*>(new info_pages::InfoPage); });
}
