#pragma once
// The open and save questions of the study tools' dialogs. The question itself is the
// program's (Qt's file dialog; a test answers it instead); what the dialogs then do with
// the answer, the file endings they add and the overwrite rules they apply, is their own
// code (zvToolsFileAsk.h) and does not depend on the file dialog.
#include <QString>

class QWidget;

struct TFileAsk {
    bool Save = false;       // a save question (else open an existing file)
    QString Caption;
    QString Folder;          // where the question opens
    QString Name;            // the proposed file name
    QString Filter;          // "Text (*.x)|*.x|All files (*.*)|*.*" pairs
    QString DefaultExt;      // without the leading dot
};

class IFileQuestions {
public:
    virtual ~IFileQuestions() = default;
    // Asks for a file; empty on Cancel. Overwrite questions are the caller's business.
    virtual QString AskFile(QWidget* parent, const TFileAsk& ask) = 0;
};
