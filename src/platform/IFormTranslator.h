#pragma once
// How a language file's form section reaches the widgets of a form. The language manager
// knows no widget: the widget library's translator (TLngFormTranslator) is provided in the
// run's context; without it TranslateForm leaves forms as they were built.
#include "TLngFile.h"

class QObject;

class IFormTranslator {
public:
    virtual ~IFormTranslator() = default;
    // Applies every line of the section to the form; returns how many were applied.
    virtual int ApplySection(QObject* form, const TLngFile::TSection& section) = 0;
};
