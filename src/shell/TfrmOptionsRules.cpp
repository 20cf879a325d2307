// Which controls of the Bible view options dialog a check box or a choice enables. A rule
// runs when its control changes (by the user or by loading, hence `toggled`), and once
// more for the whole page after it has been loaded.
#include "TfrmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include "TVolume.h"
#include "uFrmStrongMorphAdvanced.h"
#include "zvLanguage.h"
#include "zvCheckListModel.h"

namespace {

// Reads the tick alone, whether or not the control is enabled, so a rule that uses it has to test
// by itself what the control depends on. QAbstractButton covers check boxes and radio buttons
// alike.
bool On(const TfrmOptions* d, const char* name)
{
    return d->Ctl<QAbstractButton>(name)->isChecked();
}

// On and enabled: a dependent control counts only while its own control is usable.
bool Active(const TfrmOptions* d, const char* name)
{
    // The control's enabled state must be up to date, so a rule sets it first and asks afterwards.
    // Ticked but disabled gives false: with chkBStrongs off, a ticked chkBStrongsInstead does not
    // open its text box.
    auto* b = d->Ctl<QAbstractButton>(name);
    return b->isChecked() && b->isEnabled();
}

} // namespace

// Looks the controls up by name and gives them all the same state. The names are strings the
// compiler cannot check, so a renamed control must be renamed in these lists too. Only the enabled
// flag changes: a tick in a disabled control stays and counts again once it is enabled.
void TfrmOptions::SetEnabled(std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        Ctl<QWidget>(name)->setEnabled(on);
}

// A second call would connect the signals again and run the rules twice per change. A trigger
// reruns the whole rule of its page, so no rule needs to know which control changed.
void TfrmOptions::ConnectRules()
{
    // A check box or radio button that a rule reads belongs in its page's row. Left out, the
    // controls depending on it would keep their old state until another trigger ran the rule.
    const struct {
        int page;
        std::initializer_list<const char*> controls;
    } triggers[] = {
        {pgBible, {"chkBWOJ", "chkBAdded", "chkBOTQuotes", "chkBOthersFont"}},
        {pgBibleParallel, {"chkBVerseInView", "chkBParAltClr"}},
        {pgBibleHeadings, {"chkBHeadings", "optBHeadingsNo", "optBHeadingsFrom", "optBHeadingsAlways", "chkBParas",
                           "optBParasNo", "optBParasFrom", "optBParasAlways"}},
        {pgBibleStrongMorph, {"chkBStrongs", "chkBStrongsInstead", "chkBStrongWordPopup", "optBStrongsInsteadText",
                              "optBStrongsInsteadOrig"}},
        {pgBibleMorph, {"chkBMorph", "chkBMorphInstead"}},
        {pgBibleXRefsFootnotes, {"chkBFootnotes", "chkBXrefs", "chkBXRefsBidi", "chkBXrefsOverlay",
                                 "optBXrefsOverlayAlways", "optBXrefsOverlayOnly"}},
        {pgCmtLinks, {"chkBCmtLinks", "optBAllCmtLinks", "optBGivenCmtLinks"}},
        {pgBibleCmts, {"chkBCmts", "chkBCmtsTitle", "chkBCmtMerge", "optBCmtsAfter", "optBCmtsBeside",
                       "chkBCmtBackcolor", "chkBCmtLighten"}},
        {pgBibleDcts, {"chkBDcts", "optBDctsSame", "optBDctsSeparate"}},
    };
    // The page is copied into the lambda because t is gone when the signal fires. Switching
    // between two listed radio buttons toggles both and runs the rule twice, which does no harm as
    // rules work from the current states.
    for (const auto& t : triggers)
        for (const char* name : t.controls)
            connect(Ctl<QAbstractButton>(name), &QAbstractButton::toggled, this, [this, page = t.page] { ApplyRules(page); });
    // A combo box has no toggled signal, so this trigger stands outside the table. RuleXrefs reads
    // its index for the merge option.
    connect(Ctl<QComboBox>("cmbBXRefs"), &QComboBox::currentIndexChanged, this,
            [this] { ApplyRules(pgBibleXRefsFootnotes); });
    // The same set for every Bible: "All modules" is chosen and shown.
    connect(Ctl<QRadioButton>("optBDctsSame"), &QRadioButton::toggled, this, [this](bool same) {
        // Acts only when the button is switched on. An empty list has no entry 0 to choose;
        // otherwise the new index leads on to cmbBDctsChange through the connection below.
        if (same && cmbBDcts->count() > 0 && cmbBDcts->currentIndex() != 0)
            cmbBDcts->setCurrentIndex(0);
    });
    connect(cmbBDcts, &QComboBox::currentIndexChanged, this, [this] { cmbBDctsChange(); });
    // The model reports through a callback, not a signal, so assigning another handler would
    // replace this one.
    DctsModel->OnCheckChanged = [this](int) { LookupDictionaryChecked(); };
    connect(Ctl<QCheckBox>("chkBDctsBooksAlso"), &QCheckBox::toggled, this, [this] { FillLookupDictionaries(); });
    connect(lstLU->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateLookupMoveButtons(); });
    connect(cmdOrganizeXrefs, &QPushButton::clicked, this, &TfrmOptions::OrganizeXrefs);
    for (QLabel* link : {lblBStrongMorphAdvanced, lblBStrongMorphAdvanced2})
        connect(link, &QLabel::linkActivated, this, [this] { TfrmStrongMorphAdvanced::Execute(this); });
}

