#pragma once
// Where a cascading submenu opens. The toolkit puts a submenu beside its parent only: when
// the parent itself had to open on the left of its own parent (near the screen's right
// edge), the next level opens to the right again, on top of the menus it came from, and
// hides their items. Menus handed to this keep every submenu clear of all the open menus
// above it, turning to the parent's other side when needed.
class QMenu;

namespace SubmenuPlacement {
// Watches the menu's submenus, those there now and those added later, at every opening.
void KeepClearOfParents(QMenu* menu);
}
