#pragma once
// What the Bible pane asks of the libraries above it: the options dialog, the study pane's
// editors, the verse-link menu's commands, the main window's panels. The Bible pane library
// may not include those libraries, so the shell installs these at start-up. Until then, and
// in tests of a pane alone, each hook is a no-op (or answers "not available"), and the
// command that would use it stays hidden.
#include <functional>

namespace BibleViewHooks {

// Navigation, zoom, settings, keyboard and mouse, view options and services.

// Lookups, link tips and activation, context menus, the verse-link popup menu, the popup window.

// Tabs and their icons, parallel selection and Bible sets, the Bible tree.
// The program's options dialog (the tab menu's "options" entry; hidden while empty).
extern std::function<void()> ShowOptions;

} // namespace BibleViewHooks
