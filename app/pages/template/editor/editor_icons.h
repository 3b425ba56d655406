/*
 * Names the icon font's characters as compile-time constants, so that drawing code passes a name
 * and not a bare number to the style helpers.
 */
#pragma once
// Material Icons code points the editor and its panels draw, beyond the shared ones in widgets/style.h.

namespace editor_icons {
// Each value lies in Unicode's private use area: one char16_t holds it, and it has a picture only
// in the icon font. Drawn as text in another font it would show an empty box or nothing.
inline constexpr char16_t rotateRight = 0xe41a, crop = 0xe3be, style = 0xe41d, map = 0xe55b, layers = 0xe53b,
                          visibility = 0xe8f4, visibilityOff = 0xe8f5, lock = 0xe897, lockOpen = 0xe898,
                          dragHandle = 0xe25d, lightbulb = 0xe0f0, textFields = 0xe262, image = 0xe3f4,
                          qrCode = 0xef6b, accountCircle = 0xe853, copy = 0xe14d, save = 0xe161, arrowBack = 0xe5c4,
                          widgets = 0xe1bd, person = 0xe7fd, addPhoto = 0xe43e, check = 0xe5ca, expandMore = 0xe5cf,
                          bold = 0xe238, italic = 0xe23f, underline = 0xe249, overline = 0xeb65,
                          strikethrough = 0xe246, alignLeft = 0xe236, alignCenter = 0xe234, alignRight = 0xe237,
                          alignJustify = 0xe235, hAlignLeft = 0xe00d, hAlignCenter = 0xe00f, hAlignRight = 0xe010,
                          vAlignTop = 0xe00c, vAlignCenter = 0xe011, vAlignBottom = 0xe015;
}
