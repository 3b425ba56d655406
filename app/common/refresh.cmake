# Refresh tasks, attempt logs and the refresh engine.
add_library(nv_refresh STATIC
  ${CMAKE_CURRENT_LIST_DIR}/enums/refresh_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enums/refresh_status.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/chart_data.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/refresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/refresh.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/refresh_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/refresh_log.h
  ${CMAKE_CURRENT_LIST_DIR}/services/refresh_logs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/refresh_logs.h
  ${CMAKE_CURRENT_LIST_DIR}/services/task_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/task_queue.h
)
target_include_directories(nv_refresh PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The engine drives the link (nv_ble), which in turn advances the attempt logs defined here.
target_link_libraries(nv_refresh PUBLIC nv_bitmap nv_core nv_store nv_templates nv_ble nv_value nv_reactive nv_time
                      Qt6::Core QCoro6::Core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_refresh)
