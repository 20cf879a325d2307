#pragma once
// "Add a new grouping node (new folder)": asks the name of a new folder of a module set
// and where it goes relative to the selected node. Made once and kept until the program
// ends; it keeps the last name and position between uses. OK is refused while the name
// is blank.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmNewFolder : public QDialog {
    Q_OBJECT
public:
    enum TPosition { posFirstChild, posSiblingBefore, posLastChild, posSiblingAfter };

    static TfrmNewFolder* EnsureCreated();
    static void FreeInstance();
    int ShowModal() { return exec(); }

    // The options the reference node allows: a module takes no children, and without a
    // reference node no option applies.
    void PrepareFor(bool hasReference, bool referenceIsFolder);
    TPosition Position() const;
    QString FolderName() const;

    // Refuses a blank name with a message and the focus back in the name box.
    bool TntFormCloseQuery();

    QGroupBox* grp = nullptr;
    QLineEdit* edtAdd = nullptr;
    QRadioButton* optFirstChild = nullptr;
    QRadioButton* optSiblingBefore = nullptr;
    QRadioButton* optLastChild = nullptr;
    QRadioButton* optSiblingAfter = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmNewFolder();
};
