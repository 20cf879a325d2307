#pragma once
// Sharing installed files with the other users of the machine.
#include <QString>

// On this system files are shared through the folders they are installed into (the
// shared data folder's own permissions), never by widening a file's permissions: the
// answer is always false and the file is left exactly as it is. Callers carry on
// whatever the answer, since the installing user can always use the file.
bool GrantEveryoneAccess(const QString& path);
