# The text, filter, blur, paint and emoji tools of the image editor. Their logic (the *_model,
# controller and catalogue files) needs no widgets and is tested headless; the pages plug into the
# editor page's sub-editor frame.
set(_t "${CMAKE_CURRENT_LIST_DIR}")
add_library(pictavo_tools STATIC
  ${_t}/text/text_editor_model.cpp ${_t}/text/text_editor_model.h
  ${_t}/filter/filter_editor_model.cpp ${_t}/filter/filter_editor_model.h
  ${_t}/paint/painting_controller.cpp ${_t}/paint/painting_controller.h
  ${_t}/emoji/emoji_data.cpp ${_t}/emoji/emoji_data.h
  ${_t}/emoji/emoji_catalogue.cpp ${_t}/emoji/emoji_catalogue.h
  ${_t}/emoji/recent_emoji.cpp ${_t}/emoji/recent_emoji.h)
target_link_libraries(pictavo_tools PUBLIC pictavo_render nv_core nv_reactive Qt6::Gui)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS pictavo_tools)
unset(_t)
