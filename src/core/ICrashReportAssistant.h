#pragma once
// The dialog that asks the user, after an error the program did not handle, what they
// were doing: a widget, so the core reaches it through this service, which the shell
// provides. Without it nobody is asked. Called on the GUI thread only.
#include <QString>

class ICrashReportAssistant {
public:
    virtual ~ICrashReportAssistant() = default;
    // email holds contact.email (or is empty) and comes back as entered; true when the
    // user confirmed.
    virtual bool Ask(const QString& title, QString& email, QString& description) = 0;
};
