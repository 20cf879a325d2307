// The saved verse lists of the verse-list view: the chooser, showing a list or the
// contents index, New, Save, Rename, Clear, Duplicate, the question about unsaved
// changes, and following the changes other panes make.
#include "TfmVerseList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include "RvReader.h"
#include "RvVerseListUtil.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "zvClasses.h"
#include "zvConst.h"
#include "zvFolders.h"
#include "zvInputQuery.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeFormat.h"
#include "zvSqlite.h"

namespace {

// Shows the wait cursor for the length of a scope, including early returns and exceptions. Qt
// stacks override cursors, so nested use, as when ShowSavedList calls LoadTitles, is balanced.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Titles may repeat in the file (another program, an old import): a list is deleted by
// its number, never by its title.
void DeleteListById(TVerseLists& lists, int vlid)
{
    // Both tables change in one transaction, so a list is not left half deleted. An exception from
    // either statement skips the Commit.
    TSqlTransaction transaction(lists.Db());
    const QByteArray table = TSQLTable::QuoteName(lists.TableName());
    const QByteArray master = TSQLTable::QuoteName(lists.TableName() + "_master");
    sql_exec_params(lists.Db(), "delete from " + master + " where vlid=?", {vlid});
    sql_exec_params(lists.Db(), "delete from " + table + " where vlid=?", {vlid});
    transaction.Commit();
}

} // namespace

// The enabled state of the Save command is itself the record of unsaved changes; there is no
// separate flag. Enabling or disabling that command elsewhere therefore changes whether the user
// is asked to save.
bool TfmVerseList::Modified() const { return cmdVLSave->isEnabled(); }

void TfmVerseList::SetModified(bool on) { cmdVLSave->setEnabled(on); }

void TfmVerseList::LoadTitles()
{
    if (m_titlesLoaded)
        return;
    TVerseLists* lists = Lists();
    if (!lists)
        return;
    TWaitCursor wait;
    TTntStringListWin9x titles;
    try {
        // The titles go into a local list first, so a failed read leaves the chooser as it was.
        lists->ListTitles(titles);
    } catch (const std::exception&) {
        return;
    }
    // Set after a successful read, so that a failure is tried again at the next call.
    m_titlesLoaded = true;
    // Positions change when the chooser is refilled, so the shown list is remembered by its number
    // and looked up again afterwards. Zero stands for none.
    const int shown = m_shownItem >= 0 ? int(cmbVL->itemData(m_shownItem).toInt()) : 0;
    cmbVL->clear();
    for (int i = 0; i < titles.Count(); ++i)
        AddTitle(titles.Strings(i), int(titles.Data(i)));
    m_shownItem = shown > 0 ? FindListItem(shown) : -1;
    cmbVL->setCurrentIndex(m_shownItem);
}

void TfmVerseList::AddTitle(const QString& title, int vlid)
{
    // Kept sorted by title.
    int at = 0;
    // Titles that differ just in case count as equal here, and the new one goes after them.
    while (at < cmbVL->count() && QString::compare(cmbVL->itemText(at), title, Qt::CaseInsensitive) <= 0)
        ++at;
    cmbVL->insertItem(at, title, vlid);
    // Keeps m_shownItem on the same list: with item 2 shown, an insertion at 1 makes it 3.
    if (m_shownItem >= at)
        ++m_shownItem;
}

// Compares exactly, case included, so "Psalms" and "psalms" are two titles here although AddTitle
// sorts them as equal.
int TfmVerseList::FindTitle(const QString& title) const
{
    for (int i = 0; i < cmbVL->count(); ++i)
        if (cmbVL->itemText(i) == title)
            return i;
    return -1;
}

int TfmVerseList::FindListItem(int vlid) const
{
    for (int i = 0; i < cmbVL->count(); ++i)
        if (cmbVL->itemData(i).toInt() == vlid)
            return i;
    return -1;
}

void TfmVerseList::SetListCommandsEnabled(bool on)
{
    cmdVLRename->setEnabled(on);
    cmdCopy->setEnabled(on);
    cmdVLClear->setEnabled(on);
}

