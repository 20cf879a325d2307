#include "zvBibleViewHooks.h"

namespace BibleViewHooks {

// Tabs and their icons, parallel selection and Bible sets, the Bible tree.
std::function<void()> ShowOptions;

} // namespace BibleViewHooks
