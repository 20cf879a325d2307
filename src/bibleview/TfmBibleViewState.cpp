// The pane's settings: restoring a pane from its section (and showing its passage) and
// writing its state back.
#include <atomic>
#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QToolBar>
#include "zvBibleViewKeys.h"
#include "RvReader.h"
#include "TBibleViewColors.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "zvSettings.h"

namespace {

// A new pane id: the milliseconds of the run, made strictly increasing so that panes
// created in the same millisecond still get different ids.
QByteArray NewUniqueViewId()
{
    static QElapsedTimer clock;
    static std::atomic<qint64> last{0};
    if (!clock.isValid())
        clock.start();
    // The remainder keeps the starting value within a positive 32-bit integer.
    qint64 id = QDateTime::currentMSecsSinceEpoch() % 2147483647;
    qint64 prev = last.load();
    // If the last id was 500 and the clock also gives 500, the new id is 501. When another thread
    // gets in first, the exchange fails and reloads prev, and the test runs again against the
    // newer id.
    do {
        if (id <= prev)
            id = prev + 1;
    } while (!last.compare_exchange_weak(prev, id));
    return QByteArray::number(id);
}

} // namespace

// Restores settings first and shows the passage last, since rendering depends on the arrangement,
// zoom, column widths and Compare set read before it.
void TfmBibleView::LoadState(TTntMemIniFile& ini, const QByteArray& section)
{
    m_iniSection = section;
    const QString s = QString::fromLatin1(section);
    auto b = [&](const char* key, bool def) { return ini.ReadBool(s, QString::fromLatin1(key), def); };
    auto str = [&](const char* key) { return ini.ReadString(s, QString::fromLatin1(key), {}); };
    // Blocks ShowVolume and ShowParallel while controls are being set, so a half-restored pane is
    // not drawn. It must be lifted before the passage is shown below, or that call would return at
    // once.
    RefreshLocked = true;
    HighlightVersesWithNotes = b("dbv.hl.vs.notes", true);
    actGrabMode->setChecked(b("dbv.grab.mode", false));
    actVerseTarget->setChecked(b("dbv.verse.target", false));
    const bool vertical = BibleViewKeys::ReadBool(ini, s, "dbv.par.vertical");
    // The buttons come before the Compare list is parsed, because ArrangementSet picks the
    // horizontal or vertical list by their state.
    actParVertical->setChecked(vertical);
    actParHorizontal->setChecked(!vertical);
    m_setHor = str("dbv.par.vols.vis.hor");
    m_orderHor = str("dbv.par.vols.order.hor");
    m_setVer = str("dbv.par.vols.vis.ver");
    m_orderVer = str("dbv.par.vols.order.ver");
    m_parallelVolumes.clear();
    if (VolumeManager())
        VolumeManager()->ParseVolumeList(ArrangementSet(), u',', nullptr, m_parallelVolumes);
    m_barColor = ini.ReadInteger(s, QStringLiteral("dbv.bibles.tlb.backcolor"), clNone);
    m_activeLight = ReadConfigInteger("active.verse.highlight.light", "general", -35);
    m_activeDark = ReadConfigInteger("active.verse.highlight.dark", "general", 40);
    m_activeVerseColor = BibleViewKeys::ReadColor(ini, s, "dbv.active.verse.color");
    SetToolbarShown(b("dbv.tlb", true));
    // The sticky flags of Compare and List were read when the tabs were built, possibly
    // before the pane had its section: take them from the section now.
    if (TTlbxTabData* d = TabData(FindTabByKind(vtParallel)))
        d->Sticky = b("dbv.tab.parallel.sticky", true);
    if (TTlbxTabData* d = TabData(FindTabByKind(vtList)))
        d->Sticky = b("dbv.tab.list.sticky", true);
    m_tabMoveItems = b("dbv.tab.moveitems", true);
    m_tabVerticalPopup = b("dbv.tab.vertical.popup", true);
    m_tabMultiline = b("dbv.tab.multiline", false);
    m_tabIconsShown = b("dbv.tab.icons", true);
    ApplyTabBarOptions();
    RefreshLocked = false;

    // Zoom steps may save a value slightly outside these bounds, such as 1002, which comes back as
    // 1000.
    reader->SetPixelsPerInch(std::clamp(ini.ReadInteger(s, QStringLiteral("dbv.ppi"), 96), 10, 1000));
    m_widthsSingle = str("dbv.col.widths");
    m_widthsHor = str("dbv.col.widths.parallel.hor");
    m_widthsVer = str("dbv.col.widths.parallel.ver");
    m_uniqueViewId = str("dbv.unique.view.id").toLatin1();
    if (m_uniqueViewId.isEmpty())
        m_uniqueViewId = NewUniqueViewId();
    actSync->setChecked(b("dbv.linked.views.active", false));

    const int verse = std::clamp(ini.ReadInteger(s, QStringLiteral("dbv.current.verse"), 1), 1, MaxVerseIndex);
    // A starting value for every view type. The verse list does not choose a Bible here, yet a
    // typed reference needs one to open.
    m_currentVolume = VolumeManager() ? VolumeManager()->DefaultVolume : m_defaultVolume;
    switch (ini.ReadInteger(s, QStringLiteral("dbv.view.type"), 1)) {
    case vtParallel:
        ShowParallel(VerseIndexToVsRefArray(verse), m_parallelVolumes, {}, false);
        break;
    case vtList:
        // The list does not pass through TakePassage, so the passage is set directly; otherwise
        // SaveState would write verse 1 instead of the stored one.
        m_vsRef = VerseIndexToVsRefArray(verse);
        ShowVerseList(false);
        m_verseList->ShowList(ini.ReadInteger(s, QStringLiteral("dbv.vlid"), -1));
        break;
    default: {
        const QString name = str("dbv.current.volume");
        TVolume* v = VolumeManager() && !name.isEmpty() ? VolumeManager()->FindByFileName(name) : nullptr;
        if (v && !FindTabByVolume(v) && !m_volumes.empty())
            v = nullptr;  // a Bible this pane offers no tab for
        // A Bible that is missing in this run stays the pane's choice while the default
        // stands in for it (see SaveState).
        m_missingVolumeName = v ? QString() : name;
        m_missingVolumeStandIn = v ? nullptr : m_defaultVolume;
        ShowVolume(VerseIndexToVsRefArray(verse), v ? v : m_defaultVolume, false);
    }
    }
    ApplyColors();
    UpdateViewOptionChecks();
    // Per-tab colours and icons may have been written since the tabs were built.
    LoadTabLooks(ini, s);
}

