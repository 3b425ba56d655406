#pragma once

class AppPages;

// The task list ("/refresh") and the task detail page ("/refresh/info") in the route table.
void registerRefreshPages(AppPages& pages);
