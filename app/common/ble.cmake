# Devices and the Bluetooth link: the device entity, the central service and its bus, the bound devices,
# the signed command frames and the reply-driven transfer.
find_package(Qt6Keychain REQUIRED)

add_library(nv_ble STATIC
  ${CMAKE_CURRENT_LIST_DIR}/entities/ble_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/ble_device.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/ble_device_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_central_factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_central_factory.h
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_event_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_event_bus.h
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_plus_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_plus_service.h
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_device_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_device_service.h
  ${CMAKE_CURRENT_LIST_DIR}/services/ble_tasks.h
  ${CMAKE_CURRENT_LIST_DIR}/services/device_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/device_transfer.h
  ${CMAKE_CURRENT_LIST_DIR}/services/sim_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/sim_panels.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/command_frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/command_frames.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/device_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/device_key.h
)
target_include_directories(nv_ble PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_ble PUBLIC nv_platform_ble nv_bitmap nv_core nv_refresh nv_store nv_value zelt nv_reactive nv_time
                      Qt6::Core QCoro6::Core PRIVATE Qt6Keychain::Qt6Keychain)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_ble)