// Writes to the given section, or to the pane's own when none is given; with neither, nothing is
// written. Keys and defaults have to match those LoadState reads.
void TfmBibleView::SaveState(TTntMemIniFile& ini, const QByteArray& section)
{
    const QByteArray name = section.isEmpty() ? m_iniSection : section;
    if (name.isEmpty())
        return;
    const QString s = QString::fromLatin1(name);
    auto wb = [&](const char* key, bool v) { ini.WriteBool(s, QString::fromLatin1(key), v); };
    auto ws = [&](const char* key, const QString& v) { ini.WriteString(s, QString::fromLatin1(key), v); };
    // A pane that has shown nothing yet is stored as a single-Bible view, which is also what
    // LoadState assumes for a missing value.
    ini.WriteInteger(s, QStringLiteral("dbv.view.type"), m_viewType == vtNone ? vtSingle : m_viewType);
    // Only the single view stores a Bible name. Compare and the list store an empty one, which
    // LoadState answers with the default Bible if it ever reads it.
    QString currentName = m_viewType == vtSingle && m_currentVolume ? m_currentVolume->Name : QString();
    if (m_viewType == vtSingle && !m_missingVolumeName.isEmpty() && m_currentVolume == m_missingVolumeStandIn)
        currentName = m_missingVolumeName;
    ws("dbv.current.volume", currentName);
    ini.WriteInteger(s, QStringLiteral("dbv.current.verse"), std::max(1, GetVerseAbsolute()));
    wb("dbv.hl.vs.notes", HighlightVersesWithNotes);
    ws("dbv.par.vols.vis.hor", m_setHor);
    ws("dbv.par.vols.order.hor", m_orderHor);
    ws("dbv.par.vols.vis.ver", m_setVer);
    ws("dbv.par.vols.order.ver", m_orderVer);
    ini.WriteInteger(s, QStringLiteral("dbv.bibles.tlb.backcolor"), m_barColor);
    // Without a verse list these keys are left untouched, so a list id stored earlier survives.
    if (m_verseList) {
        ini.WriteInteger(s, QStringLiteral("dbv.vlid"), m_verseList->GetListId());
        wb("dbv.vl.grab.mode", m_verseList->cmdGrabMode->isChecked());
    }
    wb("dbv.tab.multiline", m_tabMultiline);
    wb("dbv.tab.moveitems", m_tabMoveItems);
    wb("dbv.tab.vertical.popup", m_tabVerticalPopup);
    const TTlbxTabData* compare = TabData(FindTabByKind(vtParallel));
    const TTlbxTabData* list = TabData(FindTabByKind(vtList));
    // A pane without the tab writes true, the same default LoadState uses.
    wb("dbv.tab.parallel.sticky", compare ? compare->Sticky : true);
    wb("dbv.tab.list.sticky", list ? list->Sticky : true);
    wb("dbv.tab.icons", m_tabIconsShown);
    wb("dbv.tlb", m_toolbarShown);
    wb("dbv.par.vertical", actParVertical->isChecked());
    // The id must exist before it is written, as other panes store it in their lists of linked
    // views.
    if (m_uniqueViewId.isEmpty())
        m_uniqueViewId = NewUniqueViewId();
    ws("dbv.unique.view.id", QString::fromLatin1(m_uniqueViewId));
    wb("dbv.grab.mode", actGrabMode->isChecked());
    wb("dbv.verse.target", actVerseTarget->isChecked());
    QStringList linked;
    // Empty entries in the list are skipped, so only views that still exist contribute an id.
    for (TfmBibleView* v : LinkedViews)
        if (v)
            linked << QString::fromLatin1(v->UniqueViewId());
    ws("dbv.linked.views.ids", linked.join(u','));
    wb("dbv.linked.views.active", actSync->isChecked());
    ini.WriteInteger(s, QStringLiteral("dbv.ppi"), reader->PixelsPerInch());
    ws("dbv.col.widths", m_widthsSingle);
    ws("dbv.col.widths.parallel.hor", m_widthsHor);
    ws("dbv.col.widths.parallel.ver", m_widthsVer);
    ws("dbv.background.image", m_backgroundImage);
    ini.WriteInteger(s, QStringLiteral("dbv.background.style"), int(reader->BackgroundStyle()) & 0x7F);
}
