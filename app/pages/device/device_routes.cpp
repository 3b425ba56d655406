/*
 * Registers the "/device" page with its search and detail children, pairing each page's widget
 * factory with a function that binds its controller into the scope it is given.
 */
#include "device_routes.h"

#include "app_pages.h"
#include "device_info_page.h"
#include "device_page.h"
#include "search_device_page.h"

void registerDevicePages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/device"), [] { return static_cast<QWidget*>(new DevicePage); },
      [](BindingScope& scope) { scope.lazyPut<DeviceLogic>([] { return std::make_shared<DeviceLogic>(); }); });
  pages.setChild(
      QStringLiteral("/device/search"), [] { return static_cast<QWidget*>(new SearchDevicePage); },
      [](BindingScope& scope) { scope.lazyPut<SearchDeviceLogic>([] { return std::make_shared<SearchDeviceLogic>(); }); });
  // A new controller for every opening: each detail page shows the device it was opened with.
  pages.setChild(
      QStringLiteral("/device/info"), [] { return static_cast<QWidget*>(new DeviceInfoPage); },
      [](BindingScope& scope) {
        auto logic = std::make_shared<DeviceInfoLogic>();
        // Runs before put, so whatever takes the controller from the scope finds it initialised.
        logic->onInit();
        scope.put(std::move(logic));
      });
}