int TfmVerseList::GetListId() const
{
    // With nothing chosen the answer comes from m_listId, where -1 is an unsaved list and -2 the
    // contents index.
    const int i = cmbVL->currentIndex();
    if (i < 0)
        return m_listId;
    bool ok = false;
    const int vlid = cmbVL->itemData(i).toInt(&ok);
    return ok ? vlid : -1;
}

// Drops the entries and what belongs to them, but leaves the chooser, m_shownItem, m_listId and
// the column count to the caller. It does not redraw either.
void TfmVerseList::EmptyList()
{
    m_entries.clear();
    m_keptRows.clear();
    m_listVolumes.clear();
    m_listVolumeNames.clear();
    m_savedWidths.clear();
    m_current = m_hovered = 0;
}

void TfmVerseList::ShowList(int listId)
{
    if (listId == -2) {
        ShowContents();
        return;
    }
    // Other negative numbers mean the unsaved list. Its entries are still in m_entries, so drawing
    // them again is enough, for instance after the contents index was shown.
    if (listId < 0) {
        m_listId = -1;
        m_current = m_hovered = 0;
        SetListCommandsEnabled(true);
        Render();
        return;
    }
    ShowSavedList(listId);
}

void TfmVerseList::ShowSavedList(int vlid)
{
    TWaitCursor wait;
    LoadTitles();
    TVerseLists* lists = Lists();
    const int item = FindListItem(vlid);
    if (!lists)
        return;
    int columns = 1;
    QByteArray widths;
    QString order;
    TVLRecs recs;
    try {
        // Everything is loaded into local variables, and the pane is changed only after this has
        // succeeded.
        lists->LoadList(vlid, columns, widths, order, recs);
    } catch (const std::exception&) {
        // An unknown list (deleted meanwhile) leaves the pane as it is.
        return;
    }
    cmbVL->setCurrentIndex(item);
    m_shownItem = item;
    m_listId = vlid;
    EmptyList();
    // The file may have been written by anything: Bibles, verses and columns are checked.
    for (const QString& name : order.split(u'|', Qt::SkipEmptyParts)) {
        TVolume* v = VolumeManager() ? VolumeManager()->FindByFileName(name) : nullptr;
        // A Bible that isn't found is replaced by m_newEntryVolume, but its name is kept at the
        // same position. The two lists must stay parallel, because StoreList writes the names back
        // and entries refer to Bibles by position.
        m_listVolumes.push_back(v ? v : m_newEntryVolume);
        m_listVolumeNames << name;
    }
    if (m_listVolumes.empty() && m_newEntryVolume) {
        m_listVolumes.push_back(m_newEntryVolume);
        m_listVolumeNames << m_newEntryVolume->Name;
    }
    for (const TVLRec& stored : recs) {
        const int first = BcvToVerseIndex(TBCV(uint32_t(stored.Fvi)));
        // Rows whose first verse has no index, and rows beyond MaxEntries, are set aside instead
        // of dropped. They carry the name of their Bible, so StoreList can put them back even if
        // positions have changed.
        if (first < 1 || int(m_entries.size()) >= MaxEntries) {
            const bool hasVolume = stored.Vol >= 0 && stored.Vol < m_listVolumeNames.size();
            m_keptRows.push_back({stored, hasVolume ? m_listVolumeNames[stored.Vol] : QString(), hasVolume});
            continue;
        }
        TVLRec r = stored;
        const int last = r.Tvi ? BcvToVerseIndex(TBCV(uint32_t(r.Tvi))) : -1;
        // An end that can't be resolved gives -1, and one at or before the start is no range; both
        // turn the entry into a single verse.
        if (last <= first)
            r.Tvi = 0;
        // A Bible number outside the list falls back to the first Bible, so later lookups stay in
        // range.
        if (r.Vol < 0 || size_t(r.Vol) >= m_listVolumes.size())
            r.Vol = 0;
        m_entries.push_back(r);
    }
    // A stored count of 0 becomes 1 and 14 becomes 10, matching the ten column commands, of which
    // exactly one is then checked.
    m_columns = std::clamp(columns, 1, 10);
    for (int n = 0; n < 10; ++n)
        cmdVLCol[n]->setChecked(n + 1 == m_columns);
    m_savedWidths = QString::fromUtf8(widths);
    Render();
    SetListCommandsEnabled(true);
}

