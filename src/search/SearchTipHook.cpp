/*
 * Holds the single definition of both hooks; calling an empty one throws.
 */
#include "SearchTipHook.h"

namespace SearchTips {
std::function<bool(const TSearchTipRequest& request)> ShowVerseTip;
std::function<void()> HideTip;
} // namespace SearchTips
