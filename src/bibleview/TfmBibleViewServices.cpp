// What other parts of the program ask of a Bible pane: the Bibles it uses, the user
// highlights its text shows, the selection as a span of one verse's text, reading-plan
// progress and the release of a module about to be deleted.
#include <QAction>
#include "RvReader.h"
#include "TParsingHelper.h"
#include "TfmBibleView.h"

TBibleHL* TfmBibleView::BibleHL() const
{
    return m_ph->Options.Highlights;
}

void TfmBibleView::GetBibleViewVolumes(TVolumes& tabs, TVolumes& parallel, TVolume*& defaultVolume,
                                       TVolume*& current) const
{
    tabs.clear();
    for (QAction* a : Tabs())
        if (const TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && d->Volume)
            tabs.push_back(d->Volume);
    // The parallel list is the caller's own outside the parallel view.
    if (m_viewType == vtParallel)
        parallel = m_shownParallel;
    defaultVolume = m_defaultVolume;
    current = m_currentVolume;
}

void TfmBibleView::UpdateReadingSession(const TReadingPlanSession& session)
{
    if (!session.Plan || session.Plan != ReadingPlanSession.Plan || session.Sid != ReadingPlanSession.Sid
        || m_chapterIndex < 1)
        return;
    const int chapter = Chapter();
    auto shown = [this, chapter](TBCV bcv) {
        return bcv && BcvBook(bcv) == m_book && BcvChapter(bcv) == chapter;
    };
    for (const QString& text : session.Passages) {
        const TBCVR passage = StrToBcvr(text.toLatin1());
        if (!IsValidBcvr(passage))
            continue;
        if (shown(passage.First) || shown(passage.Last)) {
            ReadingPlanSession = session;
            RefreshText();
            return;
        }
    }
}

void TfmBibleView::ReleaseModule(TModule* module)
{
    if (!module)
        return;
    std::erase_if(m_lookupDictionaries, [module](const TModulePtr& m) { return m.get() == module; });
    TBibleFormatOptions& o = m_ph->Options;
    auto among = [module](const std::vector<TModule*>& list) {
        return std::find(list.begin(), list.end(), module) != list.end();
    };
    const bool shown = (o.ShowCmtLinks && among(o.CmtLinkModules)) || (o.InlineCmts && among(o.InlineCmtModules));
    // The module is freed right after this: neither the next rendering nor the column
    // captions of the header drawn while scrolling may reach it through the options.
    std::erase(o.CmtLinkModules, module);
    std::erase(o.InlineCmtModules, module);
    if (shown)
        RefreshText();
}

bool TfmBibleView::GetSelectionSpan(int& verseIndex, int& start, int& length)
{
    verseIndex = start = length = 0;
    if (m_viewType != vtSingle || !m_currentVolume)
        return false;
    RvHit a, b;
    // Cells selected as a whole are no span of one verse's text.
    if (!reader->GetSelection(a, b) || !a.Valid() || !b.Valid() || a.part != b.part
        || reader->textCursor().hasComplexSelection())
        return false;
    if (b.item < a.item || (b.item == a.item && b.offset < a.offset))
        std::swap(a, b);
    const RvPart& part = *a.part;
    // Verse numbers and other decoration carry "_IGNORE_": they are no part of the text.
    auto ignored = [&part](int i) { return part.Item(i).tag.contains("_IGNORE_"); };
    auto lengthOf = [&part](int i) {
        const RvItem& item = part.Item(i);
        return item.IsText() ? int(item.text.size()) : 1;
    };
    int si = a.item, so = a.offset;
    while (si <= b.item && (ignored(si) || !VerseOfItem(part, si))) {
        ++si;
        so = 0;
    }
    if (si > b.item)
        return false;
    const TBCV verse = VerseOfItem(part, si);
    int ei = b.item, eo = b.offset;
    bool moved = false;
    while (ei > si && (ignored(ei) || VerseOfItem(part, ei) != verse)) {
        // Words of another verse in the selection: it is no span of one verse (ending at
        // the very start of the next verse's text takes nothing of it).
        const TBCV other = VerseOfItem(part, ei);
        if (!ignored(ei) && other != 0 && other != verse && !(ei == b.item && b.offset == 0))
            return false;
        --ei;
        moved = true;
    }
    if (moved)
        eo = lengthOf(ei);
    if (ei == si && eo < so)
        return false;
    int before = 0;
    for (int i = si - 1; i >= 0 && VerseOfItem(part, i) == verse; --i)
        if (!ignored(i))
            before += lengthOf(i);
    start = before + so;
    if (ei == si) {
        length = eo - so;
    } else {
        length = lengthOf(si) - so + eo;
        for (int i = si + 1; i < ei; ++i)
            if (!ignored(i))
                length += lengthOf(i);
    }
    verseIndex = BcvToVerseIndex(verse);
    return start >= 0 && length > 0 && verseIndex > 0;
}
