# The six boxes of the program and the owners' loading rules.
add_library(nv_store STATIC
  ${CMAKE_CURRENT_LIST_DIR}/store/box_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store/box_loader.h
  ${CMAKE_CURRENT_LIST_DIR}/store/box_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store/box_store.h
)
target_include_directories(nv_store PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(nv_store PUBLIC zelt nv_value Qt6::Core PRIVATE nv_core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS nv_store zelt nv_value)
