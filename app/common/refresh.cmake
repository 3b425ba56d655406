# Refresh tasks, attempt logs and the refresh engine.
add_library(nv_refresh STATIC
  ${CMAKE_CURRENT_LIST_DIR}/enums/refresh_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enums/refresh_status.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/chart_data.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/refresh_log.h
  ${CMAKE_CURRENT_LIST_DIR}/services/task_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/task_queue.h
)
target_include_directories(nv_refresh PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_refresh PUBLIC nv_bitmap nv_core nv_value nv_reactive nv_time Qt6::Core QCoro6::Core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_refresh)
