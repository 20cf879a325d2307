/*
 * Answers topic queries with a placeholder text, and gives subjects only once the topics are
 * loaded.
 */
#include "TVirtualBook.h"

QString TVirtualBook::GetTopicSubject(int32_t id)
{
    return TopicsLoaded() ? TModule::GetTopicSubject(id) : QString();
}

bool TVirtualBook::GetTopicContent(int32_t id, QByteArray& content, bool followMeta)
{
    content = "Virtual Module, topic id:  " + QByteArray::number(id);
    return true;
}
