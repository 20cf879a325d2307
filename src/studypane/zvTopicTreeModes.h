#pragma once
// How a module's topics are grouped in a topics tree, and where that choice is kept. The
// grouping belongs to the module (every tree showing it shares it) and is remembered per
// module in config.ini, section "module:" + id, key `alpha`:
//   dictionaries and books:   0 flat list, 1..3 grouped on the first 1, 2 or 3
//                             initials, 4 the module's own hierarchy
//   commentaries:             0 list, 1 tree, 2 tree with missing book and chapter
//                             nodes made up
// Books (and their kinds) and modules whose topics name parents always show their own
// hierarchy.
#include "TModule.h"

class TfmBookTopics;

namespace TopicTreeModes {

inline constexpr int Flat = 0;
inline constexpr int Hierarchy = 4;

// The mode the module can take for the wanted one: its own hierarchy where it has one,
// the wanted mode where the module's kind knows it, else the flat list. A stored value
// from a damaged or hand-edited config.ini can then never leave a tree without rows.
int ValidMode(const TModule& module, int mode);
// Whether the user may choose the grouping at all (false: the module keeps its hierarchy).
bool CanChooseMode(const TModule& module);

// The mode stored for the module (default flat), made valid for it.
int StoredMode(const TModule& module);
void StoreMode(const TModule& module, int mode);

// Groups the module's topics in the mode and loads the tree with them, when forced, when
// the module is grouped otherwise, or when the tree has no rows yet; the mode is then
// stored for the module. The hourglass and the status text "Building tree..." show while
// it works and are taken back also when it fails. The mode the tree now shows comes
// back (-1 without a module).
int RebuildTree(TfmBookTopics& tree, const TModulePtr& module, int mode, bool force);

// Shows a module in the tree in its stored mode, loading its topics first when they are
// not loaded. With reload (the module's topics were loaded anew: a topic added, deleted
// or moved) the tree takes its rows again even when it shows the module already, so it
// never keeps a row of a topic that is gone or misses a new one. The mode shown comes
// back (-1 without a module).
int ShowModule(TfmBookTopics& tree, const TModulePtr& module, bool reload = false);

} // namespace TopicTreeModes
