#pragma once
// Comparing file paths the way the file system sees them: two spellings of one file
// (a relative part, "..", a symbolic link) are the same path, while names that differ
// only in case are different files, as they are on this system's file systems. A file
// lies inside a folder only at a separator boundary: "/data/x2/f" is not inside "/data/x".
#include <QString>

namespace PathCompare {

// The canonical form of an existing path; for a missing one the cleaned absolute path
// (its existing folder resolved), so that a file about to be made compares too.
QString Canonical(const QString& path);
// Whether both name one file (case-sensitive).
bool Same(const QString& a, const QString& b);
// Whether the path lies in the folder or any folder below it.
bool IsInside(const QString& path, const QString& folder);
// Whether the path's own folder is the folder (not a folder below it).
bool IsDirectlyIn(const QString& path, const QString& folder);

} // namespace PathCompare
