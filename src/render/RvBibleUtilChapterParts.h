#pragma once
// The pieces of a rendered chapter (header, footer, tables, bars, links, commentaries)
// and the state one rendering carries from verse to verse. Used by the chapter renderer
// only.
#include <set>
#include <vector>
#include <QString>
#include "RvDocument.h"
#include "TReadingPlan.h"
#include "TVolume.h"
#include "zvConst.h"

class TParsingHelper;
class TCommentary;

namespace RvChapter {

struct TJob {
    RvDocument& Doc;
    TParsingHelper& State;
    const TVolumes& Volumes;
    const TVsRefArray& Marks;
    int First = 0;         // verse indexes of the range
    int Last = 0;
    int ChapterIndex = 0;
    int V = 0;             // volumes
    int C = 0;             // inline commentaries shown in the table
    bool Stacked = false;  // one row per volume instead of one column
    bool HasTable = false;
    RvTable* Table = nullptr;
    RvColor DarkBack = 0;  // grid lines and separator rows
    const TReadingPlanSession* Session = nullptr;
    TBCVRs Passages{};       // the session's passages, expanded to verses
    bool StartShown = false;
    bool StopShown = false;
    std::vector<std::vector<int32_t>> CmtLinkIds{};  // per link commentary, per verse of the range
    std::set<int> InlineParaStyles{};
    TBCVRs ShownXrefs{};
    std::set<QString> ShownComments{};
    RvPart* LastPart = nullptr;

    int RowsPerVerse() const { return V + C + 1; }
    RvPart& Main() { return Doc.Main(); }
};

// The header with the chapter links; fills the state's HeaderItemNo.
void AddHeader(TJob& job);
// The verse table of a parallel (or commentary) view; fills VerseTableItemNo.
void CreateVerseTable(TJob& job);
// A reading-plan bar before the first or after the last verse of a session's passage.
void AddReadingPlanBar(TJob& job, RvPart& part, bool start);
// The cross-references from and (with XrefsBiDi) to the verse after its text.
void AddXrefLinks(TJob& job, RvPart& part, TVolume* volume, int verseIndex, const TBCVRs& xrefs);
// " [abbrev, abbrev]" links to the commentaries with an entry on the verse.
void AddCommentaryLinks(TJob& job, RvPart& part, int verseOffset);
// The commentary cells (columns or rows) of the verse. mergeable: how many leading
// commentary cells stay empty for it (an entry shown before counts as empty).
void RenderCommentaryCells(TJob& job, int verseOffset, int& mergeable);
// Commentary entries after the verse in the main document; true when any was added.
bool AppendCommentsAfterVerse(TJob& job, int verseIndex);
// The collected footnotes, the footer and the finishing touches.
void AddFooter(TJob& job);
void FinishDocument(TJob& job);
// Drops the styles no item uses, keeping the style sheet's own (standard) styles.
void DeleteUnusedDynamicStyles(RvDocument& doc);
// Text items tagged "_NOLINK_" and every item of their styles lose the link look.
void UnlinkNoLinkItems(RvDocument& doc);

// The commentary of an inline list, checked: anything else is a mistake of the caller.
TCommentary* AsCommentary(TModule* module);
// The darkened background of tables: each component lowered by 30.
RvColor Darken(TColor back);

} // namespace RvChapter
