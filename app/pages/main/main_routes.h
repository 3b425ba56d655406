#pragma once

class AppPages;

// The dashboard ("/main") in the route table.
void registerMainPages(AppPages& pages);
