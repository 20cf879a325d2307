/*
 * Runs the modal dialog that manages cross-reference sets, on one shared instance. FillRows turns
 * the user's sets and the Bibles into model rows, and the commands find their target through the
 * current row of the list. Commands that alter a set work only on what SelectedWritableSet
 * returns; deleting, clearing and copying ask first and set Changed on success. Volume,
 * ViewSection and Bibles have to be set before Execute, since the list and the commands read them.
 * Exceptions from the altering commands are caught and shown in a message box.
 */
#include "TfrmOrganizeXRefs.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include "TBXrefs.h"
#include "TLangManager.h"
#include "TUserDataManager.h"
#include "TfrmManageXrefsFiles.h"
#include "TfrmNewXRefSet.h"
#include "TfrmViewXRefs.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

namespace {

TfrmOrganizeXRefs* g_instance = nullptr;

// Scope guard for the wait cursor. Qt keeps override cursors on a stack, so each set needs one
// restore. The destructor gives it even when an exception leaves the block, so a message box in
// the catch part shows with the normal cursor.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TfrmOrganizeXRefs* TfrmOrganizeXRefs::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmOrganizeXRefs; });
}

void TfrmOrganizeXRefs::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmOrganizeXRefs::TfrmOrganizeXRefs()
{
    setObjectName(QStringLiteral("frmOrganizeXRefs"));
    setWindowTitle(QStringLiteral("Organize cross references"));
    lst = new QListView(this);
    lst->setObjectName(QStringLiteral("lst"));
    m_rows = new TXrefRowsModel(lst);
    lst->setModel(m_rows);
    lst->setItemDelegate(new TXrefRowsDelegate(lst));
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst->setUniformItemSizes(false);
    cmdNew = FormUtils::MakeButton(this, "cmdNew", QStringLiteral("New..."));
    cmdDelete = FormUtils::MakeButton(this, "cmdDelete", QStringLiteral("Delete..."));
    cmdRename = FormUtils::MakeButton(this, "cmdRename", QStringLiteral("Rename..."));
    cmdStatistics = FormUtils::MakeButton(this, "cmdStatistics", QStringLiteral("Explore..."));
    cmdCopy = FormUtils::MakeButton(this, "cmdCopy", QStringLiteral("Copy from"));
    cmdClear = FormUtils::MakeButton(this, "cmdClear", QStringLiteral("Clear..."));
    cmdManageFiles = FormUtils::MakeButton(this, "cmdManageFiles", QStringLiteral("Manage files..."));
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("Close"));

    popupCopy = new QMenu(this);
    popupCopy->setObjectName(QStringLiteral("popupCopy"));
    QAction* copyLabel = popupCopy->addAction(QStringLiteral("Copy from the following set:"));
    copyLabel->setObjectName(QStringLiteral("lblCopyFrom"));
    copyLabel->setEnabled(false);
    cmdCopy->setMenu(popupCopy);
    connect(popupCopy, &QMenu::aboutToShow, this, [this] { PrepareCopyMenu(); });

    // The rename pop-up: a small window under the button with the new name's edit.
    popupRename = new QWidget(this, Qt::Popup);
    popupRename->setObjectName(QStringLiteral("popupRename"));
    auto* renameLayout = new QVBoxLayout(popupRename);
    renameLayout->addWidget(FormUtils::MakeLabel(popupRename, "lblRenameHelp",
                                                 QStringLiteral("Insert the new name in the text box and press enter")));
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(FormUtils::MakeLabel(popupRename, "lblRename", QStringLiteral("New name:")));
    editRename = new QLineEdit(popupRename);
    editRename->setObjectName(QStringLiteral("editRename"));
    editRow->addWidget(editRename, 1);
    renameLayout->addLayout(editRow);
    renameLayout->addWidget(FormUtils::MakeLabel(popupRename, "lblRenameCancel",
                                                 QStringLiteral("(press 'Escape' to cancel rename operation)")));
    editRename->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdNew, cmdDelete, cmdRename, cmdStatistics, cmdCopy, cmdClear, cmdManageFiles})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lst, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(lst->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });
    connect(lst, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const TXrefRow* row = m_rows->Row(index.row());
        if (row && row->Kind == TXrefRow::UserSet)
            AppMessageBox(row->Set->FileName(), MB_OK | MB_ICONINFORMATION, this);
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNewClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClearClick(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRenameClick(); });
    connect(cmdStatistics, &QPushButton::clicked, this, [this] { cmdStatisticsClick(); });
    connect(cmdManageFiles, &QPushButton::clicked, this, [this] { cmdManageFilesClick(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    RunNewSetDialog = [](TfrmNewXRefSet& dialog) { return dialog.exec(); };
    // Captures this, so Volume and ViewSection are read at the time of the call and not when the
    // dialog is made.
    Explore = [this](TBXrefs* set, bool readOnly) {
        TfrmViewXRefs viewer(this);
        viewer.Volume = Volume;
        viewer.IniSection = ViewSection;
        viewer.LoadSet(set);
        viewer.SetReadOnly(readOnly);
        viewer.exec();
        return viewer.Modified;
    };
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmOrganizeXRefs::PrepareShow()
{
    Changed = false;
    SetsAdded = false;
    FillList();
}

void TfrmOrganizeXRefs::Execute()
{
    PrepareShow();
    exec();
}

// Accepting and rejecting both end here, so the check for a remaining user set runs whichever way
// the dialog closes. If the default set cannot be opened, a message is shown and the dialog closes
// all the same.
void TfrmOrganizeXRefs::done(int result)
{
    popupRename->hide();
    // There is always a set to add cross references to.
    if (UserDataManager() && UserDataManager()->XrefSetCount() == 0) {
        try {
            UserDataManager()->OpenMyXrefs();
        } catch (const std::exception& e) {
            AppMessageBox(Translate("rc_xref_create_err") + u'\r' + ErrorText(e), MB_OK | MB_ICONERROR, this);
        }
    }
    QDialog::done(result);
}

void TfrmOrganizeXRefs::FillList()
{
    FillRows(true);
}

// Rebuilds the rows from scratch and notes where the headers land. With two user sets the user
// header is row 0 and the Bible header row 3; without user sets the Bible header is row 0. An
// index of -1 means the header is not there. With openDefault, an empty user list first tries to
// open the default set.
void TfrmOrganizeXRefs::FillRows(bool openDefault)
{
    std::vector<TXrefRow> rows;
    UserSetsHeaderIndex = BibleSetsHeaderIndex = -1;
    if (UserDataManager()) {
        if (openDefault && UserDataManager()->XrefSetCount() == 0) {
            try {
                UserDataManager()->OpenMyXrefs();
            } catch (const std::exception& e) {
                AppMessageBox(Translate("rc_xref_create_err") + u'\r' + ErrorText(e), MB_OK | MB_ICONERROR, this);
            }
        }
        // The count is read again because OpenMyXrefs may have failed; the user section is then
        // left out.
        if (UserDataManager()->XrefSetCount() > 0) {
            UserSetsHeaderIndex = int(rows.size());
            rows.push_back({TXrefRow::Header, Translate("rc_xrefs_list_usersets")});
            for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i) {
                TBXrefs* set = UserDataManager()->GetXrefSet(i);
                rows.push_back({TXrefRow::UserSet, set->Description(), set, nullptr});
            }
        }
    }
    if (!Bibles.empty()) {
        BibleSetsHeaderIndex = int(rows.size());
        rows.push_back({TXrefRow::Header, Translate("rc_xrefs_list_bmodssets")});
        for (TVolume* bible : Bibles)
            if (bible && bible->HasXrefs())
                rows.push_back({TXrefRow::Bible, bible->ShortTitle, nullptr, bible});
    }
    m_rows->SetRows(std::move(rows));
    // The rows are new, so an old selection would no longer stand for the same set. A caller that
    // wants a set selected calls SelectSet after filling.
    lst->setCurrentIndex({});
    lst->clearSelection();
    UpdateButtons();
}

const TXrefRow* TfrmOrganizeXRefs::Selected() const
{
    const QModelIndex current = lst->currentIndex();
    return current.isValid() ? m_rows->Row(current.row()) : nullptr;
}

void TfrmOrganizeXRefs::SelectSet(const TBXrefs* set)
{
    for (int i = 0; i < m_rows->Count(); ++i)
        if (m_rows->Row(i)->Set == set)
            lst->setCurrentIndex(m_rows->index(i));
}

// Gate for the altering commands: no selection, headers, Bible rows and read-only user sets all
// give null. The kind is tested before IsReadOnly because a Bible row carries a null Set.
TBXrefs* TfrmOrganizeXRefs::SelectedWritableSet() const
{
    const TXrefRow* row = Selected();
    return row && row->Kind == TXrefRow::UserSet && !row->Set->IsReadOnly() ? row->Set : nullptr;
}

void TfrmOrganizeXRefs::UpdateButtons()
{
    const bool writable = SelectedWritableSet() != nullptr;
    cmdDelete->setEnabled(writable);
    cmdClear->setEnabled(writable);
    cmdRename->setEnabled(writable);
    bool bibleRow = false;
    for (int i = 0; i < m_rows->Count(); ++i)
        bibleRow = bibleRow || m_rows->Row(i)->Kind == TXrefRow::Bible;
    const int userSets = UserDataManager() ? UserDataManager()->XrefSetCount() : 0;
    // The target itself counts among the user sets, so a single one has nothing to copy from: a
    // second user set or a Bible row is needed.
    cmdCopy->setEnabled(writable && (bibleRow || userSets > 1));
    const TXrefRow* row = Selected();
    cmdStatistics->setEnabled(row && row->HasObject());
}

void TfrmOrganizeXRefs::cmdNewClick()
{
    if (!UserDataManager())
        return;
    TfrmNewXRefSet dialog(Bibles, this);
    if (RunNewSetDialog(dialog) != QDialog::Accepted)
        return;
    try {
        // The set is added before the copy starts, so a failing MergeFrom can leave it behind.
        // That is why the catch part refills the list too.
        TBXrefs* set = UserDataManager()->AddXrefSet(dialog.GetSetName(), dialog.GetFileName());
        if (TBXrefs* source = dialog.GetCopySource()) {
            TWaitCursor wait;
            set->MergeFrom(*source);
        }
        FillList();
        // The active Bible pane reads its own overlay list: the new set goes there.
        UserDataManager()->AddToOverlayList(set, ViewSection.isEmpty() ? QStringLiteral("tlbx.bibleview.template")
                                                                     : ViewSection);
        SetsAdded = true;
        // Comes after FillList, since the new set has no row before it and filling clears the
        // selection.
        SelectSet(set);
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xref_create_err") + u'\r' + ErrorText(e), MB_OK | MB_ICONERROR, this);
        FillList();
    }
}

void TfrmOrganizeXRefs::cmdDeleteClick()
{
    TBXrefs* set = SelectedWritableSet();
    if (!set || !UserDataManager())
        return;
    // Cancel is the default button, so a hasty Enter does not delete.
    if (AppMessageBox(TranslateFormat("rc_xref_confirm_delete", {set->Description()}),
                      MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDOK)
        return;
    try {
        // Read before the deletion, as the row is removed by its number afterwards. Until Remove
        // runs, the row still holds the pointer to the deleted set, so nothing in between may use
        // it.
        const int row = lst->currentIndex().row();
        UserDataManager()->DeleteXrefSet(set);
        m_rows->Remove(row);
        Changed = true;
        // The header stays only while it heads a set; the default set comes back when the
        // dialog closes, not at once.
        if (UserDataManager()->XrefSetCount() == 0)
            FillRows(false);
        // After a plain removal the view can move the current index to a neighbouring row, and a
        // second press of Delete would then aim at a set nobody picked. FillRows has done the same
        // if it ran.
        lst->setCurrentIndex({});
        UpdateButtons();
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xrefs_op_failed") + ErrorText(e), MB_OK | MB_ICONERROR, this);
        FillList();
    }
}

void TfrmOrganizeXRefs::cmdClearClick()
{
    TBXrefs* set = SelectedWritableSet();
    if (!set)
        return;
    if (AppMessageBox(TranslateFormat("rc_xref_confirm_clear", {set->Description()}),
                      MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDOK)
        return;
    try {
        TWaitCursor wait;
        set->DeleteAll();
        Changed = true;
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xrefs_op_failed") + ErrorText(e), MB_OK | MB_ICONERROR, this);
    }
}

// Only prepares and opens the pop-up. The name is stored later by AcceptRename, which eventFilter
// calls on Enter and which looks up the selected set again.
void TfrmOrganizeXRefs::cmdRenameClick()
{
    TBXrefs* set = SelectedWritableSet();
    if (!set)
        return;
    editRename->setText(set->Description());
    editRename->selectAll();
    popupRename->adjustSize();
    popupRename->move(cmdRename->mapToGlobal(QPoint(1, cmdRename->height() + 1)));
    popupRename->show();
    editRename->setFocus();
}

// Returns true when the pop-up can close: after a rename, without a writable set, and also after a
// failed rename whose error has been shown. An empty name or one of blanks alone gives false,
// while " Notes " is stored with its blanks.
bool TfrmOrganizeXRefs::AcceptRename(const QString& text)
{
    TBXrefs* set = SelectedWritableSet();
    if (!set)
        return true;
    if (text.trimmed().isEmpty())
        return false;
    try {
        // Stored as typed: blanks around the name are the user's choice.
        set->SetDescription(text);
        m_rows->SetText(lst->currentIndex().row(), set->Description());
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xrefs_op_failed") + ErrorText(e), MB_OK | MB_ICONERROR, this);
    }
    return true;
}

// Enter and Escape are taken before the edit sees them, and returning true keeps them from going
// further. Other keys pass through, so typing works as usual.
bool TfrmOrganizeXRefs::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == editRename && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (AcceptRename(editRename->text()))
                popupRename->hide();
            return true;
        }
        if (key == Qt::Key_Escape) {
            popupRename->hide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Runs before each showing, because the target and the sets may have changed since the last one.
// Item 0 is the fixed caption and stays; the loop from 1 also drops the old separator. The entries
// capture set pointers, so they must be rebuilt from the current sets and not reused.
void TfrmOrganizeXRefs::PrepareCopyMenu()
{
    const QList<QAction*> items = popupCopy->actions();
    for (qsizetype i = 1; i < items.size(); ++i) {
        popupCopy->removeAction(items[i]);
        // Removing an action from a menu does not free it. The deletion is put off until control
        // returns to the event loop.
        items[i]->deleteLater();
    }
    TBXrefs* target = SelectedWritableSet();
    if (!target || !UserDataManager())
        return;
    QFont font = popupCopy->font();
    font.setFamily(QStringLiteral("Default"));
    auto add = [this, &font](const QString& caption, TBXrefs* source, const QString& name) {
        QAction* item = popupCopy->addAction(caption + QStringLiteral("..."));
        item->setFont(font);
        connect(item, &QAction::triggered, this, [this, source, name] { CopyFrom(source, name); });
    };
    bool anyUserSet = false;
    for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i) {
        TBXrefs* set = UserDataManager()->GetXrefSet(i);
        // Copying a set into itself is not offered.
        if (set == target)
            continue;
        add(set->Description(), set, set->Description());
        anyUserSet = true;
    }
    if (anyUserSet)
        popupCopy->addSeparator();
    for (TVolume* bible : Bibles)
        if (bible && bible->HasXrefs())
            add(bible->ShortTitle, bible->GetXrefsTable(), bible->ShortTitle);
}

void TfrmOrganizeXRefs::CopyFrom(TBXrefs* source, const QString& sourceName)
{
    TBXrefs* target = SelectedWritableSet();
    // The target is looked up anew, and copying a set into itself is refused here as well, since
    // this method can be called without the menu.
    if (!target || !source || source == target)
        return;
    if (AppMessageBox(TranslateFormat("rc_xref_confirm_copy", {sourceName, target->Description()}),
                      MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    try {
        TWaitCursor wait;
        target->MergeFrom(*source);
        Changed = true;
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xrefs_op_failed") + ErrorText(e), MB_OK | MB_ICONERROR, this);
    }
}

void TfrmOrganizeXRefs::cmdStatisticsClick()
{
    const TXrefRow* row = Selected();
    if (!row || !row->HasObject())
        return;
    // A user row carries its set directly; a Bible row carries the Bible, whose table is fetched
    // here and may be null.
    TBXrefs* set = row->Set ? row->Set : row->Volume->GetXrefsTable();
    if (!set)
        return;
    const bool readOnly = row->Kind == TXrefRow::Bible || set->IsReadOnly();
    if (Explore(set, readOnly))
        Changed = true;
}

void TfrmOrganizeXRefs::cmdManageFilesClick()
{
    TfrmManageXrefsFiles::EnsureCreated()->Execute();
    // The sets may be different after the file manager, so the rows are rebuilt. This drops the
    // selection and, with no user set left, opens the default one.
    FillList();
}
