#pragma once

// Gives the template editor its left column and the panels of its style tab (once, when the template
// pages are registered).
void installTemplateEditorPanels();
