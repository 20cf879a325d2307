// The Bible pane's verse actions by number: what an entry of the reader's context menu
// does with the verse, Bible and word it was opened on (searching the word or its codes,
// footnotes, copying, notes, options, verse lists, cross-references). Actions whose target
// lives in a library above this one go through an event or a service and cannot run (their
// entries are hidden) while it is missing.
#include <QAction>
#include "RvReader.h"
#include "TfmBibleView.h"
#include "TfmVerseList.h"
#include "IUserCrossReferences.h"
#include "zvAppContext.h"
#include "zvSettings.h"
#include "zvStudyTools.h"

namespace {

// Numbers of a menu's own items that share the footnote editor's action.
constexpr int FootnoteAliasBase = 1000;

int Canonical(int number)
{
    return number > FootnoteAliasBase ? TfmBibleView::vaEditFootnotes : number;
}

} // namespace

TVolume* TfmBibleView::EffectiveVolume() const
{
    return m_currentVolume ? m_currentVolume : m_defaultVolume;
}

bool TfmBibleView::CanRunVerseAction(int number) const
{
    const TVerseContext& c = m_verseCtx;
    const int n = Canonical(number);
    switch (n) {
    case vaSearchWord:
        return OnSearch && c.SearchBible && !c.Word.isEmpty();
    case vaEditFootnotes:
        return bool(OnEditFootNotes) && c.Verse > 0;
    case vaCopyVerse:
    case vaCopyChapter:
        return (m_viewType == vtParallel && c.Bible) || EffectiveVolume();
    case vaMoveToNotes:
        return bool(OnMoveContentToNotes) && c.Verse > 0 && EffectiveVolume();
    case vaOptions:
        return actOptions && actOptions->isVisible();
    case vaSearchMorph:
        return OnSearch && c.SearchBible && !c.Morph.isEmpty();
    case vaSearchLemma:
        return OnSearch && c.SearchBible && !c.Lemma.isEmpty();
    case vaAddToList:
        return c.Verse > 0 && (c.Bible || ActiveVolume());
    case vaCopySpecial:
        return bool(OnCopyVerse);
    case vaCopySelection:
        return reader->HasSelection();
    case vaSelectAll:
        return true;
    case vaAddXref:
        return FindService<IUserCrossReferences>() && c.Verse > 0;
    default:
        if (n >= vaSearchStrong1 && n < vaSearchStrong1 + 6)
            return OnSearch && c.SearchBible && n - vaSearchStrong1 < c.Strongs.size();
        return false;
    }
}

bool TfmBibleView::RunVerseAction(int number)
{
    if (!CanRunVerseAction(number))
        return false;
    const TVerseContext c = m_verseCtx;  // an action may open a menu that fills it anew
    const int n = Canonical(number);
    // In parallel view the clicked column's Bible, else the pane's.
    TVolume* copyBible = m_viewType == vtParallel && c.Bible ? c.Bible : EffectiveVolume();
    switch (n) {
    case vaSearchWord:
        OnSearch(this, c.Word, c.SearchBible);
        return true;
    case vaEditFootnotes:
        OnEditFootNotes(c.Verse);
        return true;
    case vaCopyVerse:
        CopyVerse(c.Verse, copyBible);
        return true;
    case vaCopyChapter:
        CopyChapter(copyBible);
        return true;
    case vaMoveToNotes: {
        // A link to the verse in this Bible, in the text form the notes editor reads.
        // UTF-8, so that book names in any script arrive whole.
        const QByteArray link = "<a href=v:" + EffectiveVolume()->Name.toUtf8() + ':' + QByteArray::number(c.Verse) +
                                '>' + GlobalUtils::VerseRangeToDisplayText(c.Verse, 1, c.Verse).toUtf8() + "</a>";
        OnMoveContentToNotes(link);
        return true;
    }
    case vaOptions:
        actOptions->trigger();
        return true;
    case vaSearchMorph:
        OnSearch(this, QStringLiteral("m/") + c.Morph, c.SearchBible);
        return true;
    case vaSearchLemma:
        OnSearch(this, QStringLiteral("m/") + c.Lemma + (c.Morph.startsWith(u'%') ? u'%' : u'@') + u'*', c.SearchBible);
        return true;
    case vaAddToList: {
        TVolume* bible = c.Bible ? c.Bible : ActiveVolume();
        const TBCVR selected = GetSelectedRange();
        ShowVerseList(!ReadConfigBool("jump.to.verse.list.on.add", "general", true));
        if (selected.First)
            m_verseList->AddEntry(selected, bible, true);
        else
            m_verseList->AddVerse(uint32_t(c.Verse), bible);
        return true;
    }
    case vaCopySpecial:
        m_ctxSelected = GetSelectedRange();
        OnCopyVerse(this);
        return true;
    case vaCopySelection:
        StudyTools::SuspendWatch();
        reader->copy();
        StudyTools::ResumeWatch();
        return true;
    case vaSelectAll:
        reader->selectAll();
        reader->viewport()->update();
        return true;
    case vaAddXref:
        if (NeedService<IUserCrossReferences>().AddCrossReference(this, VerseIndexToBcv(c.Verse))
            && OnChapterContentChanged)
            OnChapterContentChanged(this);
        return true;
    default:
        OnSearch(this, c.Strongs.at(n - vaSearchStrong1), c.SearchBible);
        return true;
    }
}
