#pragma once
// The image editor page with the real tools registered, on the offscreen platform in virtual time.

#include <QAbstractButton>
#include <QFile>

#include "../pictavo_page/editor_fixture.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/tools/register_tools.h"

class ToolsFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    pictavo::registerPictavoTools();
  }

  // The editor on a 640 × 480 photo-like picture at 1080 × 720.
  pictavo::Pictavo* openPhoto(pictavo::PictavoConfigs configs = {}) {
    return open(editor_test::encoded(editor_test::photo(640, 480), "PNG"), configs);
  }

  // Presses the bottom bar's tool (0 paint, 1 text, 2 crop, 3 filter, 4 blur, 5 emoji) and lets the
  // page fade in; the open page, or null.
  pictavo::SubEditorPage* openTool(int which) {
    editor->bottomBar()->tools()[which]->click();
    advance(400);
    return editor->openSubEditor();
  }

  // Waits until the main editor no longer holds a tool page.
  bool toolClosed() {
    return runUntil([this] { return !editor->subEditorOpen(); });
  }
};
