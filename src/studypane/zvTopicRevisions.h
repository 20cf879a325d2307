#pragma once
// How often each topic was saved from a study pane in this run. A pane notes the count of
// the topic it shows when it puts the topic into its reader; a different count later means
// another pane saved the topic meanwhile, so the pane shows the newer text again, or, when
// it holds edits of its own, asks before its save would overwrite that text.
// Topics are keyed by module object and stored topic id; GUI thread only.
#include <cstdint>

class TModule;

namespace TopicRevisions {

// 0 while the topic has not been saved in this run.
uint64_t Current(const TModule* module, int32_t topicId);
// Counts a save of the topic; returns the new count.
uint64_t Bump(const TModule* module, int32_t topicId);

} // namespace TopicRevisions
