/*
 * Edits the bookmarks of an editor's document through one reused modal dialog. EditBookmarks
 * drives it: Prepare loads the list, SetCurrent preselects the bookmark at the caret, and the
 * dialog closes with a result that tells EditBookmarks to insert, update or delete. The dialog
 * itself changes the document only when deleting all bookmarks. A bookmark's part and item are
 * places that can go stale when the editor reads its edits back, so before an update or deletion
 * the list is fetched anew and the current bookmark is found again by index and name.
 */
#include "TfrmBookmarks.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeView>
#include <QVBoxLayout>
#include "RvEditor.h"
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvTopicDialogs.h"

namespace {

TfrmBookmarks* g_instance = nullptr;

QLineEdit* MakeEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The bookmark of the list that has the name, the n-th of that name first (names may
// repeat in documents made elsewhere).
const Bookmarks::TBookmark* FindBookmark(const std::vector<Bookmarks::TBookmark>& list, int index,
                                         const QString& name)
{
    // The index decides between bookmarks of one name, but counts only if the name there still
    // matches; otherwise the first bookmark of that name is taken, or null returned if there is
    // none. With names a, b, a, index 2 and name a give the third, index 1 and name a the first.
    // The result points into list, which has to outlive it.
    if (index >= 0 && index < int(list.size()) && list[size_t(index)].Name == name)
        return &list[size_t(index)];
    for (const Bookmarks::TBookmark& b : list)
        if (b.Name == name)
            return &b;
    return nullptr;
}

} // namespace

TfrmBookmarks* TfrmBookmarks::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmBookmarks; });
}

