#pragma once
// Putting a module file in place without ever replacing one: the bytes go to a temporary
// file beside the target, which then takes the target's name only while no file of that
// name exists (a file that appeared meanwhile makes the step fail, it is never
// overwritten). Installed files are readable by everyone (0644).
#include <QString>

namespace InstallCopy {
// Copies source to target. False (nothing left behind) when the source cannot be read,
// the copy cannot be written, or the target exists.
bool CopyNoReplace(const QString& source, const QString& target);
// Moves a staged file to target: one rename on the same file system, else a copy and
// the removal of the source. False, source untouched, when the target exists.
bool MoveNoReplace(const QString& source, const QString& target);
// Gives a staged file the mode of an installed one, whatever the umask made of it.
bool SetInstalledPermissions(const QString& path);
// Renames from to to unless to exists (also a dangling link); errno tells why not.
bool RenameNoReplace(const QString& from, const QString& to);
}
