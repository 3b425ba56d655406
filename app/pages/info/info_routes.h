#pragma once

class AppPages;

// "/record": the information page of the "信息" tab.
void registerInfoPages(AppPages& pages);