// Replaces the page by the index of saved lists. m_entries is not touched, and the commands that
// act on a list are switched off as long as the index is shown.
void TfmVerseList::ShowContents()
{
    TWaitCursor wait;
    LoadTitles();
    m_listId = -2;
    cmbVL->setCurrentIndex(-1);
    m_shownItem = -1;
    SetListCommandsEnabled(false);
    TTntStringListWin9x titles;
    // The chooser is already sorted by title, so the index takes over its order.
    for (int i = 0; i < cmbVL->count(); ++i)
        titles.AddData(cmbVL->itemText(i), cmbVL->itemData(i).toInt());
    // With no saved list the index is an empty page: the unsaved entries must not stay on
    // screen under commands that no longer apply to them.
    if (titles.Count() == 0)
        reader->Document().Clear();
    else
        RvBibleUtil::RenderVerseListIndex(reader->Document(), &titles);
    reader->Format();
}

void TfmVerseList::cmdVLContentsClick() { ShowContents(); }

void TfmVerseList::ChooseList(int index)
{
    // m_choosing turns away calls that arrive while the chooser is being moved or the save
    // question is open.
    if (m_choosing || index < 0 || index >= cmbVL->count())
        return;
    m_choosing = true;
    const int vlid = cmbVL->itemData(index).toInt();
    // The chooser goes back to the shown list before the question, because saving takes title and
    // number from its current item. Without this, the changes would be written over the list just
    // chosen. After a cancel it is already in the right place.
    cmbVL->setCurrentIndex(m_shownItem);
    const bool go = QuerySaveChanges();
    if (go) {
        // Saving may have added a title before the chosen one.
        const int now = FindListItem(vlid);
        cmbVL->setCurrentIndex(now);
        m_shownItem = now;
        ShowList(vlid);
    }
    m_choosing = false;
}

// Asks about unsaved changes and returns true when the caller may replace the list. Answering No
// merely clears the mark; the entries stay until the caller replaces them.
bool TfmVerseList::QuerySaveChanges()
{
    if (!Modified())
        return true;
    const int i = cmbVL->currentIndex();
    const QString text = (i >= 0 ? cmbVL->itemText(i) + QStringLiteral(":\n") : QString())
                         + Translate("rc_msg_vl_save_prompt_body");
    const int answer = AppMessageBox(text, MB_YESNOCANCEL | MB_ICONSTOP, this);
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES) {
        SetModified(false);
        return true;
    }
    cmdVLSaveClick();
    // A cancelled title or a failed save leaves the list unsaved: nothing typed is lost.
    return !Modified();
}

void TfmVerseList::cmdVLNewClick()
{
    // A cancel leaves the pane as it was, which PutBackUnsaved detects from m_listId and
    // m_entries.
    if (!QuerySaveChanges())
        return;
    EmptyList();
    cmbVL->setCurrentIndex(-1);
    m_shownItem = -1;
    Render();
    SetModified(false);
    m_listId = -1;
    SetListCommandsEnabled(true);
    reader->setFocus();
}

// Finds the lowest free number: with 1 and 3 in use it gives 2. The titles should be loaded first,
// since only those in the chooser are compared.
QString TfmVerseList::NextDefaultTitle() const
{
    const QString prefix = Translate("rc_vl_default_prefix");
    int n = 1;
    while (FindTitle(prefix + u' ' + QString::number(n)) >= 0)
        ++n;
    return prefix + u' ' + QString::number(n);
}

void TfmVerseList::cmdVLSaveClick()
{
    if (!Lists())
        return;
    LoadTitles();
    const int item = cmbVL->currentIndex();
    QString title;
    int vlid = -1;
    // A list that isn't in the chooser needs a title; one that is there is saved under its own
    // title and number without a question.
    if (item < 0) {
        title = NextDefaultTitle();
        // Repeats until the title is neither empty nor in use. Cancelling returns with the list
        // still marked as unsaved, which is how QuerySaveChanges learns of it.
        for (;;) {
            if (!FormUtils::InputQuery(Translate("rc_msg_vl_save_title"), Translate("rc_msg_vl_save_body"), title, this))
                return;
            title = title.trimmed();
            if (title.isEmpty())
                continue;
            if (FindTitle(title) < 0)
                break;
            AppMessageBox(FormatText(Translate("rc_msg_vl_save_title_exists"), {title}), MB_OK | MB_ICONINFORMATION,
                          this);
        }
    } else {
        title = cmbVL->itemText(item);
        vlid = cmbVL->itemData(item).toInt();
    }
    QString why;
    if (!StoreList(title, vlid, &why))
        AppMessageBox(why, MB_OK | MB_ICONERROR, this);
}

