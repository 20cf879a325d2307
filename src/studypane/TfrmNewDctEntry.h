#pragma once
// "Add new entry": asks the subject of a new topic of a dictionary or book and where to put
// it, before or after the current topic or as its child. Made once and kept: the caller
// enables the position options and the current-topic labels, sets the current topic's
// subject in CurrentTopicLabel(), shows it modally and, after OK, reads Subject() and the
// chosen option. OK stays off while the subject is blank. The dialog writes nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmNewDctEntry : public QDialog {
    Q_OBJECT
public:
    static TfrmNewDctEntry* EnsureCreated();
    static void FreeInstance();

    int ShowModal() { return exec(); }

    QString Subject() const;
    bool Before() const;
    bool AsChild() const;
    void txtSubjectChange();

    QLineEdit* SubjectEdit() const { return txtSubject; }
    QRadioButton* BeforeOption() const { return optBefore; }
    QRadioButton* AfterOption() const { return optAfter; }
    QRadioButton* ChildOption() const { return optChild; }
    QLabel* CurrentTopicCaption() const { return lblCurTopic; }
    QLabel* CurrentTopicLabel() const { return lblCurTopicDescr; }
    QPushButton* OkButton() const { return cmdOK; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmNewDctEntry();

    QLabel* lblTop = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtSubject = nullptr;
    QLabel* lblCurTopic = nullptr;
    QLabel* lblCurTopicDescr = nullptr;
    QRadioButton* optBefore = nullptr;
    QRadioButton* optAfter = nullptr;
    QRadioButton* optChild = nullptr;
    QLabel* lblEmptyOrCopy = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
