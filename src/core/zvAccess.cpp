#include "zvAccess.h"

bool GrantEveryoneAccess(const QString& path)
{
    // Granting "everyone" full control would make module files writable by any local
    // account, which a shared Linux machine must not allow.
    Q_UNUSED(path);
    return false;
}
