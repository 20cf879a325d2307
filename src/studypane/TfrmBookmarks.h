#pragma once
// "Bookmarks": lists the bookmarks of a study editor and lets the user insert, update,
// delete and go to them. Made once and kept: the caller prepares it for an editor, shows
// it modally and carries out the result (EditBookmarks); the dialog itself changes the
// document only for "Delete all...".
//   Accepted  insert a bookmark with Name() and Subject() at the caret
//   Yes       update the current bookmark (the one last gone to) with them
//   Abort     delete the current bookmark
//   Rejected  nothing (also after "Delete all...", which has acted already)
#include <QDialog>
#include "zvBookmarks.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class RvEditor;

class TfrmBookmarks : public QDialog {
    Q_OBJECT
public:
    enum TResult { brInsert = QDialog::Accepted, brUpdate = 6, brDelete = 3 };

    static TfrmBookmarks* EnsureCreated();
    static void FreeInstance();
    int ShowModal() { return exec(); }

    void Prepare(RvEditor* editor, bool readOnly);
    void FillList();

    QString Name() const;
    QString Subject() const;
    // The bookmark last gone to (its name and place in the list), -1 when none.
    int CurrentIndex() const { return m_current; }
    QString CurrentName() const { return m_currentName; }

    // Makes the bookmark at that place of the list (ListBookmarks order) the current one:
    // its name and subject fill the first page, Update and Delete act on it.
    void SetCurrent(int index);

    void cmdInsertClick();
    void cmdUpdateClick();
    void cmdGotoClick();
    void cmdDeleteListClick();
    void cmdDeleteAllListClick();

    QTabWidget* pages = nullptr;
    QWidget* tabEdit = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblSubj = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QLabel* lblTip1 = nullptr;
    QLabel* lblTip2 = nullptr;
    QWidget* tabList = nullptr;
    QTreeView* lst = nullptr;
    QPushButton* cmdGoto = nullptr;
    QPushButton* cmdDeleteList = nullptr;
    QPushButton* cmdDeleteAllList = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmBookmarks();
    // A valid name, else the warning and the focus back on the name.
    bool CheckName();
    bool GotoSelected();

    RvEditor* m_editor = nullptr;
    bool m_readOnly = false;
    TBookmarkListModel* m_model = nullptr;
    QStringList m_names;
    int m_current = -1;
    QString m_currentName;
};

// Runs the bookmarks dialog for the editor and carries out its answer, each change one
// undo step of the editor. The bookmark the caret stands on is the current one. A new
// bookmark goes to the start of the selection; one whose name is taken already is added
// only when the user says so. In a read-only editor only going to a bookmark is offered.
void EditBookmarks(RvEditor& editor, bool readOnly, QWidget* parent);
