#pragma once
// Where a new user module's file goes: the name made from the title, the default folder
// of each kind in the user data folder, and the chooser that lets the user pick a file
// elsewhere, as long as it lies inside one of the module folders (a module outside them
// would not be found at the next start).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ModuleFiles {

// The title made fit for a file name: every \ / : * ? " < > | and every pair of blanks
// becomes one blank, twice over.
QString SafeFileTitle(const QString& title);
// ".cmt", ".dct", ".gbk" or ".map" for the kind's index (0 commentary, 1 dictionary,
// 2 generic book, 3 map).
QString KindPart(int kind);
// The default path of a new module of the kind: "..." for an empty title.
QString DefaultPath(const QString& title, int kind, const QString& userDataFolder);
// The path with its kind part replaced by the kind's, when it has one of the four just
// before ".zvm" (and is longer than 8 characters); else unchanged.
QString SwapKindPart(const QString& path, int kind);
// A chosen file name turned into a module file name: a final ".zvm" off, the kind part
// added when no other extension remains, ".zvm" again.
QString ModuleFileName(const QString& chosen, const QString& kindPart);
// Whether the path lies inside one of the folders.
bool InsideAny(const QString& path, const QStringList& folders);

// Asks for the new module's file with the save question of the tools (ToolsFiles::AskFile)
// until the user cancels (empty result) or picks a file that does not exist inside the
// module folders. proposed: the name to propose after a refused folder when the user's
// own name is empty.
QString ChooseModuleFile(QWidget* parent, const QString& kindPart, const QString& proposed);

} // namespace ModuleFiles
