// Preparing the hyperlink dialog for one use: the boxes refilled (keeping what was
// chosen), and an existing target read back into the choices that would build it.
#include "TfrmHyperlink.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "TModuleManager.h"
#include "TTopicSelectEdit.h"
#include "TURLData.h"
#include "TVolumeManager.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"

namespace {

// Refills a box with the texts, choosing again the entry that had the chosen text
// (else the first).
void Refill(QComboBox* box, const QStringList& texts)
{
    // The choice is remembered by text, since indexes shift when modules or Bibles come and go. Of
    // two entries with the same text the first is chosen, and an empty list leaves the index at
    // -1.
    const QString chosen = box->currentText();
    box->clear();
    box->addItems(texts);
    const int at = texts.indexOf(chosen);
    box->setCurrentIndex(at >= 0 ? at : (texts.isEmpty() ? -1 : 0));
}

} // namespace

// The order matters: the current module is set first because ReadTarget parses against it, and the
// boxes are refilled before the target is read because FindListed and ChooseModule search the
// lists behind them. An empty target instead clears the topic, verse and bookmark choices but
// keeps the kind of target and the module chosen last time.
void TfrmHyperlink::Prepare(const QString& target, const TModulePtr& module, int32_t topicId)
{
    CurrentModule = module;
    CurrentTopicId = topicId;
    QString base = optModCur->text();
    // The suffix of the previous call is cut off before a new one is added, otherwise a kept
    // dialog would collect one abbreviation per use. A caption that no longer ends with it, for
    // instance after being set anew, is taken whole.
    if (!m_curSuffix.isEmpty() && base.endsWith(m_curSuffix))
        base.chop(m_curSuffix.size());
    BaseCaption = base;
    m_curSuffix = module ? QStringLiteral(" (") + module->Abbrev + u')' : QString();
    optModCur->setText(BaseCaption + m_curSuffix);
    optModCur->setEnabled(module != nullptr);
    // The option for the current module was just disabled, so it must not stay the checked one.
    if (!module && optModCur->isChecked())
        optModBible->setChecked(true);

    FillBibleBox();
    FillModuleBoxes();
    if (FirstUse) {
        optModBible->setChecked(true);
        cmbBible->setCurrentIndex(cmbBible->count() > 0 ? 0 : -1);
        FirstUse = false;
    }

    if (!target.isEmpty()) {
        ReadTarget(target);
    } else {
        txtRef->SetTextEx({});
        edtTopics->SetTextEx({});
        cmbBkms->clear();
        cmbBkms2->clear();
        // The name lists are emptied together with their boxes, because an index into one is used
        // as an index into the other.
        m_anchors.clear();
        m_untilAnchors.clear();
        // Entry 1 is the default popup mode; BuildTopicTarget falls back to the same value when
        // nothing is chosen.
        cmbPopup->setCurrentIndex(1);
        for (QWidget* w : std::initializer_list<QWidget*>{lblBkms, cmbBkms, lblBkms2, cmbBkms2})
            w->setEnabled(false);
        txtTarget->clear();
        ClearBcvr(BibleRange);
        TargetModule.reset();
        TargetTopicId = 0;
        optModClick();
    }
    // Text that the caller has put in counts as typed by the user, so choosing another verse or
    // topic does not replace it. With an empty field the flag is false and the default text may
    // follow each choice.
    TextTyped = !txtText->text().isEmpty();
    SyncTargetModule();
    UpdateOK();

    // Focus is placed only when no control of the dialog holds it already. A disabled option
    // cannot take it, hence the fallback to Cancel.
    if (!focusWidget() || !isAncestorOf(focusWidget()) || focusWidget() == this) {
        QRadioButton* option = CheckedOption();
        if (option && option->isEnabled())
            option->setFocus();
        else
            cmdCancel->setFocus();
    }
}

void TfrmHyperlink::FillBibleBox()
{
    // Entry 0 is the default Bible and has a null volume, which ChosenBible also returns for it.
    // Each further volume is added to both lists in the same pass, so m_bibles[i] belongs to box
    // entry i.
    m_bibles = {nullptr};
    QStringList texts{Translate("rc_hyper_defbible")};
    // Stands in for the volumes when there is no volume manager, leaving just the default entry.
    const std::vector<TVolume*> none;
    for (TVolume* v : VolumeManager() ? VolumeManager()->Volumes : none) {
        m_bibles.push_back(v);
        texts << v->ShortTitle + QStringLiteral(" (") + v->Name + u')';
    }
    Refill(cmbBible, texts);
}

