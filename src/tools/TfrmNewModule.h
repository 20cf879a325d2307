#pragma once
// "Create new module": the kind (commentary, dictionary, generic book, map), the
// abbreviation, title and description of a new user module, and the file it goes into,
// derived from the title until the user picks one. The dialog only chooses and checks;
// the main window creates the file after OK. Made once and kept for the run.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmNewModule : public QDialog {
    Q_OBJECT
public:
    enum TKind { Commentary = 0, Dictionary = 1, GenericBook = 2, Map = 3 };

    static TfrmNewModule* EnsureCreated();
    static void FreeInstance();

    // Empties the texts and the path (the kind stays) and shows the dialog modally.
    int Execute();
    void PrepareShow();

    TKind Kind() const;
    QString Path() const;
    QString Title() const;
    QString Description() const;
    QString Abbrev() const;
    bool PathChosenByUser = false;

    // "Path:": back to the path made from the title.
    void lblPathClick();
    // "...": the module-file chooser.
    void cmdBrowseClick();
    // OK: refused while a file of the path exists.
    void cmdOKClick();
    void UpdateOK();

    QRadioButton* optCmt = nullptr;
    QRadioButton* optDct = nullptr;
    QRadioButton* optBk = nullptr;
    QRadioButton* optMap = nullptr;
    QLineEdit* txtAbbrev = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtDescr = nullptr;
    QLabel* lblAbbrev = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescr = nullptr;
    QLabel* lblPath = nullptr;
    QLabel* lblPathShow = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblPathTip = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    TfrmNewModule();
    void TitleChanged();
    void KindChanged();
    void ApplyLabelHints();
};
