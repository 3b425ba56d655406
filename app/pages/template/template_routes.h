#pragma once

class AppPages;

// The template list, its picker and the template editor in the route table.
void registerTemplatePages(AppPages& pages);
