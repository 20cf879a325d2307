// The Bible view options dialog's key table: every plain key with the control that shows
// it, loaded and saved the same way; keys with a form of their own (fonts, the background,
// the verse-into-view value) follow. Types and defaults come from the settings catalogue.
#include "TfrmOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "TTntMemIniFile.h"
#include "zvBibleViewKeys.h"
#include "zvCheckListModel.h"
#include "zvColorButton.h"
#include "zvSpTbxFontComboBox.h"
#include "zvFontSubstitutes.h"

namespace {

// The kind of a row selects the case that both LoadKeys and SaveKeys run for it, so a new kind
// needs a case in each of the two switches, and the two must be inverses: what one writes, the
// other has to read back into the same control state.
enum class TBind {
    Check,   // a check box (or one radio button): checked = true
    Choice,  // two radio buttons: the first for true, the second for false
    Color,   // a colour button
    Text,    // a text box
    Digits,  // a text box of at most MaxDigits digits
    Index,   // a list's position; a stored number outside the list gives the default
    Size,    // a relative font size from the list; any other text shows "+3"
    Radios,  // one of up to three radio buttons, each standing for a number
};

// One row of the table. Rows are filled by position, so the order of the fields matters and a new
// field belongs at the end with a default. The control is given by object name and looked up
// through Ctl when its page loads or saves; a misspelt name or a wrong widget type therefore
// compiles and throws only then.
struct TKeyControl {
    int Page;
    const char* Key;
    TBind Bind;
    const char* Control;
    const char* Other = nullptr;   // Choice: the radio button for false; Radios: the second
    const char* Third = nullptr;   // Radios: the third
    // The numbers run parallel to Control, Other and Third: Values[0] belongs to Control,
    // Values[1] to Other, Values[2] to Third.
    int Values[3] = {0, 0, 0};     // Radios: the numbers of the three buttons
    // Used by Digits rows only. A Digits row that left it at 0 would accept nothing but empty text
    // and replace every stored number by the default.
    int MaxDigits = 0;
};

using P = TfrmOptions;
using B = TBind;

// A plain key needs just a row here to be both loaded and saved. Rows are picked by their Page
// field, so the grouping is for the reader, but within a page the controls are set in row order.
// Digits rows spell out nullptr, nullptr and {} to reach MaxDigits: the indent row ends in 2 and
// takes up to "99", the delay row ends in 3 and takes up to "999".
const TKeyControl KeyTable[] = {
    // Fonts colors and styles
    {P::pgBible, "dbv.def.header.color", B::Color, "clrHeader"},
    {P::pgBible, "dbv.def.link.color", B::Color, "clrLink"},
    {P::pgBible, "dbv.def.hover.color", B::Color, "clrHover"},
    {P::pgBible, "dbv.def.font.color", B::Color, "clrDefFont"},
    {P::pgBible, "dbv.def.back.color", B::Color, "clrDefBack"},
    {P::pgBible, "font.name.others.user", B::Check, "chkBOthersFont"},
    {P::pgBible, "dbv.show.header.footer", B::Check, "chkBHeaderFooter"},
    {P::pgBible, "dbv.thick.underline", B::Check, "chkThickUnderline"},
    {P::pgBible, "dbv.active.verse.color", B::Color, "clrActiveVerse"},
    {P::pgBible, "dbv.woj", B::Check, "chkBWOJ"},
    {P::pgBible, "dbv.woj.color", B::Color, "clrBWOJ"},
    {P::pgBible, "dbv.added", B::Check, "chkBAdded"},
    {P::pgBible, "dbv.added.italic", B::Check, "chkBAddedItalic"},
    {P::pgBible, "dbv.added.brackets", B::Check, "chkBAddedBrackets"},
    {P::pgBible, "dbv.added.color", B::Color, "clrBAdded"},
    {P::pgBible, "dbv.ot.quotes", B::Check, "chkBOTQuotes"},
    {P::pgBible, "dbv.ot.quotes.color", B::Color, "clrBOTQuotes"},
    // General behavior and Compare view options
    {P::pgBibleParallel, "dbv.show.fmt", B::Check, "chkBUserHighlighting"},
    {P::pgBibleParallel, "dbv.mwheel.moves.verse", B::Check, "chkBMWheelMovesVerse"},
    {P::pgBibleParallel, "dbv.no.verse.highlight.in.grab.mode", B::Check, "chkGrabNoHighlight"},
    {P::pgBibleParallel, "dbv.par.vertical", B::Choice, "optBParVer", "optBParHor"},
    {P::pgBibleParallel, "dbv.par.header", B::Check, "chkBParHeader"},
    {P::pgBibleParallel, "dbv.par.alt.clr.use", B::Check, "chkBParAltClr"},
    {P::pgBibleParallel, "dbv.par.alt.clr", B::Color, "clrBParAlt"},
    {P::pgBibleParallel, "dbv.par.hide.vols", B::Check, "chkBParHideVol"},
    // Paragraphs and headings
    {P::pgBibleHeadings, "dbv.paragraph.mode", B::Choice, "optBParagraphMode", "optBNormalMode"},
    {P::pgBibleHeadings, "dbv.chapter.headings", B::Check, "chkBHeadings"},
    {P::pgBibleHeadings, "dbv.chapter.headings.alt", B::Radios, "optBHeadingsNo", "optBHeadingsFrom",
     "optBHeadingsAlways", {-1, 0, 1}},
    {P::pgBibleHeadings, "dbv.chapter.headings.para", B::Check, "chkBHeadingsPara"},
    {P::pgBibleHeadings, "dbv.chapter.headings.color", B::Color, "clrBHeadings"},
    {P::pgBibleHeadings, "dbv.paras", B::Check, "chkBParas"},
    {P::pgBibleHeadings, "dbv.paras.alt", B::Radios, "optBParasNo", "optBParasFrom", "optBParasAlways", {-1, 0, 1}},
    {P::pgBibleHeadings, "dbv.paras.para", B::Check, "chkBParasPara"},
    // Strong's numbers
    {P::pgBibleStrongMorph, "dbv.strongs", B::Check, "chkBStrongs"},
    {P::pgBibleStrongMorph, "dbv.strongs.ctrl", B::Check, "chkBStrongsCTRL"},
    {P::pgBibleStrongMorph, "dbv.strongs.instead", B::Check, "chkBStrongsInstead"},
    {P::pgBibleStrongMorph, "dbv.strongs.instead.text", B::Text, "txtBStrongsInstead"},
    {P::pgBibleStrongMorph, "dbv.strongs.instead.orig", B::Choice, "optBStrongsInsteadOrig", "optBStrongsInsteadText"},
    {P::pgBibleStrongMorph, "dbv.strongs.instead.popup", B::Check, "chkBStrongWordPopup"},
    {P::pgBibleStrongMorph, "dbv.strongs.use.orig.font", B::Check, "chkUseOrigFont"},
    {P::pgBibleStrongMorph, "dbv.strongs.color", B::Color, "clrBStrongs"},
    {P::pgBibleStrongMorph, "dbv.strongs.font.size", B::Size, "cmbBStrongsFontSize"},
    // Morphology codes
    {P::pgBibleMorph, "dbv.morph", B::Check, "chkBMorph"},
    {P::pgBibleMorph, "dbv.morph.ctrl", B::Check, "chkBMorphCTRL"},
    {P::pgBibleMorph, "dbv.morph.instead", B::Check, "chkBMorphInstead"},
    {P::pgBibleMorph, "dbv.morph.instead.popup", B::Check, "chkBMorphWordPopup"},
    {P::pgBibleMorph, "dbv.morph.instead.text", B::Text, "txtBMorphInstead"},
    {P::pgBibleMorph, "dbv.morph.color", B::Color, "clrBMorph"},
    {P::pgBibleMorph, "dbv.morph.font.size", B::Size, "cmbBMorphFontSize"},
    // Footnotes and Cross-references
    {P::pgBibleXRefsFootnotes, "dbv.footnotes", B::Check, "chkBFootnotes"},
    {P::pgBibleXRefsFootnotes, "dbv.footnotes.pos", B::Index, "cmbBFootnotes"},
    {P::pgBibleXRefsFootnotes, "dbv.footnotes.color", B::Color, "clrBFootnotes"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs", B::Check, "chkBXrefs"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.pos", B::Index, "cmbBXRefs"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.merge", B::Check, "chkBXRefsMerge"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.bidi", B::Check, "chkBXRefsBidi"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.ctrl", B::Check, "chkBXrefsCTRL"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.overlay", B::Check, "chkBXrefsOverlay"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.overlay.always", B::Choice, "optBXrefsOverlayAlways", "optBXrefsOverlayOnly"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.overlay.hide.original", B::Check, "chkBXrefsHideOriginal"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.color", B::Color, "clrBXrefs"},
    {P::pgBibleXRefsFootnotes, "dbv.xrefs.back.pattern", B::Text, "txtBXrefsBackChar"},
    // Commentary links
    {P::pgCmtLinks, "dbv.cmt.links", B::Check, "chkBCmtLinks"},
    {P::pgCmtLinks, "dbv.cmt.links.popup", B::Index, "cmbBCmtLinksPopup"},
    {P::pgCmtLinks, "dbv.cmt.links.color", B::Color, "clrBCmtLinks"},
    {P::pgCmtLinks, "dbv.cmt.links.all", B::Choice, "optBAllCmtLinks", "optBGivenCmtLinks"},
    // Inline commentaries
    {P::pgBibleCmts, "dbv.inline.cmts", B::Check, "chkBCmts"},
    {P::pgBibleCmts, "dbv.inline.cmts.after", B::Choice, "optBCmtsAfter", "optBCmtsBeside"},
    {P::pgBibleCmts, "dbv.inline.cmts.merge", B::Check, "chkBCmtMerge"},
    {P::pgBibleCmts, "dbv.inline.cmts.indent", B::Digits, "edtBCmtIdent", nullptr, nullptr, {}, 2},
    {P::pgBibleCmts, "dbv.inline.cmts.use.backcolor", B::Check, "chkBCmtBackcolor"},
    {P::pgBibleCmts, "dbv.inline.cmts.backcolor", B::Color, "clrBCmtBack"},
    {P::pgBibleCmts, "dbv.inline.cmts.title", B::Check, "chkBCmtsTitle"},
    {P::pgBibleCmts, "dbv.inline.cmts.backcolor.title", B::Color, "clrBCmtBackTitle"},
    {P::pgBibleCmts, "dbv.inline.cmts.color.title", B::Color, "clrBCmtTitle"},
    {P::pgBibleCmts, "dbv.inline.cmts.lighten", B::Check, "chkBCmtLighten"},
    {P::pgBibleCmts, "dbv.inline.cmts.lightenper", B::Index, "cmbBCmtLighten"},
    {P::pgBibleCmts, "dbv.inline.cmts.header", B::Check, "chkBCmtsHeader"},
    // Word lookup dictionaries (the sets and the chosen Bible have their own forms)
    {P::pgBibleDcts, "dbv.lookup", B::Check, "chkBDcts"},
    {P::pgBibleDcts, "dbv.lookup.same", B::Choice, "optBDctsSame", "optBDctsSeparate"},
    {P::pgBibleDcts, "dbv.lookup.lemma", B::Check, "chkBDctsUseLemma"},
    {P::pgBibleDcts, "dbv.lookup.ctrl", B::Check, "chkBDctsCtrl"},
    {P::pgBibleDcts, "dbv.lookup.all", B::Check, "chkBDctsAll"},
    {P::pgBibleDcts, "dbv.non.dcts.also", B::Check, "chkBDctsBooksAlso"},
    // Word click options (the order and check marks have their own form)
    {P::pgLookupOptions, "dbv.lookupoptions.all", B::Check, "chkLUAll"},
    // General options
    {P::pgGeneral, "dbv.lookup.delay", B::Digits, "editBDctsDelay", nullptr, nullptr, {}, 3},
};

// This text has to be an entry of the size lists. Otherwise findText gives -1, the list shows no
// selection, and saving would write an empty size.
const QString SizeFallback = QStringLiteral("+3");

// Tells whether a stored text may be shown in a Digits box. Empty text passes, so an empty value
// stays empty and is not replaced by the default; a sign, a point or an inner space fails.
bool AllDigits(const QString& text, int maxDigits)
{
    if (text.size() > maxDigits)
        return false;
    // isDigit accepts decimal digits of every script, for example the Arabic-Indic three (U+0663).
    // The second test keeps only 0 to 9, which have the lowest codes among such digits.
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    return true;
}

} // namespace

// Shows the stored values of one page's plain keys by walking the whole table and skipping the
// rows of other pages. The settings are only read: a value that does not fit its control is
// replaced on screen, and the stored one changes only when SaveKeys runs.
void TfrmOptions::LoadKeys(int page, const TTntMemIniFile& ini)
{
    const QString section = Section();
    for (const TKeyControl& k : KeyTable) {
        if (k.Page != page)
            continue;
        switch (k.Bind) {
        case TBind::Check:
            // QAbstractButton is the common base of check boxes and radio buttons, so the cast in
            // Ctl succeeds for either.
            Ctl<QAbstractButton>(k.Control)->setChecked(BibleViewKeys::ReadBool(ini, section, k.Key));
            break;
        case TBind::Choice: {
            const bool on = BibleViewKeys::ReadBool(ini, section, k.Key);
            // The button that should be on is checked, and its exclusive group clears the other.
            // Calling setChecked(false) instead would not work, since Qt does not let the checked
            // button of an exclusive group be switched off that way.
            Ctl<QRadioButton>(on ? k.Control : k.Other)->setChecked(true);
            break;
        }
        case TBind::Color:
            Ctl<TZvColorButton>(k.Control)->SetColor(RvColor(BibleViewKeys::ReadColor(ini, section, k.Key)));
            break;
        case TBind::Text:
            Ctl<QLineEdit>(k.Control)->setText(BibleViewKeys::ReadText(ini, section, k.Key));
            break;
        case TBind::Digits: {
            // With MaxDigits 3, " 250 " shows as "250", while "1000" and "-5" fail AllDigits and
            // show the catalogue's default text.
            const QString stored = BibleViewKeys::ReadText(ini, section, k.Key).trimmed();
            Ctl<QLineEdit>(k.Control)->setText(
                AllDigits(stored, k.MaxDigits) ? stored : BibleViewKeys::DefaultText(BibleViewKeys::Find(k.Key)));
            break;
        }
        case TBind::Index: {
            auto* box = Ctl<QComboBox>(k.Control);
            const int stored = BibleViewKeys::ReadInt(ini, section, k.Key);
            // The list must already have its items, because count() is the upper limit: with four
            // items, 3 is selected and 4 or -1 gives the default. The default is not tested here,
            // so it has to be a valid position itself.
            box->setCurrentIndex(stored >= 0 && stored < box->count() ? stored : BibleViewKeys::DefaultNumber(k.Key));
            break;
        }
        case TBind::Size: {
            auto* box = Ctl<QComboBox>(k.Control);
            // The size is matched as text, not as a number, so a stored "3" does not match an
            // entry "+3" and ends at the fallback.
            const int at = box->findText(BibleViewKeys::ReadText(ini, section, k.Key).trimmed());
            box->setCurrentIndex(at >= 0 ? at : box->findText(SizeFallback));
            break;
        }
        case TBind::Radios: {
            const int stored = BibleViewKeys::ReadInt(ini, section, k.Key);
            const char* names[3] = {k.Control, k.Other, k.Third};
            // Holds a position in names and Values, not a stored number; -1 means no match yet.
            // For the values {-1, 0, 1} a stored 0 gives position 1, the button in Other, and a
            // stored 7 matches nothing.
            int chosen = -1;
            for (int i = 0; i < 3; ++i)
                if (k.Values[i] == stored)
                    chosen = i;
            if (chosen < 0)  // a number no button stands for: the default's button
                for (int i = 0; i < 3; ++i)
                    if (k.Values[i] == BibleViewKeys::DefaultNumber(k.Key))
                        chosen = i;
            // The index is used without a further test, so the default of each Radios key must be
            // one of the numbers in its row.
            Ctl<QRadioButton>(names[chosen])->setChecked(true);
            break;
        }
        }
    }
}

// The counterpart of LoadKeys: it passes a value for nearly every row of the page, whether or not
// the user changed it. A stored value that LoadKeys replaced on screen, such as an index outside
// the list, is thus overwritten by the replacement.
void TfrmOptions::SaveKeys(int page, TTntMemIniFile& ini)
{
    const QString section = Section();
    for (const TKeyControl& k : KeyTable) {
        if (k.Page != page)
            continue;
        switch (k.Bind) {
        case TBind::Check:
            BibleViewKeys::WriteBool(ini, section, k.Key, Ctl<QAbstractButton>(k.Control)->isChecked());
            break;
        case TBind::Choice:
            // Only the first button is asked. The second stands for false, so its state adds
            // nothing.
            BibleViewKeys::WriteBool(ini, section, k.Key, Ctl<QRadioButton>(k.Control)->isChecked());
            break;
        case TBind::Color:
            BibleViewKeys::WriteInt(ini, section, k.Key, int(Ctl<TZvColorButton>(k.Control)->Color()));
            break;
        case TBind::Text:
        case TBind::Digits:
            // The text goes out as typed, without trimming or a digit check; for Digits rows that
            // check happens in LoadKeys at the next reading.
            BibleViewKeys::WriteText(ini, section, k.Key, Ctl<QLineEdit>(k.Control)->text());
            break;
        case TBind::Index:
            // A list without a selection reports -1, which is stored as 0, the first position.
            BibleViewKeys::WriteInt(ini, section, k.Key, std::max(0, Ctl<QComboBox>(k.Control)->currentIndex()));
            break;
        case TBind::Size:
            BibleViewKeys::WriteText(ini, section, k.Key, Ctl<QComboBox>(k.Control)->currentText());
            break;
        case TBind::Radios: {
            const char* names[3] = {k.Control, k.Other, k.Third};
            // If none of the three buttons is checked, nothing is written and the stored number
            // stays.
            for (int i = 0; i < 3; ++i)
                if (Ctl<QRadioButton>(names[i])->isChecked())
                    BibleViewKeys::WriteInt(ini, section, k.Key, k.Values[i]);
            break;
        }
        }
    }
}

// Loads what does not fit the pattern of one key for one control: values that need converting,
// keys that share a control, and lists that must be filled before anything in them can be
// selected. A page without such keys falls through to the default case.
void TfrmOptions::LoadSpecial(int page, const TTntMemIniFile& ini)
{
    const QString section = Section();
    switch (page) {
    case pgBible:
        // A face the system lacks shows as the installed face drawn in its place.
        cmbBDefFont->SetText(FontSubstitutes::InstalledFamilyFor(BibleViewKeys::ReadText(ini, section, "font.name")));
        cmbBOthersFont->SetText(
            FontSubstitutes::InstalledFamilyFor(BibleViewKeys::ReadText(ini, section, "font.name.others")));
        LoadBackground(ini);
        break;
    case pgBibleParallel: {
        // One signed number: the sign is the check box, the size the choice (1..3).
        const int stored = BibleViewKeys::ReadInt(ini, section, "dbv.verse.in.view");
        // A stored -2 gives magnitude 2 with the box cleared, so the choice survives while the
        // option is off. 0 and sizes above 3 take the size of the default.
        int magnitude = std::abs(stored);
        if (magnitude < 1 || magnitude > 3)
            magnitude = std::abs(BibleViewKeys::DefaultNumber("dbv.verse.in.view"));
        // The sign comes from the stored number even when the size was replaced: 5 leaves the box
        // checked, 0 leaves it cleared.
        Ctl<QCheckBox>("chkBVerseInView")->setChecked(stored > 0);
        // The order is part of the stored format: centre is 1, top is 2, in view is 3. SaveSpecial
        // uses the same numbers, so both places must change together.
        const char* names[] = {"optBVerseCenter", "optBVerseTop", "optBVerseInView"};
        Ctl<QRadioButton>(names[magnitude - 1])->setChecked(true);
        break;
    }
    case pgBibleHeadings:
        // The lists must be filled first, because the ids below are looked up in their items.
        FillAlternateSources();
        for (const auto& [box, key] : {std::pair{cmbBHeadingsFrom, "dbv.chapter.headings.alt.id"},
                                       std::pair{cmbBParasFrom, "dbv.paras.alt.id"}}) {
            const QString id = BibleViewKeys::ReadText(ini, section, key);
            // An id that is not in the list makes findData return -1, which clears the selection;
            // SaveSpecial then skips the key, so the stored id is kept. An empty id leaves the
            // selection as the filling left it.
            if (!id.isEmpty())
                box->setCurrentIndex(box->findData(id));
        }
        break;
    case pgBibleStrongMorph:
        FillDictionaryChoice(cmbBStrongsDct, true, ini);
        break;
    case pgBibleMorph:
        FillDictionaryChoice(cmbBMorphDct, false, ini);
        break;
    case pgBibleXRefsFootnotes:
        // split keeps empty parts here, so an empty setting arrives as a list with one empty
        // string, not as an empty list.
        FillXrefSets(BibleViewKeys::ReadText(ini, section, "dbv.xrefs.overlay.userlist").split(u'|'),
                     BibleViewKeys::ReadText(ini, section, "dbv.xrefs.overlay.list").split(u'|'));
        break;
    case pgCmtLinks:
    // Both commentary pages store their ids in the same form and differ only in key and model, so
    // they share this case.
    case pgBibleCmts: {
        const bool links = page == pgCmtLinks;
        const QString list = BibleViewKeys::ReadText(ini, section, links ? "dbv.cmt.links.list" : "dbv.inline.cmts.list");
        QStringList ids;
        // The text "a1", b2,"" gives a1 and b2: spaces and one pair of quotes are removed, and an
        // entry that is then empty is dropped. The split takes no notice of quotes, so an id must
        // not contain a comma.
        for (QString id : list.split(u',', Qt::SkipEmptyParts)) {
            id = id.trimmed();
            // The length test keeps a lone quote mark from counting as both the opening and the
            // closing one.
            if (id.size() >= 2 && id.startsWith(u'"') && id.endsWith(u'"'))
                id = id.mid(1, id.size() - 2);
            if (!id.isEmpty())
                ids << id;
        }
        FillCommentaries(links ? CmtLinksModel : InlineCmtsModel, ids);
        break;
    }
    case pgBibleDcts:
        LoadLookupSets(ini);
        break;
    case pgLookupOptions:
        LoadLookupOptions(ini);
        break;
    default:
        break;
    }
}

// Writes back what LoadSpecial showed, and must run only for a page that was loaded. Several lists
// are filled by loading, and an unfilled check list has no checked values, so saving it would
// replace the stored list with an empty one.
void TfrmOptions::SaveSpecial(int page, TTntMemIniFile& ini)
{
    const QString section = Section();
    switch (page) {
    case pgBible:
        // An empty box leaves the stored font as it is.
        if (!cmbBDefFont->Text().trimmed().isEmpty())
            BibleViewKeys::WriteText(ini, section, "font.name", cmbBDefFont->Text().trimmed());
        if (!cmbBOthersFont->Text().trimmed().isEmpty())
            BibleViewKeys::WriteText(ini, section, "font.name.others", cmbBOthersFont->Text().trimmed());
        SaveBackground(ini);
        break;
    case pgBibleParallel: {
        // 1 stands for the centre button and also holds when no button is checked. With the top
        // button checked, the result is 2 when the box is on and -2 when it is off.
        int magnitude = 1;
        if (Ctl<QRadioButton>("optBVerseTop")->isChecked())
            magnitude = 2;
        else if (Ctl<QRadioButton>("optBVerseInView")->isChecked())
            magnitude = 3;
        BibleViewKeys::WriteInt(ini, section, "dbv.verse.in.view",
                                Ctl<QCheckBox>("chkBVerseInView")->isChecked() ? magnitude : -magnitude);
        break;
    }
    case pgBibleHeadings:
        for (const auto& [box, key] : {std::pair{cmbBHeadingsFrom, "dbv.chapter.headings.alt.id"},
                                       std::pair{cmbBParasFrom, "dbv.paras.alt.id"}})
            if (box->currentIndex() >= 0)
                BibleViewKeys::WriteText(ini, section, key, box->currentData().toString());
        break;
    case pgBibleStrongMorph:
    case pgBibleMorph: {
        // The chosen dictionary goes to the pane and to "general", where the program looks
        // first for panes that have none.
        QComboBox* box = page == pgBibleStrongMorph ? cmbBStrongsDct : cmbBMorphDct;
        const char* key = page == pgBibleStrongMorph ? "dbv.strongs.dct" : "dbv.morph.dct";
        // Without a selection neither section is touched. When the dialog edits "general" itself,
        // the second write just repeats the first.
        if (box->currentIndex() >= 0) {
            const QString id = box->currentData().toString();
            BibleViewKeys::WriteText(ini, section, key, id);
            BibleViewKeys::WriteText(ini, QStringLiteral("general"), key, id);
        }
        break;
    }
    case pgBibleXRefsFootnotes: {
        // One check list holds two kinds of entry, told apart by a prefix on the value: "set:12"
        // goes to sets as "12", and "bible:abc" goes to bibles as "abc". The numbers given to mid
        // are the prefix lengths and must follow any change of a prefix. A value with neither
        // prefix is not saved.
        QStringList sets, bibles;
        for (const QVariant& v : XrefsModel->CheckedValues()) {
            const QString value = v.toString();
            if (value.startsWith(QLatin1String("set:")))
                sets << value.mid(4);
            else if (value.startsWith(QLatin1String("bible:")))
                bibles << value.mid(6);
        }
        // Both keys are written even when nothing is checked, so that clearing the last check mark
        // also clears the stored list. The separator must match the one LoadSpecial splits on.
        BibleViewKeys::WriteText(ini, section, "dbv.xrefs.overlay.userlist", sets.join(u'|'));
        BibleViewKeys::WriteText(ini, section, "dbv.xrefs.overlay.list", bibles.join(u'|'));
        break;
    }
    case pgCmtLinks:
    case pgBibleCmts: {
        const bool links = page == pgCmtLinks;
        QStringList quoted;
        // The checked ids a1 and b2 become "a1","b2", the form that LoadSpecial takes apart again.
        for (const QVariant& v : (links ? CmtLinksModel : InlineCmtsModel)->CheckedValues())
            quoted << u'"' + v.toString() + u'"';
        BibleViewKeys::WriteText(ini, section, links ? "dbv.cmt.links.list" : "dbv.inline.cmts.list", quoted.join(u','));
        break;
    }
    case pgBibleDcts:
        // The chosen entry is stored by its position in the list, not by an id; no selection
        // counts as the first entry.
        BibleViewKeys::WriteInt(ini, section, "dbv.lookup.modsidx", std::max(0, cmbBDcts->currentIndex()));
        SaveLookupSets(ini);
        break;
    case pgLookupOptions:
        SaveLookupOptions(ini);
        break;
    default:
        break;
    }
}

// The visible label is both display and state: it holds either the picture's path or the
// placeholder text of the hidden label, and SaveBackground reads the path back from it.
void TfrmOptions::LoadBackground(const TTntMemIniFile& ini)
{
    const QString section = Section();
    const QString image = BibleViewKeys::ReadText(ini, section, "dbv.background.image");
    lblBackgroundImagePathVisible->setText(image.isEmpty() ? lblBackgroundImagePath->text() : image);
    const int style = BibleViewKeys::ReadInt(ini, section, "dbv.background.style");
    // The style numbers are 1 for stretched, 2 for tiled and 4 for centred, the same as in
    // SaveBackground. For any other number none of the three items is checked.
    cmdBackgroundTiled->setChecked(style == 2);
    cmdBackgroundStretched->setChecked(style == 1);
    cmdBackgroundCentered->setChecked(style == 4);
    cmdBackgroundRemove->setChecked(image.isEmpty());
}

void TfrmOptions::SaveBackground(TTntMemIniFile& ini)
{
    const QString section = Section();
    // 0 is written when no style item is checked. Should more than one be checked, the order of
    // the tests decides: tiled, then stretched, then centred.
    int style = 0;
    if (cmdBackgroundTiled->isChecked())
        style = 2;
    else if (cmdBackgroundStretched->isChecked())
        style = 1;
    else if (cmdBackgroundCentered->isChecked())
        style = 4;
    BibleViewKeys::WriteInt(ini, section, "dbv.background.style", style);
    const QString shown = lblBackgroundImagePathVisible->text();
    // A visible text equal to the placeholder means there is no picture, and an empty path is
    // stored. The two labels must therefore change language together: a visible label still
    // holding the old wording would be saved as if it were a path.
    BibleViewKeys::WriteText(ini, section, "dbv.background.image",
                             shown == lblBackgroundImagePath->text() ? QString() : shown);
}
