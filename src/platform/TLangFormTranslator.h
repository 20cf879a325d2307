#pragma once
// Applies a language file's form section to the widgets of a form: the translator that
// the program installs into the language manager (SetFormSectionApplier) at start.
#include "TLngFile.h"

class QObject;

// Every "path=value" line of the section, value read as a quoted value. Paths the form
// has no object or property for are skipped. Returns how many lines were applied.
int ApplyLngFormSection(QObject* form, const TLngFile::TSection& section);