void TfrmHyperlink::FillModuleBoxes()
{
    // These lists hold what the boxes show, entry for entry and without a leading "none" as in the
    // Bible box, so box index 0 is already the first module.
    m_cmts.clear();
    m_dcts.clear();
    m_bks.clear();
    QStringList cmts, dcts, bks;
    const TModules none;
    for (const TModulePtr& m : ModuleManager() ? ModuleManager()->Modules() : none) {
        if (!m)
            continue;
        switch (m->GetKind()) {
        case mkCommentary:
            m_cmts.push_back(m);
            cmts << m->GetDisplayName();
            break;
        case mkDictionary:
            m_dcts.push_back(m);
            dcts << m->GetDisplayName();
            break;
        default:  // books and what is made like books: maps, virtual books, reading plans
            m_bks.push_back(m);
            bks << m->GetDisplayName();
            break;
        }
    }
    Refill(cmbCmt, cmts);
    Refill(cmbDct, dcts);
    Refill(cmbBk, bks);
}

// Turns the bare pointer of a parsed link into the shared pointer the dialog keeps, comparing by
// identity. The current module is tried first, so it is found even if it is not in the lists; a
// module found nowhere gives an empty pointer.
TModulePtr TfrmHyperlink::FindListed(const TModule* module) const
{
    if (!module)
        return {};
    if (CurrentModule && CurrentModule.get() == module)
        return CurrentModule;
    for (const TModules* list : {&m_cmts, &m_dcts, &m_bks})
        for (const TModulePtr& m : *list)
            if (m.get() == module)
                return m;
    return {};
}

// A module that is not in the list leaves the box at its present entry.
void TfrmHyperlink::ChooseModule(QComboBox* box, const TModules& modules, const TModulePtr& module)
{
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i] == module)
            box->setCurrentIndex(int(i));
}

// Tries the forms of a link in turn: one with text of its own goes to the manual option, a module
// link restores topic, bookmarks and popup mode, and what remains is read as a Bible link. It sets
// the choices only and leaves txtTarget alone.
void TfrmHyperlink::ReadTarget(const QString& target)
{
    const IURLDataPtr link = ParseURL(target.toUtf8(), CurrentModule.get());
    // A target that does not resolve leaves the choices as they were.
    if (!link->IsValid())
        return;
    if (link->HasTxt()) {
        optModMan->setChecked(true);
        optModClick();
        return;
    }
    if (link->IsModuleLink()) {
        const TModulePtr module = link->IsSelfLink() ? CurrentModule : FindListed(link->GetModule());
        if (!module)
            return;
        TargetTopicId = link->GetTopicId();
        edtTopics->SetTextEx(TopicName(module, TargetTopicId));
        // Each step needs the one before: the bookmark is looked up in the list just filled, and
        // FillUntilList starts after the bookmark chosen. For bookmarks a, b, c and a link from a
        // to c, the start is entry 1, the end list becomes none, next, b, c, and the end is entry
        // 3.
        FillAnchorLists(module, TargetTopicId);
        cmbBkms->setCurrentIndex(FindAnchorItem(cmbBkms, link->GetAnchor()));
        FillUntilList();
        const QString end = link->GetAnchorEnd();
        // The reserved "next" name is no bookmark of the topic, so it is mapped to its fixed entry
        // 1 instead of being searched for.
        cmbBkms2->setCurrentIndex(end == QLatin1String(ZvLinks::AnchorNext) ? 1 : FindAnchorItem(cmbBkms2, end));
        cmbPopup->setCurrentIndex(link->GetPopupMode());
        QRadioButton* option = nullptr;
        // A link that names the current module explicitly is shown under the current module option
        // too, whatever its kind.
        if (link->IsSelfLink() || module == CurrentModule) {
            option = optModCur;
        } else {
            switch (module->GetKind()) {
            case mkDictionary:
                option = optModDct;
                ChooseModule(cmbDct, m_dcts, module);
                break;
            case mkCommentary:
                option = optModCmt;
                ChooseModule(cmbCmt, m_cmts, module);
                break;
            case mkBook:
            case mkMedia:
                option = optModBk;
                ChooseModule(cmbBk, m_bks, module);
                break;
            default:
                break;
            }
        }
        if (option) {
            option->setChecked(true);
            optModClick();
        }
        return;
    }
    optModBible->setChecked(true);
    optModClick();
    int entry = 0;
    // The search starts behind the default entry. A volume that is not listed leaves entry at 0,
    // the default Bible.
    for (size_t i = 1; i < m_bibles.size(); ++i)
        if (m_bibles[i] == link->GetVolume())
            entry = int(i);
    cmbBible->setCurrentIndex(cmbBible->count() > 0 ? entry : -1);
    BibleRange = link->GetRange();
    const QString shown = GlobalUtils::BcvrToDisplayText(BibleRange, 1);
    txtRef->SetTextEx(shown);
    lblRef->setText(TranslateFormat("rc_hyper_recognized", {shown}));
}
