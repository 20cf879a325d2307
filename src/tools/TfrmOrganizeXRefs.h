#pragma once
// "Organize cross references": the user's cross-reference sets and the sets that Bibles
// carry in their side indexes, in one list under two headers. User sets are created,
// renamed, copied into, cleared, deleted and explored here; a Bible's set can only be
// explored. Made once and kept for the run; the caller sets the Bible and pane section
// before each showing and reads Changed afterwards.
#include <QDialog>
#include <functional>
#include "TVolume.h"
#include "zvXrefLists.h"

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class TBXrefs;
class TfrmNewXRefSet;

class TfrmOrganizeXRefs : public QDialog {
    Q_OBJECT
public:
    static TfrmOrganizeXRefs* EnsureCreated();
    static void FreeInstance();

    // The Bible of the active Bible pane and that pane's settings section.
    TVolume* Volume = nullptr;
    QString ViewSection;
    // Every Bible of the program (the rows of "Bible modules sets" are those with
    // cross references).
    TVolumes Bibles;
    // Sets were deleted, cleared, copied into or changed in the explorer.
    bool Changed = false;
    // A set was added to the pane's overlay list (the pane shows it after a render).
    bool SetsAdded = false;
    int UserSetsHeaderIndex = -1;
    int BibleSetsHeaderIndex = -1;

    // Shows the dialog modally; afterwards at least one user set exists.
    void Execute();
    // What each showing starts with: Changed cleared, the list filled.
    void PrepareShow();
    // Fills the list anew (keeps Changed).
    void FillList();
    void UpdateButtons();

    // The commands, as the buttons run them.
    void cmdNewClick();
    void cmdDeleteClick();
    void cmdClearClick();
    void cmdRenameClick();
    // Accepting a new name in the rename pop-up: false keeps the pop-up open.
    bool AcceptRename(const QString& text);
    void PrepareCopyMenu();
    void CopyFrom(TBXrefs* source, const QString& sourceName);
    void cmdStatisticsClick();
    void cmdManageFilesClick();

    // Hooks for what runs in its own modal window (tests answer them). NewSetDialog runs
    // the new-set dialog and returns its result; Explore shows the explorer and tells
    // whether it changed the set.
    std::function<int(TfrmNewXRefSet& dialog)> RunNewSetDialog;
    std::function<bool(TBXrefs* set, bool readOnly)> Explore;

    QListView* lst = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdStatistics = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdManageFiles = nullptr;
    QPushButton* cmdOK = nullptr;
    QMenu* popupCopy = nullptr;
    QWidget* popupRename = nullptr;
    QLineEdit* editRename = nullptr;
    TXrefRowsModel* Rows() const { return m_rows; }
    // The selected row (null without one).
    const TXrefRow* Selected() const;
    // Selects the row of the set.
    void SelectSet(const TBXrefs* set);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmOrganizeXRefs();
    TBXrefs* SelectedWritableSet() const;
    void FillRows(bool openDefault);
    TXrefRowsModel* m_rows = nullptr;
};
