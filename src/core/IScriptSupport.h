#pragma once
// Whether this system can show the scripts of a language, as the check before rendering
// asks it (CheckComplexScriptSupport). Without the service the installed fonts answer: a
// font for the script is there. Tests provide a fixed answer, so the warning does not
// depend on the fonts of the machine.
class IScriptSupport {
public:
    virtual ~IScriptSupport() = default;
    // langId: 1037 Hebrew (standing for complex scripts) or 1028 Chinese (Taiwan)
    // (standing for East Asian scripts).
    virtual bool ShowsScriptOf(int langId) const = 0;
};
