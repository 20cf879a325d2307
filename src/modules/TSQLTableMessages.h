#pragma once
// What the personal data tables put to the user: a read error while a pane renders and
// the question whether to keep reporting broken cross-reference tags. They go through
// the program's one message box.
#include <QString>

namespace DataMessages {
void ShowError(const QString& text);
// True when the user answers Yes.
bool AskYesNo(const QString& text);
}
