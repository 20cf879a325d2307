#pragma once
// Puts the search library's matchers where the lower libraries call them through hooks
// (the SQL function Locate). The program calls this once at start-up, before any module
// database is searched.
void InstallSearchHooks();
