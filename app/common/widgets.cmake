# Widgets shared by the pages of several areas (tables, folder column, batch bar and the like).
add_library(nv_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/widgets/accessible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/accessible.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/batch_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/batch_bar.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/confirm_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/confirm_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/empty_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/empty_state.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/folder_column.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/folder_column.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/folder_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/folder_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/move_folder_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/move_folder_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/paginated_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/paginated_table.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/search_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/search_field.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/select_all_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/select_all_header.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/style.h
  ${CMAKE_CURRENT_LIST_DIR}/widgets/table_rows_model.h
)
target_include_directories(nv_widgets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_widgets PUBLIC nv_core nv_store nv_assets nv_reactive nv_time Qt6::Widgets Qt6::Svg QCoro6::Core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_widgets)
