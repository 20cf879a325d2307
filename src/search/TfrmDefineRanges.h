#pragma once
// "Define custom range": verse ranges typed one line each, shown at once as they are
// understood, optionally saved under a name in "Search.Ranges".
#include <QDialog>
#include "zvConst.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmDefineRanges : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefineRanges(QWidget* parent = nullptr);

    TBCVRs Ranges;  // parsed from the text, in line order
    void SetupRange(const QString& name, const TBCVRs& ranges);
    QString GetSaveName() const;
    // OK: checks the name, asks before overwriting, stores; false keeps the dialog open.
    bool TryAccept();
    void FillDeleteMenu();

    QPlainTextEdit* memoRanges = nullptr;
    QListWidget* lstRanges = nullptr;
    QCheckBox* chkSave = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;

private:
    void memoRangesChange();
    void chkSaveClick();
};
