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
  ${_t}/emoji/recent_emoji.cpp ${_t}/emoji/recent_emoji.h
  ${_t}/filter/tool_widgets.cpp ${_t}/filter/tool_widgets.h
  ${_t}/filter/filtered_picture_view.cpp ${_t}/filter/filtered_picture_view.h
  ${_t}/filter/picture_tool_page.cpp ${_t}/filter/picture_tool_page.h
  ${_t}/filter/filter_editor.cpp ${_t}/filter/filter_editor.h
  ${_t}/blur/blur_editor.cpp ${_t}/blur/blur_editor.h
  ${_t}/text/rounded_text_field.cpp ${_t}/text/rounded_text_field.h
  ${_t}/text/text_editor.cpp ${_t}/text/text_editor.h
  ${_t}/paint/painting_canvas.cpp ${_t}/paint/painting_canvas.h
  ${_t}/paint/painting_editor.cpp ${_t}/paint/painting_editor.h
  ${_t}/emoji/emoji_views.cpp ${_t}/emoji/emoji_views.h
  ${_t}/emoji/emoji_editor.cpp ${_t}/emoji/emoji_editor.h
  ${_t}/register_tools.cpp ${_t}/register_tools.h)
target_link_libraries(pictavo_tools PUBLIC pictavo_page pictavo_render nv_core nv_reactive Qt6::Widgets)
set_property(GLOBAL APPEND PROPERTY NORVANE_APP_LIBS pictavo_tools)
unset(_t)