// Saves without any dialog: a new list takes the next free default title, and the reason for a
// failure goes to why if the caller passed one.
bool TfmVerseList::SaveUnattended(QString* why)
{
    if (!Modified())
        return true;
    if (!Lists()) {
        if (why)
            *why = QStringLiteral("The verse lists file is not open");
        return false;
    }
    LoadTitles();
    const int item = cmbVL->currentIndex();
    if (item < 0)
        return StoreList(NextDefaultTitle(), -1, why);
    return StoreList(cmbVL->itemText(item), cmbVL->itemData(item).toInt(), why);
}

// Writes the list and brings the pane in line with the file. A vlid of -1 adds a new list. Both
// callers check Lists() beforehand, as the early return below gives no reason.
bool TfmVerseList::StoreList(const QString& title, int vlid, QString* why)
{
    TVerseLists* lists = Lists();
    if (!lists)
        return false;
    TWaitCursor wait;
    // Bibles that stood in for missing ones are saved under the missing ones' names.
    QStringList names;
    for (size_t i = 0; i < m_listVolumes.size(); ++i)
        names << (i < size_t(m_listVolumeNames.size()) && !m_listVolumeNames[int(i)].isEmpty()
                      ? m_listVolumeNames[int(i)]
                      : (m_listVolumes[i] ? m_listVolumes[i]->Name : QString()));
    // A single column has no borders to remember, so its widths are stored empty.
    const QString widths = m_columns != 1 ? GetColumnWidths() : QString();
    // The rows the pane did not show go back too, each with the Bible it named (the
    // list's Bibles may have been renumbered meanwhile).
    TVLRecs rows = m_entries;
    for (const TKeptRow& kept : m_keptRows) {
        TVLRec r = kept.Rec;
        if (kept.HasVolume) {
            qsizetype at = names.indexOf(kept.Volume);
            // A Bible the list no longer names is appended: with two names in the list, the
            // missing one gets position 2. Rows that never had a valid Bible number keep the
            // stored one.
            if (at < 0) {
                names << kept.Volume;
                at = names.size() - 1;
            }
            r.Vol = int32_t(at);
        }
        rows.push_back(r);
    }
    int saved = -1;
    try {
        saved = lists->SaveList(vlid, title, int16_t(m_columns), widths.toUtf8(), names.join(u'|'), rows);
    } catch (const std::exception& e) {
        // A failed save returns before any state of the pane changes, so the list remains marked
        // as unsaved and can be saved again.
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
    m_savedWidths = widths;
    if (vlid == -1) {
        AddTitle(title, saved);
        // The position is looked up by the new number because AddTitle inserts in sorted order,
        // not at the end.
        const int item = FindListItem(saved);
        cmbVL->setCurrentIndex(item);
        m_shownItem = item;
        m_listId = saved;
        SetListCommandsEnabled(true);
    }
    SetModified(false);
    if (OnListChanged)
        OnListChanged(this, vlid == -1 ? vlsAdded : vlsUpdated, saved, title);
    return true;
}

namespace {
// The prefix and suffix are shared by KeepUnsavedAsText and KeptTextFiles; a change in just one of
// them would hide the files already written.
const QString kKeptPrefix = QStringLiteral("verse list ");
const QString kKeptSuffix = QStringLiteral(".txt");
// Above any list: a kept file that claims more lines is no file of ours.
const qint64 kKeptMaxBytes = 1024 * 1024;
} // namespace

// Writes the title on the first line and then one passage per line, the form ReadKeptText expects.
// Bibles and columns are not written. Returns the path, or an empty string on failure.
QString TfmVerseList::KeepUnsavedAsText() const
{
    QStringList lines;
    const int item = cmbVL->currentIndex();
    lines << (item >= 0 ? cmbVL->itemText(item) : NextDefaultTitle());
    for (const TVLRec& e : m_entries)
        lines << GlobalUtils::BcvrToDisplayText({TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))}, 3);
    const QString folder = GetCacheFolder() + QStringLiteral("recovery/");
    if (!QDir().mkpath(folder))
        return {};
    // UTC does not jump with daylight saving time, and the fields run from year to millisecond at
    // fixed width, so sorting by name sorts by time.
    const QString path = folder + kKeptPrefix
                         + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))
                         + kKeptSuffix;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join(QStringLiteral("\n")).toUtf8() + '\n');
    // QSaveFile puts the file in place at commit, which also fails after a write error, so a path
    // is returned only for a complete file.
    return file.commit() ? path : QString();
}

