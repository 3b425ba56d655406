#include "template_routes.h"

#include "app_pages.h"

void registerTemplatePages(AppPages& pages) { (void)pages; }
