# Device types, the panel bitmap pipeline (dither, pack, LZO blocks), raster helpers and small shared views.
pkg_check_modules(LZO2 REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegencpp)

add_library(nv_bitmap STATIC
  ${CMAKE_CURRENT_LIST_DIR}/enums/device_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enums/device_type.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/side.h
)
target_include_directories(nv_bitmap PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_bitmap PUBLIC Qt6::Gui Qt6::Widgets Qt6::Concurrent PRIVATE PkgConfig::LZO2 PkgConfig::QRCODEGEN)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_bitmap)
