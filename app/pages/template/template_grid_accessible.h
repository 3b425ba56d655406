#pragma once
// What a screen reader meets in the template grid: the cards are painted, not widgets, so the grid
// answers for them itself, as a list with one item per listed card (its name and tick from the
// model) whose focus is the current card.

class TemplateGridView;

namespace TemplateGridAccessible {

// Makes every template grid answer screen readers this way; safe to call more than once.
void install();
// Tells a listening screen reader that the keyboard is now on `row`.
void focusMoved(TemplateGridView* view, int row);
// Tells it that the name or tick of `row` changed.
void cardChanged(TemplateGridView* view, int row);

}  // namespace TemplateGridAccessible
