#pragma once
// The file questions of the study tools' dialogs as they use them: asking through the
// run's IFileQuestions, and the file endings and filters of the answers.
#include <QString>
#include "IFileQuestions.h"

namespace ToolsFiles {
// Asks the IFileQuestions of the run; empty on Cancel. Raises EServiceMissing when the
// run provides none (a dialog that asks must never stand alone).
QString AskFile(QWidget* parent, const TFileAsk& ask);
// The path ending in ending (given with its dot, compared without case): a path that ends
// in it stays; one that ends in the ending's last part (".zvm" of ".xrefs.zvm") gets the
// rest before that part; any other gets the whole ending appended.
QString WithEnding(const QString& path, const QString& ending);
// The filter in Qt's form: "Text (*.x);;All files (*.*)".
QString QtFilter(const QString& pairs);
}
