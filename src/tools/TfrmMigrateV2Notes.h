#pragma once
// "Import personal notes from previous versions": picks a notes store of version 2
// ("user.edb"), shows how much of each kind it holds and converts the checked kinds:
// verse lists and Bible formatting join the user's current files, footnotes, verse notes
// and subject notes each become a new module (two commentaries and a generic book).
// The store is read only through the old-store reader interface. Made once per run.
#include <QDialog>
#include "TModule.h"
#include "zvOldStoreImport.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmMigrateV2Notes : public QDialog {
    Q_OBJECT
public:
    static TfrmMigrateV2Notes* EnsureCreated();
    static void FreeInstance();

    // Prepares the showing and shows the dialog modally.
    int Execute();
    // What a showing starts with: "user.edb" of the program folder when it is there.
    void PrepareShow();
    // Counts the current file's items and enables the kinds that have any.
    void ShowCounts();
    // Makes the file the current one (shown and counted).
    void SetCurrentFile(const QString& path);
    // "Browse...": an existing file chosen by the user.
    void cmdBrowseClick();
    // "Start migration...": the checked kinds in order; closes with OK.
    void cmdMigrateClick();

    QString CurrentFile;
    // The modules the last migration created.
    TModules CreatedModules;

    QLabel* lblGeneral = nullptr;
    QLabel* lblStep1 = nullptr;
    QLabel* lblFilename = nullptr;
    QLabel* lblQuickHelp = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblStep2 = nullptr;
    QCheckBox* chkVLs = nullptr;
    QCheckBox* chkBHLs = nullptr;
    QCheckBox* chkFNs = nullptr;
    QCheckBox* chkVNs = nullptr;
    QCheckBox* chkSNs = nullptr;
    QLabel* lblVLs = nullptr;
    QLabel* lblBHLs = nullptr;
    QLabel* lblFNs = nullptr;
    QLabel* lblVNs = nullptr;
    QLabel* lblSNs = nullptr;
    QLabel* lblVLsHelp = nullptr;
    QLabel* lblBHLsHelp = nullptr;
    QLabel* lblFNsHelp = nullptr;
    QLabel* lblVNsHelp = nullptr;
    QLabel* lblSNsHelp = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* cmdMigrate = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    TfrmMigrateV2Notes();
    struct TKindRow {
        QCheckBox* Check;
        QLabel* Count;
        QLabel* Help;
        QString Format;  // the count label's design caption
    };
    void SetKind(TKindRow& row, int count);
    void Progress(const char* key);
    void MigrateVerseLists();
    void MigrateHighlights();
    enum TNoteKind { Footnotes, VerseNotes, SubjectNotes };
    void MigrateNotes(TNoteKind kind);
    bool Wanted(const TKindRow& row) const;
    TKindRow m_vls, m_bhls, m_fns, m_vns, m_sns;
};
