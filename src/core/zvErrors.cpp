/*
 * Stores the message as UTF-8 for what() and unchanged for Message().
 */
#include "zvErrors.h"

EZvError::EZvError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
