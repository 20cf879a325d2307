#pragma once
// The open and save questions of the study tools' dialogs. The question itself is a
// replaceable hook (tests answer it; the program asks with Qt's file dialog); what the
// dialogs then do with the answer, the file endings they add and the overwrite rules
// they apply, is their own code and does not depend on the file dialog.
#include <QString>
#include <functional>

class QWidget;

struct TFileAsk {
    bool Save = false;       // a save question (else open an existing file)
    QString Caption;
    QString Folder;          // where the question opens
    QString Name;            // the proposed file name
    QString Filter;          // "Text (*.x)|*.x|All files (*.*)|*.*" pairs
    QString DefaultExt;      // without the leading dot
};

namespace ToolsFiles {
// Asks for a file; empty on Cancel. Overwrite questions are the caller's business.
extern std::function<QString(QWidget* parent, const TFileAsk& ask)> AskFile;
// The path ending in ending (given with its dot, compared without case): a path that ends
// in it stays; one that ends in the ending's last part (".zvm" of ".xrefs.zvm") gets the
// rest before that part; any other gets the whole ending appended.
QString WithEnding(const QString& path, const QString& ending);
// The filter in Qt's form: "Text (*.x);;All files (*.*)".
QString QtFilter(const QString& pairs);
}
