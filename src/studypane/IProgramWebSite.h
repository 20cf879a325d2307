#pragma once
// The program's own web site as the main window has it (empty when the build names none).
// The module properties dialog falls back on it for its links when the settings name no
// maker's site; without it (the dialog on its own) there is no such fallback.
#include <QString>

class IProgramWebSite {
public:
    virtual ~IProgramWebSite() = default;
    virtual QString ProgramWebSite() const = 0;
};
