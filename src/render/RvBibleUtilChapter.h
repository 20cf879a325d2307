#pragma once
// A chapter as a Bible pane shows it: a header with links to every chapter of the book,
// the verses of one volume or of several side by side (a table), chapter headings and
// paragraph marks from the chosen sources, cross-reference and commentary links after
// each verse, inline commentaries, reading-plan bars and a footer. The document built
// here is what the Bible pane relies on:
//   checkpoints named "_HEADER_SECTION_" / "_FOOTER_SECTION_" around header and footer;
//   an unnamed checkpoint tagged "_ZV_VLIDX:" + verse number before each verse (and
//   "_ZV_VLIDX:-1" after the last), "_ZV_MODID:" + id before an inline commentary;
//   tables named "bible_view_header_table", "bible_view_table", "reading_plan_tbl_start"
//   and "reading_plan_tbl_stop"; command tags "cmd:viewCh:" + chapter index,
//   "cmd:scrollToTop", "cmd:rpDone", "cmd:rpClose".
#include <functional>
#include <QString>
#include "RvDocument.h"
#include "TReadingPlan.h"
#include "TVolume.h"
#include "zvConst.h"

class TParsingHelper;
class TModule;

namespace RvBibleUtil {

// The chapter of the first mark's verse in one volume (the options must be loaded).
void RenderChapter(RvDocument& editor, TVolume* volume, const TReadingPlanSessions& sessions,
                   TParsingHelper& state, const TVsRefArray& marks);
// The same for several volumes side by side (or stacked).
void RenderVolumes(RvDocument& editor, const TVolumes& volumes, const TReadingPlanSessions& sessions,
                   TParsingHelper& state, const TVsRefArray& marks);
// RenderBody for one volume.
void RenderBodySingle(RvDocument& editor, TVolume* volume, const TReadingPlanSessions& sessions, bool final,
                      TParsingHelper& state, const TVsRefArray& marks, const TBCVR& range);
// Appends header, verses and footer of the range to the document. final: no further body
// follows in this document (the finishing touches run).
void RenderBody(RvDocument& editor, const TVolumes& volumes, const TReadingPlanSessions& sessions, bool final,
                TParsingHelper& state, const TVsRefArray& marks, const TBCVR& range);
// The verse number of a verse of the chapter, or "chapter:verse" (with the book's short
// name when withBook and the verse opens its book) for a verse outside it; native digits.
QString VerseNumberText(int verseIndex, int chapterIndex, bool withBook);

// Renders one commentary entry into a document part (inline commentaries and topic tips)
// as the study pane shows topics: fonts, links, writing direction, self links.
bool RenderInlineTopic(RvDocument& editor, RvPart& target, TModule* module, int32_t topicId);

} // namespace RvBibleUtil
