#pragma once
// The small text input box (InputQuery) as a service: without one the toolkit's input
// dialog asks the user; tests provide one that answers by itself, since a modal dialog
// would wait for a person.
#include <QString>

class IInputQuery {
public:
    virtual ~IInputQuery() = default;
    // Asks for a line of text starting from value; true with the entered text in value,
    // false when the user cancelled.
    virtual bool Ask(const QString& caption, const QString& prompt, QString& value) = 0;
};
