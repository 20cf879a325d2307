#pragma once
// The user's locale as the desktop reports it; the language chooser picks the language
// file of the user's language by it. Without the service the system locale answers;
// tests provide a fixed one, so the choice does not depend on the machine.
class IUserLocale {
public:
    virtual ~IUserLocale() = default;
    // The user's default language id (a Windows-style LCID).
    virtual int DefaultLangId() const = 0;
};
