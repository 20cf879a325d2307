#pragma once
// Module installations deferred to the next start: when a module file is in use, the
// installer stages the new file and notes it in install.modules.list in the cache
// folder; the start-up applies the list before any module is opened.
//
// install.modules.list: UTF-16LE with byte-order mark, one line per installation:
// target path, "=", source path (split at the first "="). A line is applied only when
// its target is a module file inside the module folders and its source lies inside the
// program's own staging folder; the target is replaced in one rename, so an
// interrupted start leaves either the old or the new module, never none.
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

// The list file in the cache folder.
QString PendingModulesListPath();
// Where the installer stages files: the cache folder + "staging/". Only this user can
// write there, unlike the shared temporary folder.
QString GetInstallStagingFolder();
// A new empty temporary installation folder in the staging folder:
// "zvinstmod_" + tick count + "_" + a random number from 1,000,000,000 to
// 1,999,999,999, with a trailing "/". Empty when it cannot be created.
QString CreateTempInstallFolder();
// True when the path lies in a temporary installation folder: a folder whose name
// begins with "zvinstmod_" directly inside the staging folder.
bool IsTempInstallPath(const QString& path);
// The folders module files may be installed into: the user data folder and the common
// data folder (the program folder in portable mode).
QStringList ModuleInstallFolders();
// Whether a line for this target and source would be applied: the target has a module
// file extension and lies inside a module folder (not in the cache folder), the source
// lies inside the staging folder. Links are resolved before the test.
bool IsPendingInstallAllowed(const QString& target, const QString& source);
// Appends one installation to the list. Refused (false, nothing written) when the
// target holds "=", either path holds a line break, or the line would not be applied.
bool AddPendingModuleInstall(const QString& target, const QString& source);
// Applies the list: lines whose source is gone or that are refused are dropped; a line
// whose replacement fails stays for the next start; the list file is deleted when no
// line is left. A temporary installation folder emptied by a move is deleted.
void InstallPendingModules();

// Copies the source into a new temporary file beside the target with the given
// permissions, then lets `place` put that file at the target (a rename that replaces or
// one that does not). The temporary file is removed when anything fails, so the target
// is the old file or the whole new one at every moment.
bool CopyBesideTarget(const QString& source, const QString& target, QFileDevice::Permissions permissions,
                      const std::function<bool(const QString& temporary)>& place);
