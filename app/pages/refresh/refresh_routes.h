#pragma once

class AppPages;

// The task list ("/refresh") in the route table.
void registerRefreshPages(AppPages& pages);
