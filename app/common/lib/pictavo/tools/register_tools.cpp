/*
 * Fills the shared registry with one factory function per tool; no editor page is built here. A
 * page comes into being when its factory is called, not at registration.
 */
#include "pictavo/tools/register_tools.h"

#include "pictavo/page/tool_registry.h"
#include "pictavo/tools/blur/blur_editor.h"
#include "pictavo/tools/emoji/emoji_editor.h"
#include "pictavo/tools/filter/filter_editor.h"
#include "pictavo/tools/paint/painting_editor.h"
#include "pictavo/tools/text/text_editor.h"

namespace pictavo {

void registerPictavoTools() {
  PictavoTools& tools = PictavoTools::instance();
  tools.paint = makePaintingEditor;
  tools.text = makeTextEditor;
  tools.filter = makeFilterEditor;
  tools.blur = makeBlurEditor;
  tools.emoji = makeEmojiEditor;
}

}  // namespace pictavo
