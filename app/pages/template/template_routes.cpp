#include "template_routes.h"

#include "app_pages.h"
#include "template_edit_page.h"

void registerTemplatePages(AppPages& pages) { registerTemplateEditRoute(pages); }
