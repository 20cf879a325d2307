// The pane's display pipelines (one Bible, parallel Bibles, verse list), the refresh
// family, navigation through books, chapters and verses, history and zoom.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "TBibleHistory.h"
#include "TFlashHeader.h"
#include "TModuleManager.h"
#include "TParsingHelper.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "WindowUtils.h"
#include "zvBibleViewKeys.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvThemeIcons.h"

namespace {

// The Bible's reader view for the renderer's view utilities.
TRvViewOf<RvReader> ViewOf(RvReader* r) { return TRvViewOf<RvReader>(*r); }

// Holds the wait cursor for a scope, so ShowParallel gives it back on its early exits and when
// rendering throws. Qt stacks override cursors, so each set needs exactly one restore.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TTntMemIniFile* TfmBibleView::Ini() const
{
    // Display options always come from the settings of the run, also for a pane that a
    // layout's ini text restored.
    return GetConfig();
}

// Fills the parsing helper from the pane's section for this volume. Run it before SetViewType,
// which reads these options to decide on the header, and before rendering.
void TfmBibleView::LoadViewOptions(TVolume* volume)
{
    TTntMemIniFile* ini = Ini();
    RvBibleUtil::LoadViewOptions(*m_ph, volume, m_iniSection, ini);
    const QString section = QString::fromLatin1(m_iniSection);
    auto setting = [&](const char* key) {
        return ini ? BibleViewKeys::ReadBool(*ini, section, key)
                   : BibleViewKeys::DefaultNumber(key) != 0;
    };
    // True only when the first setting is on and the second is off. Without settings both values
    // come from the built-in defaults.
    m_parasOutsideParagraphMode = setting("dbv.paras") && !setting("dbv.paras.para");
}

void TfmBibleView::ClearReader()
{
    // The content goes first: styles count as unused only once no item refers to them.
    reader->Document().Clear();
    try {
        RvDeleteUnusedStyles(reader->Document(), true, true);
    } catch (...) {
        // Leftover styles only cost memory.
    }
}

// Runs after the content is built. Colour and column widths must be in place before Format lays
// the page out, and the caret is moved only on the finished layout. An empty width list, or a
// negative VerseTableItemNo, leaves the columns as rendered.
void TfmBibleView::FinishRender(const QString& widths)
{
    reader->SetColor(m_ph->BackColor);
    if (!widths.isEmpty() && m_ph->VerseTableItemNo >= 0) {
        try {
            RvBibleUtil::SetTableColumnWidths(reader->Document(), m_ph->VerseTableItemNo, widths);
        } catch (const std::exception&) {
            // A damaged saved width list leaves the widths the renderer chose.
        }
    }
    reader->Format();
    // The caret stays at the top, so the view never scrolls back to where building left it.
    QTextCursor top = reader->textCursor();
    top.movePosition(QTextCursor::Start);
    reader->setTextCursor(top);
    UpdateWheelStep();
}

// Shows one Bible at a passage. A null volume gives the page without verses and leaves passage,
// current Bible and history alone. A Bible that lacks the verse still becomes the current one with
// the new passage, but nothing goes into the history.
void TfmBibleView::ShowVolume(TVsRefArray passage, TVolume* volume, bool fromHistory)
{
    if (RefreshLocked) {
        UpdateNavigationActions();
        return;
    }
    // Read before the document is cleared, because the history stores where the reader stood in
    // the passage being left.
    const int oldScroll = reader->ScrollY();
    if (volume != m_missingVolumeStandIn)
        m_missingVolumeName.clear();  // the user chose another Bible
    if (!volume) {
        ShowNoVerses();
        UpdateNavigationActions();
        return;
    }
    if (passage.empty() || passage.front().VerseIndex < 1)
        passage = VerseIndexToVsRefArray(1);
    const int r = passage.front().VerseIndex;
    SelectTab(volume, vtSingle);
    // Must precede rendering, which reads m_vsRef, and SetViewType, whose listeners are told the
    // new passage and Bible. The passage it replaces is kept for the history.
    const TVsRefArray oldPassage = TakePassage(passage, vtSingle, volume);
    const bool has = volume->HasVerse(r);
    if (has)
        LoadViewOptions(volume);
    SetViewType(vtSingle);
    if (has) {
        ClearReader();
        m_lookupDictionaries = LoadLookupDictionaries(volume);
        RvBibleUtil::RenderChapter(reader->Document(), volume, ReadingPlanSessionToArray(ReadingPlanSession), *m_ph,
                                   m_vsRef);
        FinishRender(m_widthsSingle);
        m_history->Record(m_vsRef, oldPassage, oldScroll, volume, 1, fromHistory);
        UpdateHistoryButtons();
        // During a refresh RefreshText puts the scroll position back itself, so jumping to the
        // verse here would only disturb it.
        if (!m_refreshing)
            ScrollToVerse(GlobalUtils::VerseIndexToVerse(r), true, -1);
    } else {
        ShowNoVerses();
    }
    UpdateNavigationActions();
}

// Makes the passage current and returns the one it replaces. The passage must not be empty, and
// must not be m_vsRef itself, since that is moved from before the copy; both callers hand over
// their own by-value parameter.
TVsRefArray TfmBibleView::TakePassage(const TVsRefArray& passage, TViewType viewType, TVolume* volume)
{
    m_viewType = viewType;
    // Compare passes a null volume, so only a real Bible is remembered here. After single Bible A
    // and then Compare, m_previousVolume is still A, and ShowPassage can return to it from the
    // verse list.
    if (m_currentVolume)
        m_previousVolume = m_currentVolume;
    m_currentVolume = volume;
    TVsRefArray old = std::move(m_vsRef);
    m_vsRef = passage;
    const int r = passage.front().VerseIndex;
    // Another passage ends a marked range; the same one (a refresh) keeps it.
    if (r != m_rangeFirst)
        m_rangeFirst = m_rangeLast = 0;
    m_chapterIndex = GlobalUtils::VerseIndexToChapterIndex(r);
    m_book = GlobalUtils::VerseIndexToBook(r);
    return old;
}

void TfmBibleView::ShowNoVerses()
{
    TTntMemIniFile* ini = Ini();
    // The colour is read directly because ShowVolume may arrive here without having loaded the
    // view options. Without settings or a section the system window colour serves.
    const TColor back = ini && !m_iniSection.isEmpty()
                            ? BibleViewKeys::ReadColor(*ini, QString::fromLatin1(m_iniSection), "dbv.def.back.color")
                            : clWindow;
    m_ph->BackColor = back;
    reader->SetColor(back);
    ClearReader();
    RvStyleSheet& sheet = reader->Style();
    if (!sheet.TextStyles.empty())
        sheet.TextStyles[0].fontName = QStringLiteral("MS Sans Serif");
    reader->Document().Main().AddText(Translate("rc_no_verses_in_bible"), 0, 0);
    reader->Format();
}

// Shows several Bibles together. m_parallelVolumes keeps the whole chosen set, while
// m_shownParallel holds what this page displays. If nothing is left to display, a message page
// appears and the history gets no entry.
void TfmBibleView::ShowParallel(TVsRefArray passage, const TVolumes& volumes, const QString& setName,
                                bool fromHistory)
{
    if (RefreshLocked)
        return;
    TWaitCursor wait;
    const int oldScroll = reader->ScrollY();
    if (passage.empty() || passage.front().VerseIndex < 1)
        passage = VerseIndexToVsRefArray(1);
    const int r = passage.front().VerseIndex;
    m_parallelVolumes = volumes;
    SelectTab(nullptr, vtParallel);
    m_shownParallel = volumes;
    // The options, colours above all, are loaded for the empty page too: a pane that
    // opens straight into a Compare view without Bibles has loaded none before, and its
    // page would be drawn on the parsing helper's black.
    LoadViewOptions(volumes.empty() ? m_defaultVolume : volumes.front());
    // The arrangement buttons are the pane's own state: the settings hold it only from
    // the last save, and a click must change the view at once.
    m_ph->ParVertical = ParVertical();
    if (!volumes.empty()) {
        // Bibles without the verse are left out of this page only. With three chosen and one
        // lacking the verse, two are drawn, yet all three stay in m_parallelVolumes and are tested
        // again at the next passage.
        if (m_ph->ParHideVolumes) {
            m_shownParallel.clear();
            for (TVolume* v : volumes)
                if (v->HasVerse(r))
                    m_shownParallel.push_back(v);
        }
    }
    const TVsRefArray oldPassage = TakePassage(passage, vtParallel, nullptr);
    SetViewType(vtParallel);
    if (m_shownParallel.empty()) {
        ClearReader();
        auto view = ViewOf(reader);
        RvBibleUtil::AddHtml(view, TranslateUtf8("rc_html_parallel_no_bible"));
    } else {
        TTntMemIniFile* ini = Ini();
        const QString section = QString::fromLatin1(m_iniSection);
        const QString lastKey = QString::fromLatin1(LastSetKey());
        // Stored lists are compared by the Bibles they name that are loaded now: a list
        // that also names a Bible missing in this run (not installed, failed to load)
        // is still the user's choice and stays as written, for when the Bible is back.
        auto sameBibles = [this, &volumes](const QString& stored) {
            TVolumes named;
            if (VolumeManager())
                VolumeManager()->ParseVolumeList(stored, u',', nullptr, named);
            return named == volumes;
        };
        if (ini && !section.isEmpty()) {
            // The remembered set name holds only while that set still names the Bibles on display.
            // Once they differ the key is deleted, and a name given by the caller is written
            // afterwards, so the deletion cannot remove it.
            const QString last = ini->ReadString(section, lastKey, {});
            if (!last.isEmpty() && ini->ValueExists(QStringLiteral("Bibles.Sets"), last) &&
                !sameBibles(ini->ReadString(QStringLiteral("Bibles.Sets"), last, {})))
                ini->DeleteKey(section, lastKey);
            if (!setName.isEmpty())
                ini->WriteString(section, lastKey, setName);
        }
        // Rewritten only when the loaded Bibles really differ, which is what preserves names of
        // Bibles absent from this run.
        if (!sameBibles(ArrangementSet()))
            ArrangementSet() = TVolumeManager::JoinVolumeList(volumes);
        ClearReader();
        m_lookupDictionaries = LoadLookupDictionaries(m_shownParallel.front());
        RvBibleUtil::RenderVolumes(reader->Document(), m_shownParallel,
                                   ReadingPlanSessionToArray(ReadingPlanSession), *m_ph, m_vsRef);
    }
    // The message page has no use for column widths, so none are passed. Otherwise the widths
    // belong to the arrangement the buttons show now.
    FinishRender(m_shownParallel.empty() ? QString() : ArrangementWidths());
    if (!m_shownParallel.empty()) {
        m_history->Record(m_vsRef, oldPassage, oldScroll, nullptr, 2, fromHistory);
        UpdateHistoryButtons();
        if (!m_refreshing)
            ScrollToVerse(GlobalUtils::VerseIndexToVerse(r), true, -1);
    }
    if (m_flashHeader->isVisible())
        m_flashHeader->Reposition();
    UpdateNavigationActions();
}

// Shows a passage with the Bibles the pane already has. From the verse list this leaves the list
// for the last single Bible, or the default one; RefreshText therefore handles the list before it
// gets here. With no view yet, nothing happens.
void TfmBibleView::ShowPassage(const TVsRefArray& passage)
{
    switch (m_viewType) {
    case vtSingle:
        ShowVolume(passage, m_currentVolume, false);
        break;
    case vtParallel:
        ShowParallel(passage, m_parallelVolumes, {}, false);
        break;
    case vtList:
        ShowVolume(passage, m_previousVolume ? m_previousVolume : m_defaultVolume, false);
        break;
    default:
        break;
    }
}

void TfmBibleView::GoToVerse(int verseIndex)
{
    // Cleared explicitly because TakePassage keeps a range when the target is its own first verse.
    m_rangeFirst = m_rangeLast = 0;
    ShowPassage(VerseIndexToVsRefArray(verseIndex));
}

// Marks a run of verses and shows its first. The end is held within the chapter: if the chapter
// starts at index 1 and has 31 verses, chapterEnd is 31 and a requested end of 40 becomes 31. An
// end before the start marks the first verse alone.
void TfmBibleView::ShowRange(int firstVerseIndex, int lastVerseIndex, TVolume* volume)
{
    if (firstVerseIndex < 1 || firstVerseIndex > MaxVerseIndex)
        return;
    const int chapter = GlobalUtils::VerseIndexToChapterIndex(firstVerseIndex);
    const int chapterEnd = ChapterFirstVerse[size_t(chapter)] + VersesPerChapter[size_t(chapter)] - 1;
    // Set before showing: TakePassage drops the range unless m_rangeFirst equals the verse being
    // shown.
    m_rangeFirst = firstVerseIndex;
    m_rangeLast = std::clamp(lastVerseIndex, firstVerseIndex, chapterEnd);
    if (volume)
        ShowVolume(VerseIndexToVsRefArray(firstVerseIndex), volume, false);
    else
        ShowPassage(VerseIndexToVsRefArray(firstVerseIndex));
}

// The range counts only while its first verse is current; otherwise the current verse is also the
// last marked one. Without a passage the result is 0.
int TfmBibleView::MarkedLastVerse() const
{
    const int current = GetVerseAbsolute();
    return current > 0 && current == m_rangeFirst ? m_rangeLast : current;
}

bool TfmBibleView::IsMarkedVerseNumber(int verse) const
{
    const int current = Verse();
    if (current < 1 || verse < current)
        return false;
    // Compares distances, since verse is a number in the chapter while the range holds indexes
    // over the whole Bible. With verse 3 at index 33 and a range ending at 35 the distance is 2,
    // so verses 3 to 5 are marked and 6 is not.
    return verse - current <= MarkedLastVerse() - GetVerseAbsolute();
}

void TfmBibleView::GoToVerseInVolume(int verseIndex, TVolume* volume)
{
    ShowVolume(VerseIndexToVsRefArray(verseIndex), volume, false);
}

// Rebuilds the page from current settings while keeping selection and reading position. The order
// matters: verse position and selection are measured on the old document, then the page is
// rebuilt, then both are restored on the new one, with painting held off throughout.
void TfmBibleView::RefreshText()
{
    if (m_viewType == vtList) {
        ShowVerseList(false);
        m_verseList->Refresh();
        m_verseList->ApplyOptions(m_iniSection);
        return;
    }
    const int scroll = reader->ScrollY();
    // The place being read keeps its place on screen, though a new font or size moves
    // every line: the current verse when it is in sight, else the verse at the top.
    int readVerse = Verse();
    int readTop = readVerse > 0 ? VerseTop(readVerse) : -2;
    // A current verse outside the window, or no verse at all (-2), gives way to the verse found
    // just below the top edge in the middle of the window.
    if (readTop < scroll || readTop >= scroll + reader->viewport()->height()) {
        readVerse = VerseNumberAtPoint(reader->viewport()->width() / 2, 1);
        readTop = readVerse > 0 ? VerseTop(readVerse) : -2;
    }
    m_refreshing = true;
    Utils::LockRedraw(reader, true);
    RvHit anchor, active;
    const bool selected = reader->GetSelection(anchor, active);
    const int from = selected ? reader->PositionOf(anchor) : -1;
    const int to = selected ? reader->PositionOf(active) : -1;
    // ShowVolume and ShowParallel return without drawing while this is set, so an explicit refresh
    // lifts it.
    RefreshLocked = false;
    try {
        // Passing m_vsRef is fine although TakePassage moves it away, because the show methods
        // take the passage by value.
        ShowPassage(m_vsRef);
    } catch (...) {
        m_refreshing = false;
        Utils::LockRedraw(reader, false);
        throw;
    }
    m_refreshing = false;
    // The document is rebuilt, so the selection comes back by its linear positions.
    if (from >= 0 && to >= 0) {
        QTextCursor c = reader->textCursor();
        const int end = reader->document()->characterCount() - 1;
        // The new text may be shorter, so both positions are limited to the last valid one.
        // Setting the anchor first and then moving with KeepAnchor also preserves the direction of
        // the selection.
        c.setPosition(std::min(from, end));
        c.setPosition(std::min(to, end), QTextCursor::KeepAnchor);
        reader->setTextCursor(c);
    }
    const int newTop = readTop >= 0 ? VerseTop(readVerse) : -2;
    // Keeps the verse at its old distance from the window top. With scroll 1000 and the verse at
    // 1200 that is 200; if the verse now lies at 1500, the view goes to 1300. If the verse was not
    // found, the old scroll value is used.
    reader->ScrollTo(newTop >= 0 ? std::max(0, newTop - (readTop - scroll)) : scroll);
    Utils::LockRedraw(reader, false);
}

void TfmBibleView::RefreshForVolume(TVolume* volume)
{
    if (volume == m_currentVolume ||
        std::find(m_parallelVolumes.begin(), m_parallelVolumes.end(), volume) != m_parallelVolumes.end())
        RefreshText();
}

// In Compare TakePassage leaves m_currentVolume null, so two Compare panes on the same chapter
// match whatever Bibles they show.
void TfmBibleView::RefreshIfSameChapter(TfmBibleView* other)
{
    if (other && other->m_viewType == m_viewType && other->m_chapterIndex == m_chapterIndex &&
        other->m_currentVolume == m_currentVolume)
        RefreshText();
}

// Redraws only when the commentary can be seen: its module must be in a list whose display option
// is on, and the range must begin in the chapter shown.
void TfmBibleView::RefreshForCommentary(TModule* commentary, const TBCVR& range)
{
    const TBibleFormatOptions& o = m_ph->Options;
    auto among = [commentary](const std::vector<TModule*>& list) {
        return std::find(list.begin(), list.end(), commentary) != list.end();
    };
    const bool shown = (o.ShowCmtLinks && among(o.CmtLinkModules)) || (o.InlineCmts && among(o.InlineCmtModules));
    if (!shown || m_chapterIndex < 1)
        return;
    const int chapter = GlobalUtils::ChapterIndexToChapter(m_chapterIndex);
    if (BcvBook(range.First) == m_book && BcvChapter(range.First) == chapter)
        RefreshText();
}

// Drops what refers to Bibles no longer in m_volumes, then redraws. The test compares pointers
// only, so it does not touch the Bible itself. The Compare set keeps its order, and the history is
// pruned before its buttons are updated.
void TfmBibleView::PruneVolumes()
{
    auto has = [this](TVolume* v) { return std::find(m_volumes.begin(), m_volumes.end(), v) != m_volumes.end(); };
    if (!m_currentVolume || !has(m_currentVolume))
        m_currentVolume = m_defaultVolume;
    if (!has(m_ctxBible))
        m_ctxBible = nullptr;
    m_history->Prune(m_volumes);
    UpdateHistoryButtons();
    TVolumes kept;
    for (TVolume* v : m_parallelVolumes)
        if (has(v))
            kept.push_back(v);
    m_parallelVolumes = kept;
    if (m_viewType == vtList)
        ShowVerseList(false);
    else
        ShowPassage(m_vsRef);
}

// Finds the dictionary ids for a Bible among numbered entries of the form key|id|id. For the key
// KJV, the entry KJV|a|b yields a|b.
QString TfmBibleView::LookupSetOf(TVolume* volume) const
{
    TTntMemIniFile* ini = Ini();
    if (!ini || !volume)
        return {};
    const QString section = QString::fromLatin1(m_iniSection);
    // One set for every Bible, or a set per Bible (by its name) with the common set in
    // reserve.
    const bool same = BibleViewKeys::ReadBool(*ini, section, "dbv.lookup.same");
    QString key = same ? QStringLiteral("_all_volumes_") : volume->Name;
    for (;;) {
        // Numbering starts at 1 and the first empty entry ends the list, so entries behind a gap
        // are not reached. A matching entry with nothing after its bar returns an empty set at
        // once and keeps the common set from being tried.
        for (int n = 1;; ++n) {
            const QString value = BibleViewKeys::ReadText(*ini, section, BibleViewKeys::Numbered("dbv.lookup.mods.", n));
            if (value.isEmpty())
                break;
            const QStringList pieces = value.split(u'|');
            if (pieces.size() > 1 && pieces.front() == key)
                return value.mid(key.size() + 1);
        }
        // The common set is the last resort; this exit limits the outer loop to two passes.
        if (same || key == QLatin1String("_all_volumes_"))
            return {};
        key = QStringLiteral("_all_volumes_");
    }
}

TModules TfmBibleView::LoadLookupDictionaries(TVolume* volume) const
{
    TTntMemIniFile* ini = Ini();
    if (!ini || !ModuleManager() || !BibleViewKeys::ReadBool(*ini, QString::fromLatin1(m_iniSection), "dbv.lookup"))
        return {};
    const QString ids = LookupSetOf(volume);
    TModules result;
    if (!ids.isEmpty())
        ModuleManager()->GetModulesByIds(ids, mkAny, result, u'|');
    return result;
}

// Switches buttons, header and page to a view type. m_shownParallel and the options must already
// be up to date, because the header depends on them: it serves side-by-side columns, either
// several Bibles or text with inline commentary beside it.
void TfmBibleView::SetViewType(TViewType viewType)
{
    const bool parallel = viewType == vtParallel;
    actParallelSelect->setVisible(parallel);
    actParVertical->setVisible(parallel);
    actParHorizontal->setVisible(parallel);
    const auto& o = *m_ph;
    const bool inlineCmts = o.Options.InlineCmts && !o.Options.InlineCmtModules.empty();
    const bool header =
        (parallel && o.ParHeader && (m_shownParallel.size() > 1 || inlineCmts) && !o.ParVertical) ||
        (viewType == vtSingle && o.InlineHeader && inlineCmts && !o.Options.InlineCmtsAfter);
    m_flashHeader->setVisible(header);
    if (header) {
        m_flashHeader->raise();
        m_flashHeader->Reposition();
    }
    m_viewType = viewType;
    ShowListOrReader(viewType);
    // Listeners are called from here before ShowVolume and ShowParallel build the page, so they
    // can rely on passage and view type but not on the reader's text.
    RaiseViewChanged();
}

void TfmBibleView::RaiseViewChanged()
{
    if (OnViewChanged && !m_vsRef.empty())
        OnViewChanged(this, m_vsRef.front(), m_currentVolume, m_viewType);
}

// Call after the passage changes. Each button is off at its end of the Bible; without a passage
// the verse index is 0, which disables stepping back and leaves stepping forward on.
void TfmBibleView::UpdateNavigationActions()
{
    const int vi = GetVerseAbsolute();
    actBiblePrevBook->setEnabled(m_book > 1);
    actBibleNextBook->setEnabled(m_book < MaxBook);
    actBiblePrevChapter->setEnabled(m_chapterIndex > 1);
    actBibleNextChapter->setEnabled(m_chapterIndex < MaxChapterIndex);
    actBiblePrevVerse->setEnabled(vi > 1);
    actBibleNextVerse->setEnabled(vi < MaxVerseIndex);
}

void TfmBibleView::UpdateWheelStep()
{
    const RvTextStyle& style = reader->Style().Text(10);
    QFont f(style.fontName);
    // At 96 pixels per inch this is 3.33, rounded to 3. At 10 it would round to 0, which Qt does
    // not accept as a pixel size, hence the minimum of 1. The step follows the zoom, so ApplyZoom
    // and FinishRender both recompute it.
    f.setPixelSize(std::max(1, qRound(reader->PixelsPerInch() * 10.0 / 96.0 / 3.0)));
    reader->verticalScrollBar()->setSingleStep(qRound(1.5 * QFontMetrics(f).height()));
}

// ---- navigation ----

int TfmBibleView::Chapter() const
{
    return m_chapterIndex > 0 ? GlobalUtils::ChapterIndexToChapter(m_chapterIndex) : 0;
}

// Works on the chapter index over the whole Bible, so numbers outside the book run into its
// neighbours. If book 2 starts at chapter index 51, chapter 0 gives 50, the last chapter of book
// 1. Beyond either end of the Bible nothing moves.
void TfmBibleView::SetChapter(int chapter)
{
    if (m_book < 1)
        return;
    const int ci = BookFirstChapter[size_t(m_book)] + chapter - 1;
    if (ci >= 1 && ci <= MaxChapterIndex)
        GoToVerse(ChapterFirstVerse[size_t(ci)]);
}

void TfmBibleView::SetBook(int book)
{
    if (book >= 1 && book <= MaxBook)
        GoToVerse(BookFirstVerse[size_t(book)]);
}

int TfmBibleView::Verse() const
{
    const int vi = GetVerseAbsolute();
    return vi > 0 ? GlobalUtils::VerseIndexToVerse(vi) : 0;
}

// Within the chapter this only scrolls, with no rendering and no history entry. Outside it the
// index carries over: in a chapter of 25 verses starting at index 32, verse 0 gives 31, the last
// of the chapter before, and verse 26 gives 57, the first of the next.
void TfmBibleView::SetVerse(int verse)
{
    if (m_chapterIndex < 1)
        return;
    const int first = ChapterFirstVerse[size_t(m_chapterIndex)];
    // The user moved on from a marked range: only the new verse is marked.
    m_rangeFirst = m_rangeLast = 0;
    if (verse >= 1 && verse <= VersesPerChapter[size_t(m_chapterIndex)]) {
        // The passage exists here, since TakePassage sets it together with the chapter index
        // tested above.
        m_vsRef.front().VerseIndex = int16_t(first + verse - 1);
        ScrollToVerse(verse, true, -1);
        UpdateNavigationActions();
    } else if (first + verse - 1 >= 1 && first + verse - 1 <= MaxVerseIndex) {
        GoToVerse(first + verse - 1);
    }
    RaiseViewChanged();
}

int TfmBibleView::GetVerseAbsolute() const
{
    return m_vsRef.empty() ? 0 : m_vsRef.front().VerseIndex;
}

void TfmBibleView::SetVerseAbsolute(int verseIndex)
{
    // Outside the views of Bible text, and outside the Bible's verses, nothing moves.
    if ((m_viewType != vtSingle && m_viewType != vtParallel) || verseIndex < 1 || verseIndex > MaxVerseIndex)
        return;
    // Staying in the chapter avoids rebuilding the page; another chapter has to be rendered.
    if (GlobalUtils::VerseIndexToChapterIndex(verseIndex) == m_chapterIndex)
        SetVerse(GlobalUtils::VerseIndexToVerse(verseIndex));
    else
        GoToVerse(verseIndex);
    RaiseViewChanged();
}

// The verse and chapter steps may pass 0 or a number past the end on purpose: SetVerse and
// SetChapter turn it into the neighbouring chapter or book. Book steps stop at the first and last
// book.
void TfmBibleView::actBiblePrevVerseExecute() { SetVerse(Verse() - 1); }
void TfmBibleView::actBibleNextVerseExecute() { SetVerse(Verse() + 1); }
void TfmBibleView::actBiblePrevChapterExecute() { SetChapter(Chapter() - 1); }
void TfmBibleView::actBibleNextChapterExecute() { SetChapter(Chapter() + 1); }
void TfmBibleView::actBiblePrevBookExecute() { SetBook(m_book - 1); }
void TfmBibleView::actBibleNextBookExecute() { SetBook(m_book + 1); }

void TfmBibleView::GoToTypedReference()
{
    TBCVR range;
    TVolume::ParseReferenceRange(edtVol->text(), range);
    if (!range.First)
        return;
    TBCV first = range.First;
    // A zero chapter means only a book was typed, a zero verse only a chapter. The gaps become 1
    // before the lookup, so a book alone opens at 1:1.
    if (BcvChapter(first) == 0)
        first = MakeBcv(BcvBook(first), 1, 1);
    else if (BcvVerse(first) == 0)
        first = MakeBcv(BcvBook(first), BcvChapter(first), 1);
    const int vi = BcvToVerseIndex(first);
    if (vi < 1)
        return;
    // GoToVerse does nothing in a pane without a view, and from the list it would take the
    // previous Bible, so these two cases name the Bible themselves.
    if (m_viewType == vtNone || m_viewType == vtList)
        GoToVerseInVolume(vi, m_currentVolume ? m_currentVolume : m_defaultVolume);
    else
        GoToVerse(vi);
}

// ---- zoom ----

void TfmBibleView::ZoomIn()
{
    ZoomBy(1);
}

void TfmBibleView::ZoomOut()
{
    ZoomBy(-1);
}

void TfmBibleView::ZoomBy(int steps)
{
    // Step by step, so that the bounds apply as they do to single steps: a value off the
    // grid of 4 (from the settings) may pass a bound by less than one step.
    int ppi = reader->PixelsPerInch();
    if (ppi == 0)
        ppi = 96;
    const int from = ppi;
    // From 96, three steps give 108, applied as one change. From 998 one step is still allowed and
    // gives 1002, after which further steps do nothing.
    for (; steps > 0 && ppi < 1000; --steps)
        ppi += 4;
    for (; steps < 0 && ppi > 10; ++steps)
        ppi -= 4;
    if (ppi != from)
        ApplyZoom(ppi);
}

void TfmBibleView::ResetZoom()
{
    if (reader->PixelsPerInch() != 96)
        ApplyZoom(96);
}

void TfmBibleView::ApplyZoom(int ppi)
{
    // One layout for the whole change, painted once.
    Utils::LockRedraw(reader, true);
    try {
        reader->SetPixelsPerInch(ppi);
    } catch (...) {
        Utils::LockRedraw(reader, false);
        throw;
    }
    Utils::LockRedraw(reader, false);
    if (m_verseList)
        m_verseList->SetPixelsPerInch(ppi);
    UpdateWheelStep();
}

// ---- history ----

void TfmBibleView::ShowHistoryEntry(const TBibleHistoryData& entry)
{
    const int scroll = entry.ScrollPos;
    // Kind 1 is a single Bible and carries its volume. A Compare entry was recorded without one,
    // so it is shown with the set chosen now.
    if (entry.Kind == 1)
        ShowVolume(entry.Passage, entry.Volume, true);
    else
        ShowParallel(entry.Passage, m_parallelVolumes, {}, true);
    // Comes last because showing the passage scrolls to its verse, and the recorded position must
    // win.
    reader->ScrollTo(std::max(0, scroll));
}

void TfmBibleView::HistoryBack()
{
    if (m_history->Index() < 1)
        return;
    ShowHistoryAt(m_history->Index() - 1);
}

void TfmBibleView::HistoryNext()
{
    if (m_history->Index() >= m_history->Count() - 1)
        return;
    ShowHistoryAt(m_history->Index() + 1);
}

void TfmBibleView::ShowHistoryAt(int index)
{
    if (index < 0 || index >= m_history->Count())
        return;
    m_history->SetIndex(index);
    // A copy: showing records into the list, which may move the entry's storage.
    const TBibleHistoryData entry = m_history->At(index);
    ShowHistoryEntry(entry);
    // Repeated here because a page without verses returns before the show methods update the
    // buttons.
    UpdateHistoryButtons();
}

bool TfmBibleView::CanGoBack() const { return m_history->CanGoBack(); }
bool TfmBibleView::CanGoNext() const { return m_history->CanGoNext(); }
int TfmBibleView::HistoryIndex() const { return m_history->Index(); }
int TfmBibleView::HistoryCount() const { return m_history->Count(); }
const TBibleHistoryData& TfmBibleView::HistoryEntry(int index) const { return m_history->At(index); }

void TfmBibleView::UpdateHistoryButtons()
{
    actBibleHistoryNext->setEnabled(m_history->CanGoNext());
    actBibleHistoryBack->setEnabled(m_history->CanGoBack());
}

namespace {
// Gives the reference followed by the Bible's short title in brackets, or by the Compare label
// when the entry has no single Bible. An entry without a passage leaves just the bracketed part.
QString HistoryCaption(const TBibleHistoryData& e)
{
    const int vi = e.Passage.empty() ? 0 : e.Passage.front().VerseIndex;
    QString text = vi > 0 ? GlobalUtils::VerseRangeToDisplayText(vi, 1, 0) : QString();
    text += QStringLiteral(" (");
    text += e.Kind == 1 && e.Volume ? e.Volume->ShortTitle : Translate("rc_tab_volumes_parallel");
    return text + u')';
}
} // namespace

// Nearest entry first: with the current index at 5, list position 0 is entry 4 and position 1 is
// entry 3. HistoryNextList counts upwards in the same way.
QStringList TfmBibleView::HistoryBackList() const
{
    QStringList out;
    for (int i = m_history->Index() - 1; i >= 0; --i)
        out << HistoryCaption(m_history->At(i));
    return out;
}

QStringList TfmBibleView::HistoryNextList() const
{
    QStringList out;
    for (int i = m_history->Index() + 1; i < m_history->Count(); ++i)
        out << HistoryCaption(m_history->At(i));
    return out;
}

void TfmBibleView::FillHistoryMenu(QMenu* menu, bool back)
{
    menu->clear();
    const int index = m_history->Index();
    auto add = [&](int i) {
        const TBibleHistoryData& e = m_history->At(i);
        QAction* a = menu->addAction(HistoryCaption(e));
        a->setData(i);
        if (!e.Passage.empty() && e.Passage.front().VerseIndex > 0)
            a->setIcon(ThemeIcons::TestamentIcon(GlobalUtils::VerseIndexToBook(e.Passage.front().VerseIndex)));
        // The action keeps the index, not the entry, whose storage may move. ShowHistoryAt checks
        // the index again when the item is chosen.
        connect(a, &QAction::triggered, this, [this, i] { ShowHistoryAt(i); });
    };
    if (back) {
        for (int i = index - 1; i >= 0; --i)
            add(i);
    } else {
        for (int i = index + 1; i < m_history->Count(); ++i)
            add(i);
    }
}

// ---- the parallel arrangement in force ----

bool TfmBibleView::ParVertical() const
{
    // The horizontal button alone decides, so with neither checked the arrangement is vertical.
    // LastSetKey, ArrangementSet and ArrangementWidths follow it, giving each arrangement its own
    // set and column widths.
    return !actParHorizontal->isChecked();
}

QByteArray TfmBibleView::LastSetKey() const
{
    return ParVertical() ? "dbv.parallel.last.set.ver" : "dbv.parallel.last.set.hor";
}

// Returns a reference so that ShowParallel can store the new list in the arrangement in force.
QString& TfmBibleView::ArrangementSet()
{
    return ParVertical() ? m_setVer : m_setHor;
}

QString& TfmBibleView::ArrangementWidths()
{
    return ParVertical() ? m_widthsVer : m_widthsHor;
}
