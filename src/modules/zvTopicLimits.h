#pragma once
// How large a topic's text may be before the reader refuses it. A publisher's topic must
// lay out in well under a second; one's own notes get more room, since what one wrote
// must open again. A larger topic reads as TContentFault::TooLarge and is never read
// whole (see TModule::GetTopicContent).
#include <QtGlobal>
#include "TModule.h"

namespace TopicLimits {
inline constexpr qsizetype PublishedTopicCap = 4 * 1024 * 1024;
inline constexpr qsizetype OwnTopicCap = 32 * 1024 * 1024;
inline qsizetype TopicSizeCap(const TModule& module)
{
    return module.IsUserModule() ? OwnTopicCap : PublishedTopicCap;
}
} // namespace TopicLimits
