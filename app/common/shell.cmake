# The home shell: window, title bar, rail and tab stacks, theme menu, settings dialog, tray, loading
# overlay and notice bar, update check.
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
set(nv_home "${CMAKE_SOURCE_DIR}/app/pages/home")
add_library(nv_shell STATIC
  ${nv_home}/app_exit.cpp ${nv_home}/app_exit.h
  ${nv_home}/app_pages.cpp ${nv_home}/app_pages.h
  ${nv_home}/bluetooth_status.cpp ${nv_home}/bluetooth_status.h
  ${nv_home}/global_back.cpp ${nv_home}/global_back.h
  ${nv_home}/home_page.cpp ${nv_home}/home_page.h
  ${nv_home}/loading_overlay.cpp ${nv_home}/loading_overlay.h
  ${nv_home}/lottie_view.cpp ${nv_home}/lottie_view.h
  ${nv_home}/main_window.cpp ${nv_home}/main_window.h
  ${nv_home}/notice_bar.cpp ${nv_home}/notice_bar.h
  ${nv_home}/overlay_host.h
  ${nv_home}/settings_dialog.cpp ${nv_home}/settings_dialog.h
  ${nv_home}/shell_setup.cpp ${nv_home}/shell_setup.h
  ${nv_home}/shell_style.h
  ${nv_home}/sidebar.cpp ${nv_home}/sidebar.h
  ${nv_home}/tab_navigator.cpp ${nv_home}/tab_navigator.h
  ${nv_home}/title_bar.cpp ${nv_home}/title_bar.h
  ${nv_home}/update_check.cpp ${nv_home}/update_check.h
)
target_include_directories(nv_shell PUBLIC ${nv_home})
target_link_libraries(nv_shell PUBLIC nv_widgets nv_core nv_ble nv_assets nv_desktop nv_instance nv_win nv_reactive nv_time
  Qt6::Widgets Qt6::Network QCoro6::Core PRIVATE PkgConfig::RLOTTIE)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_shell)
