# The crop and rotate tool. Its state (geometry, gestures, commands, history), animations, keys and
# painters need no widgets and are tested headless; the page plugs into the editor's tool frame.
set(_c "${CMAKE_CURRENT_LIST_DIR}")
add_library(pictavo_crop_model STATIC
  ${_c}/crop_animation.cpp ${_c}/crop_animation.h
  ${_c}/crop_rotate_state.cpp ${_c}/crop_rotate_state.h
  ${_c}/crop_keys.cpp ${_c}/crop_keys.h
  ${_c}/crop_painter.cpp ${_c}/crop_painter.h
  ${_c}/crop_picture.cpp ${_c}/crop_picture.h)
target_link_libraries(pictavo_crop_model PUBLIC pictavo_model pictavo_render nv_time Qt6::Gui Qt6::Concurrent PRIVATE nv_core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS pictavo_crop_model)

# The page on the editor's tool frame.
add_library(pictavo_crop STATIC
  ${_c}/crop_rotate_view.cpp ${_c}/crop_rotate_view.h
  ${_c}/aspect_ratio_options.cpp ${_c}/aspect_ratio_options.h
  ${_c}/crop_rotate_editor.cpp ${_c}/crop_rotate_editor.h)
target_link_libraries(pictavo_crop PUBLIC pictavo_crop_model pictavo_page Qt6::Widgets QCoro6::Core PRIVATE nv_core)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS pictavo_crop)
unset(_c)
