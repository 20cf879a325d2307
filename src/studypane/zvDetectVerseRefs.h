#pragma once
// Verse references typed or pasted into an editor become Bible links. A detected reference
// keeps its text; its items take a link style (the settings' link look, remembering the
// style they had as the link style's next style) and the tag
// "zv://bible.*?id=" + the range + "|_AUTODETECT_|". The mark tells detected links from
// the user's own, so that detection may redo them, and Backspace or the undo command turn
// them back into the plain text they were.
//
// Everything works on the editor's QTextDocument positions: tagging changes formats only,
// so the text and its positions stay put while a whole pass walks the document, and the
// model is never read back in between.
#include <QByteArray>
#include <QString>
#include "zvConst.h"
#include "zvVerseRefPattern.h"

class RvEditor;
class RvPart;
class RvStyleSheet;

namespace VerseRefs {

// Process-wide switches (GUI thread only).
// While on, detection at the caret stops at once when the caret stands in any link (a
// whole module's pass that must not touch links already there).
extern bool SkipExistingLinks;
// While on, detection at the caret locks the editor's painting around its changes; a
// whole-text pass turns it off and locks once.
extern bool LockRedrawPerReference;

// The undo step names.
inline constexpr char UndoNameDetectAll[] = "Detect verse references";
inline constexpr char UndoNameDetectAtCaret[] = "Auto-detect verse reference";
inline constexpr char UndoNameUndoDetected[] = "Undo automatic verse recognition";
inline constexpr char AutoDetectMark[] = "_AUTODETECT_";

// The tag of a detected link to the range.
QByteArray DetectedRefTag(const TBCVR& range);

// The look of detected links, from section `general`: bookview.link.color,
// .backcolor, .hovercolor, .hoverbackcolor, .underline.
struct TDetectedLinkLook {
    uint32_t Color = 0xFF0000;
    uint32_t BackColor = 0x1FFFFFFF;
    uint32_t HoverColor = 0x000080;
    uint32_t HoverBackColor = 0x1FFFFFFF;
    bool Underline = false;
    static TDetectedLinkLook FromSettings();
};
// The link style for text of style `oldStyle`: a copy made a link with the look, naming
// the old style as the style to go back to unless the copy names one already; an equal
// style of the sheet is reused, else the copy is added as a non-standard style.
int DetectedLinkStyle(RvStyleSheet& sheet, int oldStyle, const TDetectedLinkLook& look);

// Links the reference that ends at the caret (no selection); returns the ranges read
// there (also those skipped). A caret in a module link does nothing; in a Bible link the
// user made, only while Alt is held. The first form asks the keyboard about Alt.
TBCVRs DetectVerseRefsAtCaret(RvEditor& editor, int contextBook, int contextChapter);
TBCVRs DetectVerseRefsAtCaret(RvEditor& editor, int contextBook, int contextChapter, bool altHeld);

// Whether a typed key may end a reference: Enter, a blank, ")", "]" or "}".
bool EndsTypedReference(int key, const QString& text);
// After such a key was typed: links the reference that ends before the typed character,
// as one undo step, and leaves the caret where it was.
void DetectVerseRefBeforeTyped(RvEditor& editor, int contextBook, int contextChapter, bool altHeld);

// Links every reference of the selection, or of the whole document without one, as one
// undo step; caret, selection and scroll position come back afterwards. Unless silent the
// status line shows the progress.
void DetectVerseRefsInText(RvEditor& editor, bool silent, int contextBook, int contextChapter);
// The entry point: a selection of table cells is detected cell by cell (every cell of
// the selected rectangle), anything else once.
void DetectVerseRefs(RvEditor& editor, bool silent, int contextBook, int contextChapter);

// Turns one detected link item back into plain text of its former style (one undo step);
// false when the item is no detected link.
bool UndoDetectedRef(RvEditor& editor, const RvPart* part, int item);
// Backspace at the end of detected link items turns them back into plain text; the key is
// then set to 0 (consumed) and no character is deleted. Other keys pass untouched.
void HandleDetectedRefBackspace(RvEditor& editor, int& key);

} // namespace VerseRefs

using VerseRefs::DetectVerseRefs;
using VerseRefs::DetectVerseRefsAtCaret;
using VerseRefs::DetectVerseRefsInText;
using VerseRefs::HandleDetectedRefBackspace;
using VerseRefs::UndoDetectedRef;

// The whole document (or the selection) of an editor linked for a context book and
// chapter (0 for none), silently: for callers that insert content, such as paste cleaning.
void DetectAllVerseRefs(RvEditor& editor, int contextBook, int contextChapter);
