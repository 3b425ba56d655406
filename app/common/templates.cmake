# The application's pictures as Qt resources under ":/assets/...", so a stored path that begins
# with "assets" resolves to them. Everything in the repository's assets folder is included.
file(GLOB_RECURSE nv_asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_library(nv_assets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/values/asset_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/values/asset_files.h
)
target_include_directories(nv_assets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_assets PUBLIC Qt6::Gui)
qt_add_resources(nv_assets app_assets PREFIX "/" BASE "${CMAKE_SOURCE_DIR}" FILES ${nv_asset_files})
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_assets)

# Templates: the document and its blocks, the service with the built-in templates, and the one
# template painter that the canvas, the previews and the device layers share.
add_library(nv_templates STATIC
  ${CMAKE_CURRENT_LIST_DIR}/entities/blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/blocks.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/form_validation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/form_validation.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entities/template.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/template_layers.h
  ${CMAKE_CURRENT_LIST_DIR}/entities/template_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/system_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/system_templates.h
  ${CMAKE_CURRENT_LIST_DIR}/services/template_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/template_service.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/template_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/template_painter.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/template_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/template_preview.h
)
target_include_directories(nv_templates PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_templates
  PUBLIC nv_assets nv_core nv_store nv_bitmap nv_value nv_reactive nv_time Qt6::Widgets QCoro6::Core
  PRIVATE PkgConfig::QRCODEGEN)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_templates)
