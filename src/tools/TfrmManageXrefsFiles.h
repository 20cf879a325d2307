#pragma once
// "Manage cross-references files": the files of the open user sets; files from other
// places are added (when they are cross-reference files) and files are stopped being
// used (never deleted). Made once and kept for the run.
#include <QDialog>
#include "zvXrefLists.h"

class QListView;
class QPushButton;

class TfrmManageXrefsFiles : public QDialog {
    Q_OBJECT
public:
    static TfrmManageXrefsFiles* EnsureCreated();
    static void FreeInstance();

    // Lists the files and shows the dialog modally.
    void Execute();
    void FillList();

    // "Add new file...": asks for a file and opens it when it is a cross-reference file.
    void cmdAddClick();
    // "Stop using file...": for the selected file, after the question.
    void cmdStopClick();

    QListView* lstPaths = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClose = nullptr;
    TXrefRowsModel* Paths() const { return m_paths; }

private:
    TfrmManageXrefsFiles();
    void AddFile(const QString& path);
    TXrefRowsModel* m_paths = nullptr;
};
