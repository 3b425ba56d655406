#pragma once

class AppPages;

// The attempt log page ("/refreshLogs") in the route table.
void registerRefreshLogsPages(AppPages& pages);
