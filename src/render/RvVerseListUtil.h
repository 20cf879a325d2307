#pragma once
// Bible text as lists of verse ranges: the entries of a personal verse list, the index of
// all lists, the references found in copied text, and the passages links and hover tips
// point to. Each rendering loads the calling pane's display options and switches off what
// does not suit a list (notes, cross-references, header and footer, headings).
//
// Tags the callers map clicks back with:
//   entry i of a verse list       items tagged "VLIDX:<i>" (the label adds "|_VLVREF_"),
//                                 an unnamed checkpoint "_ZV_VLIDX:<i>" before the entry,
//                                 verse items with "VLIDX:<i>" as their tag prefix;
//   a list name of the index      "vl:<list id>";
//   a clipboard range             a checkpoint "_ZV_CMBCVR:<range>|_ZV_CMBCVRIDX:<i>|
//                                 _ZV_CMBREFIDX:<reference index>".
#include <QByteArray>
#include <QString>
#include "RvBibleUtilView.h"
#include "TVerseLists.h"
#include "TVolume.h"
#include "zvClasses.h"
#include "zvConst.h"

namespace RvBibleUtil {

// A verse list; entries name their volume by index into volumes (the first volume for an
// index outside it). An empty list shows the translated default text. columns >= 2 puts
// the entries into rows of that many columns, each row a one-row table
// ("bible_view_table"), the main part holding nothing else.
void RenderVerseList(TRvView& view, const TVLRecs& entries, bool showUserFormatting, int columns,
                     const QByteArray& section, const TVolumes& volumes);
// The rows a list shows: one per entry, or one per `columns` entries.
int ListRows(const TVLRecs& entries, int columns);
// Renders rows firstRow..lastRow of a list in columns again after a change of their
// entries, replacing those rows' tables in the main part (the same items, so the reader
// can lay out just them). False, with nothing changed, when the shown document is not
// that list in columns with as many rows: the caller renders the whole list then.
bool RenderVerseListRows(TRvView& view, const TVLRecs& entries, bool showUserFormatting, int columns,
                         const QByteArray& section, const TVolumes& volumes, int firstRow, int lastRow);
// The names of all verse lists (each name's data is its list id); nothing for a null or
// empty list.
void RenderVerseListIndex(RvDocument& editor, const TTntStringListWin9x* names);
// The ranges found in copied text, each under its reference in brackets. An empty section
// means "general".
void RenderClipboardRanges(RvDocument& editor, TVolume* volume, int referenceIndex, const QString& section,
                           bool allFonts, const TBCVRs& ranges);
// Passages for popups, hover tips, search panes and the study pane, each (withHeadings)
// under a heading that links to it. Answers the colour the view's background takes.
RvColor RenderPassages(RvDocument& editor, TVolume* volume, const QString& section, bool withHeadings,
                       const TVsRefArray& marks, TBCVRs ranges);

} // namespace RvBibleUtil
