#pragma once

#include <QString>

class QWidget;

// One full-window overlay showing a picture (an asset path or a file): dimmed backdrop, the picture fitted
// inside the window, zoom with the wheel and pan by dragging, a back button that closes it. While one is
// shown a further call does nothing.
void showImagePreview(QWidget* context, const QString& picture);
// Removes the overlay if one is shown.
void hideImagePreview();
// The overlay being shown, for callers that need to wait on it; null when none.
QWidget* currentImagePreview();
