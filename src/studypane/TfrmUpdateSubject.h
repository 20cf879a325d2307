#pragma once
// "Update subject": asks a new subject for a topic of a dictionary or book. Made once and
// kept: the caller puts the current subject in SubjectEdit(), shows it modally and, after
// OK, reads Subject(). OK stays off while the subject is blank. The dialog writes nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmUpdateSubject : public QDialog {
    Q_OBJECT
public:
    static TfrmUpdateSubject* EnsureCreated();
    static void FreeInstance();

    int ShowModal() { return exec(); }

    QString Subject() const;
    void txtSubjectChange();

    QLineEdit* SubjectEdit() const { return txtSubject; }
    QPushButton* OkButton() const { return cmdOK; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmUpdateSubject();

    QLabel* lblTop = nullptr;
    QLabel* lblSubj = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
