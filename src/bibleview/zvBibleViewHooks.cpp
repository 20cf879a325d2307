#include "zvBibleViewHooks.h"

namespace BibleViewHooks {

} // namespace BibleViewHooks
