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
