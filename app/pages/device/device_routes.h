#pragma once

class AppPages;

// "/device", "/device/search" and "/device/info" in the route table.
void registerDevicePages(AppPages& pages);
