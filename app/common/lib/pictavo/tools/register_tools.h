#pragma once

namespace pictavo {

// Puts the text, filter, blur, paint and emoji tools into the main editor's tool registry
// (`PictavoTools`), so their buttons open them. The application calls it once at start-up.
void registerPictavoTools();

}  // namespace pictavo