QStringList TfmVerseList::KeptTextFiles()
{
    const QString folder = GetCacheFolder() + QStringLiteral("recovery/");
    QStringList files;
    // The names carry the time they were written: by name is oldest first.
    for (const QString& name : QDir(folder).entryList({kKeptPrefix + u'*' + kKeptSuffix}, QDir::Files, QDir::Name))
        files << folder + name;
    return files;
}

// Reads a kept file back and refuses it as a whole if one line doesn't fit. On false, title and
// ranges may be partly filled. A file with just a title succeeds with no ranges.
bool TfmVerseList::ReadKeptText(const QString& file, QString& title, TBCVRs& ranges)
{
    title.clear();
    ranges.clear();
    QFile in(file);
    // The size is checked before reading, so an oversized file is not loaded into memory.
    if (in.size() > kKeptMaxBytes || !in.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return false;
    title = lines[0].trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        TBCVRs found;
        std::vector<int> starts, ends;
        // Starts count from 1 and the end is the last character: "John 3:16" has to be found from
        // 1 to 9.
        Utils::FindReferences(line, found, starts, ends, 0, 0);
        // The whole line must name the one passage it was written for.
        if (found.size() != 1 || starts[0] != 1 || ends[0] != int(line.size()))
            return false;
        ranges.push_back(found[0]);
    }
    return true;
}

bool TfmVerseList::PutBackUnsaved(const TBCVRs& ranges)
{
    // This may ask about the list now shown, and the user can cancel, so the result is checked
    // next.
    cmdVLNewClick();
    // Still showing a list: its changes were kept on the user's word.
    if (m_listId != -1 || !m_entries.empty())
        return false;
    // Stops at the first passage that can't be added; the ones before it stay.
    for (const TBCVR& range : ranges)
        if (!AddEntry(range, m_newEntryVolume, false))
            break;
    if (m_entries.empty())
        return false;
    Refresh();
    // The entries exist in the pane alone so far, so they are marked as unsaved and the user will
    // be asked before they are replaced.
    SetModified(true);
    return true;
}

void TfmVerseList::cmdVLRenameClick()
{
    const int item = cmbVL->currentIndex();
    TVerseLists* lists = Lists();
    if (item < 0 || !lists)
        return;
    const int vlid = cmbVL->itemData(item).toInt();
    QString title = cmbVL->itemText(item);
    for (;;) {
        if (!FormUtils::InputQuery(Translate("rc_msg_vl_rename_title"), Translate("rc_msg_vl_rename_body"), title, this))
            return;
        title = title.trimmed();
        // The current title counts as in use, so confirming it unchanged is refused. A change of
        // case alone is accepted, because FindTitle compares exactly.
        if (!title.isEmpty() && FindTitle(title) < 0)
            break;
        AppMessageBox(Translate("rc_msg_vl_rename_exists"), MB_OK | MB_ICONINFORMATION, this);
    }
    try {
        lists->RenameList(vlid, title);
    } catch (const std::exception& e) {
        AppMessageBox(QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, this);
        return;
    }
    cmbVL->removeItem(item);
    // The item is removed and inserted again to keep the sorting. The cleared position keeps
    // AddTitle from shifting an index that is no longer valid.
    m_shownItem = -1;
    AddTitle(title, vlid);
    m_shownItem = FindListItem(vlid);
    cmbVL->setCurrentIndex(m_shownItem);
    Render();
    if (OnListChanged)
        OnListChanged(this, vlsRenamed, vlid, title);
}

