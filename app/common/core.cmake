# Application core: logging, overlay facades, preferences and configuration, small entities and tables.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

add_library(nv_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/utils/bounded_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/bounded_file.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/log.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/loading.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/notices.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/recording_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/recording_overlay.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/time_ago.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/time_ago.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/custom_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/custom_decoder.h
  ${CMAKE_CURRENT_LIST_DIR}/services/storage_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/storage_service.h
  ${CMAKE_CURRENT_LIST_DIR}/services/template_seeding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/template_seeding.h
  ${CMAKE_CURRENT_LIST_DIR}/services/config_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/config_store.h
  ${CMAKE_CURRENT_LIST_DIR}/values/color_seed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/values/color_seed.h
  ${CMAKE_CURRENT_LIST_DIR}/values/theme_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/values/theme_data.h
  ${CMAKE_CURRENT_LIST_DIR}/values/tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/values/tables.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/block_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enums/block_type.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/folder_type.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/json_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/json_read.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/folder.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/font_family.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/font_family.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/type_key_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/type_key_value.h
  ${CMAKE_CURRENT_LIST_DIR}/extension/json_ext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extension/json_ext.h
)
target_include_directories(nv_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_core PUBLIC Qt6::Core Qt6::Gui QCoro6::Core nv_value nv_store nv_reactive nv_time PRIVATE PkgConfig::LIBZIP)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_core)