// A page without a case is left alone, so a new rule needs a case here besides its row in the
// trigger table.
void TfrmOptions::ApplyRules(int page)
{
    switch (page) {
    case pgBible: RuleBible(); break;
    case pgBibleParallel: RuleParallel(); break;
    case pgBibleHeadings: RuleHeadings(); break;
    case pgBibleStrongMorph: RuleStrongs(); break;
    case pgBibleMorph: RuleMorph(); break;
    case pgBibleXRefsFootnotes: RuleXrefs(); break;
    case pgCmtLinks: RuleCmtLinks(); break;
    case pgBibleCmts: RuleInlineCmts(); break;
    case pgBibleDcts: RuleDcts(); break;
    // The move buttons follow the current row of lstLU, so this page is refreshed by the selection
    // signal and has no row in the trigger table.
    case pgLookupOptions: UpdateLookupMoveButtons(); break;
    default: break;
    }
}

// The four check boxes do not depend on each other, so the order of these lines is free.
void TfrmOptions::RuleBible()
{
    SetEnabled({"clrBWOJ"}, On(this, "chkBWOJ"));
    SetEnabled({"chkBAddedItalic", "chkBAddedBrackets", "clrBAdded", "lblBAddedColor"}, On(this, "chkBAdded"));
    SetEnabled({"clrBOTQuotes", "lblBOTQuotes"}, On(this, "chkBOTQuotes"));
    SetEnabled({"cmbBOthersFont"}, On(this, "chkBOthersFont"));
}

void TfrmOptions::RuleParallel()
{
    SetEnabled({"optBVerseCenter", "optBVerseTop", "optBVerseInView"}, On(this, "chkBVerseInView"));
    SetEnabled({"clrBParAlt"}, On(this, "chkBParAltClr"));
}

// Two levels: the check box opens its group, and within it the From or Always choice opens the
// alternate list. With chkBHeadings ticked and optBHeadingsNo chosen, the three options are usable
// while the label and cmbBHeadingsFrom stay disabled.
void TfrmOptions::RuleHeadings()
{
    const struct {
        const char* check;
        std::initializer_list<const char*> controls;
        const char* from;
        const char* always;
        const char* label;
        QComboBox* list;
    } groups[] = {
        {"chkBHeadings",
         {"optBHeadingsNo", "optBHeadingsFrom", "optBHeadingsAlways", "chkBHeadingsPara", "lblBHeadingsColor", "clrBHeadings"},
         "optBHeadingsFrom", "optBHeadingsAlways", "lblBHeadingsAlternate", cmbBHeadingsFrom},
        {"chkBParas", {"optBParasNo", "optBParasFrom", "optBParasAlways", "chkBParasPara"}, "optBParasFrom",
         "optBParasAlways", "lblBParasAlternate", cmbBParasFrom},
    };
    for (const auto& g : groups) {
        const bool on = On(this, g.check);
        SetEnabled(g.controls, on);
        // The alternate source counts only when it may be used.
        const bool alternate = on && (On(this, g.from) || On(this, g.always));
        SetEnabled({g.label}, alternate);
        g.list->setEnabled(alternate);
        // A usable list should not stand without a choice, so index -1 becomes 0. An empty list is
        // skipped because it has no entry 0.
        if (alternate && g.list->currentIndex() < 0 && g.list->count() > 0)
            g.list->setCurrentIndex(0);
    }
}

// Works from the outside in, and the order counts: chkBStrongs sets the state of
// chkBStrongsInstead, Active reads that to set optBStrongsInsteadOrig, and only then can
// chkUseOrigFont be decided.
void TfrmOptions::RuleStrongs()
{
    const bool strongs = On(this, "chkBStrongs");
    SetEnabled({"lblBStrongsDct", "cmbBStrongsDct", "lblBStrongsColor", "clrBStrongs", "chkBStrongsInstead",
                "chkBStrongsCTRL", "lblBStrongsFontSize", "cmbBStrongsFontSize"},
               strongs);
    // The hover needs numbers marked on the words themselves; a Bible whose numbers only
    // follow the words would silently keep showing them.
    bool wordMarkers = true;
    try {
        // With no Bible shown there is nothing to rule the hover out, so markers are assumed.
        wordMarkers = !ShownBible || ShownBible->FirstVerseHasStrongMarker();
    } catch (const std::exception&) {
        wordMarkers = true;  // unreadable now: the option stays as the user left it
    }
    auto* popup = Ctl<QCheckBox>("chkBStrongWordPopup");
    // The tick is left alone, so the choice returns with a Bible that has markers. The tooltip
    // depends on the markers only: with chkBStrongs off and markers present, the box is disabled
    // without a tooltip.
    popup->setEnabled(strongs && wordMarkers);
    popup->setToolTip(wordMarkers ? QString() : Translate("rc_strongs_popup_no_word_markers"));
    const bool instead = Active(this, "chkBStrongsInstead");
    SetEnabled({"optBStrongsInsteadText", "optBStrongsInsteadOrig", "txtBStrongsInstead"}, instead);
    SetEnabled({"chkUseOrigFont"}, Active(this, "optBStrongsInsteadOrig"));
}

