#pragma once

class AppPages;

// The one place where every area gives the route table its pages, before the shell builds its stacks.
void registerPages(AppPages& pages);
