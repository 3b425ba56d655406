#include "refresh_routes.h"

#include "app_pages.h"

void registerRefreshPages(AppPages& pages) { (void)pages; }