void TfrmBookmarks::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmBookmarks::TfrmBookmarks()
{
    setObjectName(QStringLiteral("frmBookmarks"));
    setWindowTitle(QStringLiteral("Bookmarks"));
    setModal(true);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    tabEdit = new QWidget;
    tabEdit->setObjectName(QStringLiteral("tabEdit"));
    lblName = FormUtils::MakeLabel(tabEdit, "lblName", QStringLiteral("Name:"));
    txtName = MakeEdit(tabEdit, "txtName");
    lblSubj = FormUtils::MakeLabel(tabEdit, "lblSubj", QStringLiteral("Subject:"));
    txtSubject = MakeEdit(tabEdit, "txtSubject");
    cmdInsert = FormUtils::MakeButton(tabEdit, "cmdInsert", QStringLiteral("Insert"));
    cmdUpdate = FormUtils::MakeButton(tabEdit, "cmdUpdate", QStringLiteral("Update"));
    cmdDelete = FormUtils::MakeButton(tabEdit, "cmdDelete", QStringLiteral("Delete"));
    lblTip1 = FormUtils::MakeLabel(tabEdit, "lblTip1", QStringLiteral("The name of the bookmark is used in links."), true);
    lblTip2 = FormUtils::MakeLabel(tabEdit, "lblTip2", QStringLiteral("The subject is optional"), true);
    auto* edit = new QVBoxLayout(tabEdit);
    edit->addWidget(lblName);
    edit->addWidget(txtName);
    edit->addWidget(lblSubj);
    edit->addWidget(txtSubject);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(cmdInsert);
    editButtons->addWidget(cmdUpdate);
    editButtons->addWidget(cmdDelete);
    editButtons->addStretch();
    edit->addLayout(editButtons);
    edit->addWidget(lblTip1);
    edit->addWidget(lblTip2);
    edit->addStretch();
    pages->addTab(tabEdit, QStringLiteral("Current bookmark"));

    tabList = new QWidget;
    tabList->setObjectName(QStringLiteral("tabList"));
    lst = new QTreeView(tabList);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setRootIsDecorated(false);
    lst->setItemsExpandable(false);
    lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new TBookmarkListModel(this);
    lst->setModel(m_model);
    cmdGoto = FormUtils::MakeButton(tabList, "cmdGoto", QStringLiteral("Goto..."));
    cmdDeleteList = FormUtils::MakeButton(tabList, "cmdDeleteList", QStringLiteral("Delete"));
    cmdDeleteAllList = FormUtils::MakeButton(tabList, "cmdDeleteAllList", QStringLiteral("Delete all..."));
    auto* list = new QVBoxLayout(tabList);
    list->addWidget(lst, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdGoto);
    listButtons->addWidget(cmdDeleteList);
    listButtons->addWidget(cmdDeleteAllList);
    listButtons->addStretch();
    list->addLayout(listButtons);
    pages->addTab(tabList, QStringLiteral("All bookmarks"));

    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    resize(460, 340);

    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsertClick(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdateClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { done(brDelete); });
    connect(cmdGoto, &QPushButton::clicked, this, [this] { cmdGotoClick(); });
    connect(lst, &QTreeView::doubleClicked, this, [this] { cmdGotoClick(); });
    connect(cmdDeleteList, &QPushButton::clicked, this, [this] { cmdDeleteListClick(); });
    connect(cmdDeleteAllList, &QPushButton::clicked, this, [this] { cmdDeleteAllListClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
}

// Wipes what the last use left in the shared dialog, then loads the new editor's bookmarks. The
// editor is only referenced and has to stay alive while the dialog works on it. FillList reads
// m_editor, so it has to come after the assignment.
void TfrmBookmarks::Prepare(RvEditor* editor, bool readOnly)
{
    txtName->clear();
    txtSubject->clear();
    m_names.clear();
    m_model->SetBookmarks({});
    m_current = -1;
    m_currentName.clear();
    m_editor = editor;
    m_readOnly = readOnly;
    FillList();
    pages->setTabVisible(pages->indexOf(tabEdit), !readOnly);
    pages->setCurrentWidget(readOnly ? tabList : tabEdit);
    cmdInsert->setEnabled(true);
    // Update and Delete need a current bookmark; SetCurrent or GotoSelected turns them on.
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdDeleteList->setEnabled(!readOnly);
    cmdDeleteAllList->setEnabled(!readOnly);
}

void TfrmBookmarks::FillList()
{
    m_names.clear();
    if (!m_editor) {
        m_model->SetBookmarks({});
        return;
    }
    std::vector<Bookmarks::TBookmark> list = Bookmarks::ListBookmarks(m_editor->Document().Main());
    // The names are copied before the list is moved into the model, as its contents cannot be
    // relied on here afterwards.
    for (const Bookmarks::TBookmark& b : list)
        m_names << b.Name;
    m_model->SetBookmarks(std::move(list));
    lst->header()->resizeSections(QHeaderView::ResizeToContents);
    if (m_model->rowCount() > 0)
        lst->setCurrentIndex(m_model->index(0, 0));
}

QString TfrmBookmarks::Name() const
{
    return txtName->text();
}

QString TfrmBookmarks::Subject() const
{
    return txtSubject->text();
}

// Called after Prepare, as the index refers to the model's rows; an index outside them changes
// nothing.
void TfrmBookmarks::SetCurrent(int index)
{
    const std::vector<Bookmarks::TBookmark>& items = m_model->Items();
    if (index < 0 || index >= int(items.size()))
        return;
    const Bookmarks::TBookmark& b = items[size_t(index)];
    m_current = index;
    // The loaded name is kept apart from the edit field: the user may change the field, while
    // cmdUpdateClick and EditBookmarks still need the old name.
    m_currentName = b.Name;
    txtName->setText(b.Name);
    txtSubject->setText(b.Subject);
    cmdUpdate->setEnabled(!m_readOnly);
    cmdDelete->setEnabled(!m_readOnly);
    lst->setCurrentIndex(m_model->index(index, 0));
}

bool TfrmBookmarks::CheckName()
{
    if (Bookmarks::IsValidBookmarkName(txtName->text()))
        return true;
    AppMessageBox(Translate("rc_bkms_warn"), MB_OK | MB_ICONWARNING, this);
    txtName->setFocus();
    return false;
}

// A name already in use is not refused here; EditBookmarks asks about it after the dialog has
// closed.
void TfrmBookmarks::cmdInsertClick()
{
    if (CheckName())
        done(brInsert);
}

void TfrmBookmarks::cmdUpdateClick()
{
    if (!CheckName())
        return;
    // Two bookmarks of one name would leave links to it pointing at either.
    const QString name = txtName->text();
    // Keeping the current name is allowed, so that the subject alone can be changed. If the
    // current bookmark is a and another is b, then a and a new c pass and b is refused.
    if (name != m_currentName && m_names.contains(name)) {
        AppMessageBox(Translate("rc_bkms_name_taken"), MB_OK | MB_ICONWARNING, this);
        txtName->setFocus();
        txtName->selectAll();
        return;
    }
    done(brUpdate);
}

// Makes the selected row the current bookmark, fills the edit fields from it and selects its item
// in the editor. Returns false when no row is selected, there is no editor or the place cannot be
// shown.
bool TfrmBookmarks::GotoSelected()
{
    const int row = lst->currentIndex().isValid() ? lst->currentIndex().row() : -1;
    if (!m_editor || row < 0 || row >= int(m_model->Items().size()))
        return false;
    try {
        const Bookmarks::TBookmark& b = m_model->Items()[size_t(row)];
        m_editor->ScrollToItem(b.Part, b.Item);
        m_current = row;
        m_currentName = b.Name;
        txtName->setText(b.Name);
        txtSubject->setText(b.Subject);
        cmdInsert->setEnabled(false);
        cmdUpdate->setEnabled(true);
        cmdDelete->setEnabled(true);
        // A closing checkpoint lies past the last item of its part, so there is nothing to select
        // for it. A text item is selected over its whole length, any other item as one position.
        if (b.Item < b.Part->ItemCount()) {
            const RvItem& item = b.Part->Item(b.Item);
            const int length = item.IsText() ? int(item.text.size()) : 1;
            m_editor->SetSelection(RvHit{b.Part, b.Item, 0}, RvHit{b.Part, b.Item, length});
        }
        m_editor->viewport()->update();
        return true;
    } catch (const std::exception&) {
        return false;  // a bookmark that cannot be shown is simply not gone to
    }
}

void TfrmBookmarks::cmdGotoClick()
{
    GotoSelected();
}

void TfrmBookmarks::cmdDeleteListClick()
{
    if (m_readOnly)
        return;
    // GotoSelected makes the row current, and that is where EditBookmarks looks for the bookmark
    // to remove. Closing with brDelete after it failed could remove a different, earlier current
    // one.
    if (GotoSelected())
        done(brDelete);
}

// Does the removal itself, unlike the other commands, and puts it in one undo group so that it can
// be undone as a single step.
void TfrmBookmarks::cmdDeleteAllListClick()
{
    if (m_readOnly || !m_editor)
        return;
    RvEditor& editor = *m_editor;
    const int caret = editor.textCursor().position();
    // The places are read once the group has begun: the editor reads its document back
    // when a group starts (table cells become new parts then) and not again inside it, so
    // they stay good while every checkpoint goes. A part's closing checkpoint has no item
    // to edit and stays.
    editor.BeginUndoGroup(QStringLiteral("Delete all bookmarks"));
    const std::vector<Bookmarks::TBookmark> list = Bookmarks::ListBookmarks(editor.Document().Main());
    for (const Bookmarks::TBookmark& b : list)
        if (b.Item < b.Part->ItemCount())
            editor.RemoveCheckpoint(b.Part, b.Item);
    editor.EndUndoGroup();
    QTextCursor c(editor.document());
    // The document may have become shorter, so the old position is limited to the last valid one.
    // characterCount() includes the final paragraph separator: with a count of 100, the last
    // position is 99.
    c.setPosition(std::min(caret, editor.document()->characterCount() - 1));
    editor.setTextCursor(c);
    // Closing as cancelled keeps EditBookmarks from making a further change.
    reject();
}

void TfrmBookmarks::showEvent(QShowEvent* e)
{
    TopicDialogs::CentreOnMainForm(this);
    QDialog::showEvent(e);
    if (m_readOnly) {
        lst->setFocus();
        return;
    }
    txtName->setFocus();
    // A name is proposed just for an empty field, so the one that SetCurrent loaded stays. The
    // proposal is built from the configured pattern and the names in use, and is selected so that
    // typing replaces it.
    if (txtName->text().isEmpty()) {
        const QString pattern = ReadConfigString(QStringLiteral("auto.bookmark.pattern"), QString(), QStringLiteral("bkm%d"));
        txtName->setText(Bookmarks::ProposeName(pattern, m_names));
        txtName->selectAll();
    }
    raise();
}

// The dialog returns the user's choice, and insert, update and single deletion are carried out
// here after it has closed. In read-only mode nothing follows the dialog.
void EditBookmarks(RvEditor& editor, bool readOnly, QWidget* parent)
{
    // The dialog is the program's one instance, owned by no window; questions belong to
    // the caller's window.
    TfrmBookmarks* dialog = TfrmBookmarks::EnsureCreated();
    dialog->Prepare(&editor, readOnly);
    if (!readOnly) {
        const RvHit caret = editor.Caret();
        // Listed in the same order as the rows Prepare has just loaded, so i fits SetCurrent. If
        // several bookmarks share the caret's item, the last one wins.
        const std::vector<Bookmarks::TBookmark> list = Bookmarks::ListBookmarks(editor.Document().Main());
        for (size_t i = 0; i < list.size(); ++i)
            if (caret.Valid() && list[i].Part == caret.part && list[i].Item == caret.item)
                dialog->SetCurrent(int(i));
    }
    const int result = dialog->ShowModal();
    if (readOnly)
        return;
    const RvCheckpoint checkpoint{dialog->Name(), Bookmarks::MakeBookmarkTag(dialog->Subject())};
    if (result == TfrmBookmarks::brInsert) {
        bool taken = false;
        for (const Bookmarks::TBookmark& b : Bookmarks::ListBookmarks(editor.Document().Main()))
            taken = taken || b.Name == checkpoint.name;
        // Links to a name that two bookmarks carry reach only one of them.
        if (taken && AppMessageBox(Translate("rc_bookview_bkmexists"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                   parent) != IDYES)
            return;
        QTextCursor start = editor.textCursor();
        // A selection is collapsed to its start before the caret is read, so the bookmark goes to
        // the item where the selected text begins.
        if (start.hasSelection()) {
            start.setPosition(start.selectionStart());
            editor.setTextCursor(start);
        }
        const RvHit at = editor.Caret();
        if (at.Valid())
            editor.SetCheckpoint(at.part, at.item, checkpoint, QStringLiteral("Insert bookmark"));
        return;
    }
    if (result != TfrmBookmarks::brUpdate && result != TfrmBookmarks::brDelete)
        return;
    // The list's places may be stale once the editor has read its edits back: found again.
    const std::vector<Bookmarks::TBookmark> list = Bookmarks::ListBookmarks(editor.Document().Main());
    const Bookmarks::TBookmark* current = FindBookmark(list, dialog->CurrentIndex(), dialog->CurrentName());
    if (!current)
        return;
    // An update writes the new name and subject to the item that already carries the bookmark,
    // wherever the caret is now.
    if (result == TfrmBookmarks::brUpdate)
        editor.SetCheckpoint(current->Part, current->Item, checkpoint, QStringLiteral("Update bookmark"));
    else
        editor.RemoveCheckpoint(current->Part, current->Item, QStringLiteral("Delete bookmark"));
}
