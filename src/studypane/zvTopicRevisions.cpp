// The save counts of topics: one map for the program, keyed by module object and topic.
#include "zvTopicRevisions.h"
#include <map>
#include <utility>

namespace {
std::map<std::pair<const TModule*, int32_t>, uint64_t>& Counts()
{
    static std::map<std::pair<const TModule*, int32_t>, uint64_t> counts;
    return counts;
}
uint64_t g_lastRevision = 0;
}

namespace TopicRevisions {

uint64_t Current(const TModule* module, int32_t topicId)
{
    const auto it = Counts().find({module, topicId});
    return it == Counts().end() ? 0 : it->second;
}

uint64_t Bump(const TModule* module, int32_t topicId)
{
    // One counter for all topics: a count never comes back, so a pane's noted count
    // equals the current one only when nobody saved the topic since.
    return Counts()[{module, topicId}] = ++g_lastRevision;
}

} // namespace TopicRevisions