void TfrmOptions::RuleMorph()
{
    SetEnabled({"lblBMorphDct", "cmbBMorphDct", "lblBMorphColor", "clrBMorph", "chkBMorphInstead", "chkBMorphCTRL",
                "lblBMorphFontSize", "cmbBMorphFontSize", "chkBMorphWordPopup"},
               On(this, "chkBMorph"));
    // Has to follow the call above, which sets the enabled state that Active reads.
    SetEnabled({"txtBMorphInstead"}, Active(this, "chkBMorphInstead"));
}

void TfrmOptions::RuleXrefs()
{
    SetEnabled({"cmbBFootnotes", "clrBFootnotes", "lblBFootnotesPos", "lblBFootnotesColor"}, On(this, "chkBFootnotes"));
    const bool xrefs = On(this, "chkBXrefs");
    SetEnabled({"lblBXrefsPos", "cmbBXRefs", "lblBXrefsColor", "clrBXrefs", "chkBXRefsBidi", "chkBXrefsCTRL",
                "chkBXrefsOverlay"},
               xrefs);
    // Merging applies to the links with a star only.
    SetEnabled({"chkBXRefsMerge"}, xrefs && Ctl<QComboBox>("cmbBXRefs")->currentIndex() == 0);
    // chkBXRefsBidi and chkBXrefsOverlay took their enabled state from xrefs above, so with
    // chkBXrefs off Active gives false for both even when they are ticked.
    SetEnabled({"lblBXrefsBackChar", "txtBXrefsBackChar"}, Active(this, "chkBXRefsBidi"));
    const bool overlay = Active(this, "chkBXrefsOverlay");
    SetEnabled({"lblXrefsOverlayList", "lstBXrefs", "optBXrefsOverlayAlways", "optBXrefsOverlayOnly",
                "lblXRefsOverlayTip", "cmdOrganizeXrefs"},
               overlay);
    // overlay already covers both outer check boxes, so the plain tick is enough here.
    SetEnabled({"chkBXrefsHideOriginal"}, overlay && On(this, "optBXrefsOverlayAlways"));
}

void TfrmOptions::RuleCmtLinks()
{
    const bool on = On(this, "chkBCmtLinks");
    SetEnabled({"cmbBCmtLinksPopup", "lblBCmtsLinksColor", "lblBCmtLinksPopup", "clrBCmtLinks", "optBAllCmtLinks",
                "optBGivenCmtLinks"},
               on);
    // With chkBCmtLinks off the list stays disabled even though optBGivenCmtLinks may still be
    // chosen.
    SetEnabled({"lblCmtLinksChoose", "lstBCmtLinks"}, on && On(this, "optBGivenCmtLinks"));
}

void TfrmOptions::RuleInlineCmts()
{
    const bool on = On(this, "chkBCmts");
    SetEnabled({"optBCmtsAfter", "optBCmtsBeside", "lstBInlineCmts", "edtBCmtIdent", "lblBCmtIndent", "chkBCmtBackcolor",
                "chkBCmtsTitle", "chkBCmtLighten", "chkBCmtsHeader", "lblBCmtChooseCmts", "lblBCmtNotice"},
               on);
    // These lines join the main switch with the plain tick instead of using Active, so they do not
    // rely on the call above having run first.
    SetEnabled({"chkBCmtMerge"}, on && On(this, "optBCmtsBeside"));
    SetEnabled({"clrBCmtBack"}, on && On(this, "chkBCmtBackcolor"));
    SetEnabled({"clrBCmtBackTitle", "clrBCmtTitle", "lblBCmtBackcolorTitle", "lblBCmtColorTitle"},
               on && On(this, "chkBCmtsTitle"));
    SetEnabled({"cmbBCmtLighten"}, on && On(this, "chkBCmtLighten"));
}

void TfrmOptions::RuleDcts()
{
    const bool on = On(this, "chkBDcts");
    SetEnabled({"optBDctsSame", "optBDctsSeparate", "chkBDctsCtrl", "chkBDctsUseLemma", "lstBDcts", "chkBDctsAll",
                "lblBDctsLookup", "lblBDctsNotice", "chkBDctsBooksAlso"},
               on);
    // The module choice matters only when the Bibles have separate sets. With optBDctsSame chosen
    // it is disabled, and the handler in ConnectRules has moved it to entry 0.
    SetEnabled({"lblBDctsModule", "cmbBDcts", "lblBDctsModules"}, on && On(this, "optBDctsSeparate"));
}
