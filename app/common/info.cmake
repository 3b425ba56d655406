# Attendee records and their start-up service.
add_library(nv_info STATIC
  ${CMAKE_CURRENT_LIST_DIR}/entities/info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/info.h
  ${CMAKE_CURRENT_LIST_DIR}/services/info_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/info_service.h
)
target_include_directories(nv_info PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_info PUBLIC nv_core nv_store nv_value nv_reactive nv_time Qt6::Core QCoro6::Core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_info)