// Empties an unsaved list in the pane, but deletes a saved one from the file as well. The question
// has No as its default button.
void TfmVerseList::cmdVLClearClick()
{
    const int item = cmbVL->currentIndex();
    const QString title = item >= 0 ? cmbVL->itemText(item) : QString();
    if (AppMessageBox(FormatText(Translate("rc_msg_clear_vl"), {title}), MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2, this)
        != IDYES)
        return;
    if (item < 0) {
        // An unsaved list keeps its Bibles for the verses added next.
        m_entries.clear();
        m_keptRows.clear();
        m_current = m_hovered = 0;
        SetModified(false);
        Refresh();
        return;
    }
    const int vlid = cmbVL->itemData(item).toInt();
    TVerseLists* lists = Lists();
    if (!lists)
        return;
    try {
        // The file comes first: if deleting fails, the pane and the chooser still show the list.
        DeleteListById(*lists, vlid);
    } catch (const std::exception& e) {
        AppMessageBox(QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, this);
        return;
    }
    cmbVL->removeItem(item);
    cmbVL->setCurrentIndex(-1);
    m_shownItem = -1;
    m_listId = -1;
    EmptyList();
    Render();
    SetModified(false);
    SetListCommandsEnabled(true);
    if (OnListChanged)
        OnListChanged(this, vlsDeleted, vlid, QString());
}

void TfmVerseList::cmdDuplicateListClick()
{
    if (!QuerySaveChanges())
        return;
    // Letting go of the chooser item and the number makes the entries a new list, so the save
    // below asks for a title and adds a list beside the old one. If the title is cancelled, the
    // copy stays open as unsaved.
    cmbVL->setCurrentIndex(-1);
    m_shownItem = -1;
    m_listId = -1;
    SetModified(true);
    cmdVLSaveClick();
}

// Follows a change made to the saved lists in another pane. The shown list is held by its number,
// since adding, removing and renaming move the positions in the chooser.
void TfmVerseList::ApplyListChange(TVerseListAction action, int vlid, const QString& title)
{
    const int shown = cmbVL->currentIndex() >= 0 ? cmbVL->itemData(cmbVL->currentIndex()).toInt() : 0;
    switch (action) {
    case vlsAdded:
        // While the titles aren't loaded nothing needs adding, as the first LoadTitles reads the
        // new one from the file.
        if (m_titlesLoaded && FindListItem(vlid) < 0) {
            AddTitle(title, vlid);
            cmbVL->setCurrentIndex(shown > 0 ? FindListItem(shown) : -1);
        }
        break;
    case vlsDeleted: {
        // The shown list no longer exists, so the pane becomes an empty, unsaved list before its
        // title is removed.
        if (shown == vlid) {
            EmptyList();
            Render();
            SetModified(false);
            m_listId = -1;
            SetListCommandsEnabled(true);
        }
        const int item = FindListItem(vlid);
        if (item >= 0)
            cmbVL->removeItem(item);
        m_shownItem = shown > 0 && shown != vlid ? FindListItem(shown) : -1;
        cmbVL->setCurrentIndex(m_shownItem);
        break;
    }
    case vlsUpdated:
        // Loads the list again so that this pane shows what was saved in the other one.
        if (shown == vlid)
            ShowSavedList(vlid);
        break;
    case vlsRenamed: {
        const int item = FindListItem(vlid);
        if (cmbVL->count() == 0 || item < 0)
            break;
        cmbVL->removeItem(item);
        m_shownItem = -1;
        AddTitle(title, vlid);
        m_shownItem = shown > 0 ? FindListItem(shown) : -1;
        cmbVL->setCurrentIndex(m_shownItem);
        break;
    }
    case vlsAddedMany:
        m_titlesLoaded = false;
        // LoadTitles reads the shown number through m_shownItem, so the position has to be right
        // before the call. If reading fails, the old titles remain and the lookup below still
        // finds the list.
        m_shownItem = shown > 0 ? FindListItem(shown) : -1;
        LoadTitles();
        cmbVL->setCurrentIndex(shown > 0 ? FindListItem(shown) : -1);
        m_shownItem = cmbVL->currentIndex();
        break;
    }
    // Whatever changed, the marked entry must still name an entry.
    if (!ValidEntry(m_current))
        m_current = 0;
    if (!ValidEntry(m_hovered))
        m_hovered = 0;
}
