# Device types, the panel bitmap pipeline (dither, pack, LZO blocks), raster helpers and small shared views.
pkg_check_modules(LZO2 REQUIRED IMPORTED_TARGET GLOBAL lzo2)
pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET GLOBAL qrcodegencpp)

add_library(nv_bitmap STATIC
  ${CMAKE_CURRENT_LIST_DIR}/enums/device_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enums/device_type.h
  ${CMAKE_CURRENT_LIST_DIR}/enums/side.h
  ${CMAKE_CURRENT_LIST_DIR}/services/worker_pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/worker_pool.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/bin_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/bin_data.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/bitmap_encoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/bitmap_encoder.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/ditherer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/ditherer.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/image_bin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/image_bin.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/image_util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/image_util.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/panel_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/panel_picture.h
  ${CMAKE_CURRENT_LIST_DIR}/utils/qr_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utils/qr_image.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/battery_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/battery_widget.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/image_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/image_error.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/image_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/image_preview.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/section.h
)
target_include_directories(nv_bitmap PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_bitmap PUBLIC Qt6::Gui Qt6::Widgets Qt6::Concurrent QCoro6::Core PRIVATE nv_core nv_assets nv_reactive PkgConfig::LZO2 PkgConfig::QRCODEGEN)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_bitmap)
