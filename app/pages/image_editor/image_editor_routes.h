#pragma once

class AppPages;

// The image editor's place in the program: the template editor's "剪裁" and picture choosers open the
// editor page through the launcher registered here, and each tool of the editor registers itself here.
void registerImageEditorPages(AppPages& pages);
