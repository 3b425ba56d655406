# Application core: logging, overlay facades, preferences and configuration, small entities.
add_library(nv_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/utils/log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/log.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/loading.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/notices.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/recording_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/recording_overlay.h
)
target_include_directories(nv_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_core PUBLIC Qt6::Core Qt6::Gui nv_reactive nv_time)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_core)
