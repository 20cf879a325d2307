#pragma once
// Applies a language file's form section to the widgets of a form: the form translator
// (IFormTranslator) that the program provides for the language manager at start.
#include "IFormTranslator.h"
#include "TLngFile.h"

class QObject;

// Every "path=value" line of the section, value read as a quoted value. Paths the form
// has no object or property for are skipped. Returns how many lines were applied.
int ApplyLngFormSection(QObject* form, const TLngFile::TSection& section);

// The widget translator as the language manager's service.
class TLngFormTranslator final : public IFormTranslator {
public:
    int ApplySection(QObject* form, const TLngFile::TSection& section) override
    {
        return ApplyLngFormSection(form, section);
    }
};
