#include "register_pages.h"

#include "app_pages.h"
#include "device/device_routes.h"
#include "image_editor/image_editor_routes.h"
#include "info/info_routes.h"
#include "main/main_routes.h"
#include "refresh/refresh_routes.h"
#include "refresh_logs/refresh_logs_routes.h"
#include "template/template_routes.h"

// Each area adds one line here: its own function that calls setPage/setChild for its routes.
void registerPages(AppPages& pages) {
  registerDevicePages(pages);
  registerTemplatePages(pages);
  registerRefreshPages(pages);
  registerMainPages(pages);
  registerInfoPages(pages);
  registerRefreshLogsPages(pages);
  registerImageEditorPages(pages);
}
