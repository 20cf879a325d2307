#pragma once
// The display options of one Bible rendering. The view-options loader fills them from a
// Bible pane's settings and the volume shown, the verse renderer sets the search marks,
// and the markup converter reads them while it turns tagged verse text into rich text.
// The record refers to tables, sets and modules it does not own; its strings and arrays
// are values, copied with the record.
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>
#include "zvColor.h"

class TBHeadings;
class TBParas;
class TBibleHL;
class TBXrefs;
class TModule;

struct TBibleFormatOptions {
    bool ShowStrongs = false;          // dbv.strongs
    bool StrongsOnCtrl = false;        // dbv.strongs.ctrl: Strong's links open only with Ctrl
    QString StrongsInsteadText;        // shown in place of a Strong's number; empty = the number
    int32_t StrongsFontSize = 0;       // half-points
    QByteArray StrongFormat;           // strong.format: "%s" stands for the display text
    bool ShowMorph = false;            // dbv.morph
    bool MorphOnCtrl = false;          // dbv.morph.ctrl
    QString MorphInsteadText;          // shown in place of a morphology code; empty = the code
    int32_t MorphFontSize = 0;         // half-points
    int32_t MorphCase = 0;             // 1 lower-case codes, 2 upper-case codes
    QByteArray MorphFormat;            // morph.format
    bool ShowFootnotes = false;        // dbv.footnotes
    bool ShowXrefs = false;            // dbv.xrefs
    bool AddedItalic = false;          // added words in italics
    bool AddedBrackets = false;        // added words in brackets
    bool ShowHeaderFooter = false;     // dbv.show.header.footer
    bool ParagraphMode = false;        // dbv.paragraph.mode: verses run on inside paragraphs
    bool ShowOTQuotes = false;         // dbv.ot.quotes
    bool NbeFontStandard = false;      // volume property nbe.font.standard is "1"
    TColor FontColor = 0;              // dbv.def.font.color
    TColor HoverColor = 0;             // dbv.def.hover.color
    TColor LinkColor = 0;              // dbv.def.link.color
    TColor HeaderColor = 0;            // dbv.def.header.color
    TColor StrongsColor = 0;           // dbv.strongs.color
    TColor FootnotesColor = 0;         // dbv.footnotes.color
    TColor XrefsColor = 0;             // dbv.xrefs.color
    TColor MorphColor = 0;             // dbv.morph.color
    bool ShowWOJ = false;              // dbv.woj: words of Jesus coloured
    TColor WOJColor = 0;               // dbv.woj.color, or FontColor when ShowWOJ is off
    TColor AddedColor = 0;             // dbv.added.color, or FontColor when dbv.added is off
    TColor CmtLinksColor = 0;          // dbv.cmt.links.color
    TColor OTQuotesColor = 0;          // dbv.ot.quotes.color, or FontColor when quotes are off
    bool ThickUnderline = false;       // dbv.thick.underline
    bool ShowHeadings = false;         // chapter headings shown
    TBHeadings* HeadingsSource = nullptr;  // the headings table (not owned)
    TColor HeadingsColor = 0;          // dbv.chapter.headings.color
    bool ForeignHeadings = false;      // HeadingsSource is not the volume's own table
    TBibleHL* Highlights = nullptr;    // the pane's highlight set (not owned)
    bool ShowUserFormatting = false;   // dbv.show.fmt
    bool ShowParas = false;            // paragraph marks applied
    TBParas* ParasSource = nullptr;    // the paragraph-marks table (not owned)
    bool ParAltColorUse = false;       // dbv.par.alt.clr.use
    TColor ParAltColor = 0;            // dbv.par.alt.clr
    QByteArray FontName;               // font.name of the pane's section
    QByteArray OthersFontName;         // font for everything but the verse text
    QByteArray GreekFontName;          // font.greek.name
    QByteArray HebrewFontName;         // font.hebrew.name
    bool NoVerseHighlightInGrabMode = false;  // dbv.no.verse.highlight.in.grab.mode
    uint8_t FootnotesPos = 0;          // dbv.footnotes.pos: placement 0..5
    uint8_t XrefsPos = 0;              // dbv.xrefs.pos: placement 0..2
    uint8_t XrefNumbering = 0;         // 0 "*", 1/2 letters per verse/chapter, 3/4 numbers
    bool XrefsBiDi = false;            // dbv.xrefs.bidi
    bool XrefsMerge = false;           // dbv.xrefs.merge
    QString XrefsBackPattern;          // dbv.xrefs.back.pattern
    std::vector<TBXrefs*> OverlayXrefs;  // extra cross-reference sets (not owned)
    bool OverlayHideOriginal = false;  // the volume's own cross-references are hidden
    bool InlineCmts = false;           // dbv.inline.cmts
    bool InlineCmtsAfter = false;      // dbv.inline.cmts.after
    bool InlineCmtsMerge = false;      // dbv.inline.cmts.merge
    std::vector<TModule*> InlineCmtModules;  // commentaries shown inline (not owned)
    bool InlineUseBackColor = false;   // dbv.inline.cmts.use.backcolor
    TColor InlineBackColor = 0;        // dbv.inline.cmts.backcolor
    int32_t InlineIndent = 0;          // dbv.inline.cmts.indent
    bool InlineTitle = false;          // dbv.inline.cmts.title
    TColor InlineTitleBackColor = 0;   // dbv.inline.cmts.backcolor.title
    TColor InlineTitleColor = 0;       // dbv.inline.cmts.color.title
    int32_t InlineLightenPercent = 0;  // dbv.inline.cmts.lightenper, -1 when not lightened
    bool ShowCmtLinks = false;         // dbv.cmt.links
    uint8_t CmtLinksPopup = 0;         // dbv.cmt.links.popup
    std::vector<TModule*> CmtLinkModules;  // commentaries offered as links (not owned)
    QString StrongsDictionary;         // id of the Strong's dictionary
    QString MorphDictionary;           // id of the morphology dictionary
    TModule* StrongsInsteadDictionary = nullptr;  // its source words replace the numbers
    bool StrongsUseOrigFont = false;   // dbv.strongs.use.orig.font
    std::vector<QByteArray> MarkStrongs;  // Strong's numbers to mark (search hits)
    std::vector<QString> MarkMorph;    // morphology patterns to mark (search hits)
    bool MarkIgnoreCase = false;       // fold-lemma flag passed with MarkMorph
    QByteArray SeenOptionKeys;         // one-letter option keys met while converting
    QByteArray SwitchableKeys;         // dbv.switchable.keys
};
