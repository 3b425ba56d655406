# The crop and rotate tool. Its state (geometry, gestures, commands, history), animations, keys and
# painters need no widgets and are tested headless; the page plugs into the editor's tool frame.
set(_c "${CMAKE_CURRENT_LIST_DIR}")
add_library(pictavo_crop_model STATIC
  ${_c}/crop_animation.cpp ${_c}/crop_animation.h
  ${_c}/crop_rotate_state.cpp ${_c}/crop_rotate_state.h
  ${_c}/crop_keys.cpp ${_c}/crop_keys.h
  ${_c}/crop_painter.cpp ${_c}/crop_painter.h)
target_link_libraries(pictavo_crop_model PUBLIC pictavo_model nv_time Qt6::Gui)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS pictavo_crop_model)
unset(_c)
