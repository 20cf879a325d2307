/*
 * Builds one long-lived menu and refills it for each use. PreparePopup stores the ranges, the
 * single verses expanded from them and the Bibles, then sets the caption and the pane submenus.
 * The entries read that stored state when triggered, so preparation must come before showing, and
 * each one replaces the last. Copying works from the single verses, while adding to a list works
 * from the ranges. The outside services are looked up at each use and may be absent.
 */
#include "TdataModPopupVerses.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QWidgetAction>
#include "IDockGuide.h"
#include "TLangManager.h"
#include "TVolumeManager.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvStrings.h"
#include "zvStudyTools.h"

namespace {

IVerseMenuTargets* Targets()
{
    return FindService<IVerseMenuTargets>();
}

void HideGuide()
{
    if (IDockGuide* guide = FindService<IDockGuide>())
        guide->HideGuide();
}

} // namespace

TdataModPopupVerses& TdataModPopupVerses::Instance()
{
    // Held by pointer so that program exit runs no destructor on the menu, at a time when the
    // application object may already be gone.
    static TdataModPopupVerses* instance = new TdataModPopupVerses;
    return *instance;
}

TdataModPopupVerses::TdataModPopupVerses()
{
    setObjectName(QStringLiteral("TdataModPopupVerses"));
    popupVerses = new QMenu;
    popupVerses->setObjectName(QStringLiteral("popupVerses"));
    lblVerses = popupVerses->addAction(QStringLiteral("[Verse]"));
    lblVerses->setObjectName(QStringLiteral("lblVerses"));
    lblVerses->setEnabled(false);
    mnuCopy = popupVerses->addAction(QStringLiteral("Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    connect(mnuCopy, &QAction::triggered, this, &TdataModPopupVerses::Copy);
    mnuSendToEditor = popupVerses->addMenu(QStringLiteral("Copy and paste to editor"));
    mnuSendToEditor->setObjectName(QStringLiteral("mnuSendToEditor"));
    mnuPasteToList = popupVerses->addAction(QStringLiteral("Add to list"));
    mnuPasteToList->setObjectName(QStringLiteral("mnuPasteToList"));
    connect(mnuPasteToList, &QAction::triggered, this, &TdataModPopupVerses::AddToActiveList);
    mnuPasteToListMulti = popupVerses->addMenu(QStringLiteral("Add to list"));
    mnuPasteToListMulti->setObjectName(QStringLiteral("mnuPasteToListMulti"));
    // Hovering over a pane entry shows the guide over that pane; closing the submenu is what takes
    // it away again, whether or not an entry was picked.
    for (QMenu* sub : {mnuSendToEditor, mnuPasteToListMulti})
        connect(sub, &QMenu::aboutToHide, this, [] { HideGuide(); });
    Retranslate();
    // Counting clipboard changes tells a copy that wrote from one that did not.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++m_clipboardChanges; });
}

TdataModPopupVerses::~TdataModPopupVerses()
{
    delete popupVerses;
}

std::vector<uint32_t> TdataModPopupVerses::PackRanges(const TBCVRs& ranges)
{
    std::vector<uint32_t> packed;
    for (const TBCVR& r : ranges) {
        const int first = BcvToVerseIndex(r.First);
        // A verse without a positive index cannot be packed, so its whole range is left out.
        if (first < 1)
            continue;
        const int last = r.Last ? BcvToVerseIndex(r.Last) : first;
        // A last verse before the first clamps to 0 and leaves a single verse. Indexes 100 to 105
        // give 5 further verses, packed as 100 + 5 * 65536 = 327780. The format relies on the
        // first index fitting in 16 bits.
        const int further = std::clamp(last - first, 0, 0xFFFF);
        packed.push_back(uint32_t(first) | (uint32_t(further) << 16));
    }
    return packed;
}

void TdataModPopupVerses::FillPaneMenu(QMenu* menu, const std::vector<TTarget>& targets,
                                       void (TdataModPopupVerses::*run)(QWidget*))
{
    menu->clear();
    for (const TTarget& t : targets) {
        QAction* a = menu->addAction(t.Caption);
        // The entry can outlive its pane. The guarded pointer then turns null, and both triggering
        // and hovering do nothing.
        QPointer<QWidget> pane = t.Pane;
        connect(a, &QAction::triggered, this, [this, pane, run] {
            if (pane)
                (this->*run)(pane);
        });
        connect(a, &QAction::hovered, this, [pane] {
            if (IDockGuide* guide = FindService<IDockGuide>(); guide && pane)
                guide->ShowOverPane(pane);
        });
    }
    menu->setEnabled(!targets.empty());
}

void TdataModPopupVerses::Retranslate()
{
    if (LangManager())
        LangManager()->TranslateForm(popupVerses, "TDataModPopupVerses");
    // Copied after the translation so that the plain entry and the submenu, which stand in for
    // each other, carry the same text.
    mnuPasteToListMulti->setTitle(mnuPasteToList->text());
}

void TdataModPopupVerses::PreparePopup(const TBCVRs& ranges, QMenu* submenu, const TVolumes& volumes)
{
    // The language may have changed since the last preparation.
    Retranslate();
    m_ranges = ranges;
    m_verses.clear();
    for (const TBCVR& r : ranges) {
        TBCVs one;
        // A range with no last verse, or with one before the first, counts as its first verse
        // alone, in line with the clamp in PackRanges.
        if (r.Last && BcvToVerseIndex(r.Last) >= BcvToVerseIndex(r.First))
            BcvrToBcvs(r, one);
        else
            one.push_back(r.First);
        m_verses.insert(m_verses.end(), one.begin(), one.end());
    }
    m_volumes = volumes;
    if (m_volumes.empty() && !m_verses.empty()) {
        // Without a current volume the default is passed in both places. If nothing is chosen,
        // m_volumes stays empty, which the caption below and AddToPaneList both allow for.
        TVolume* current = Targets() ? Targets()->CurrentVolume() : nullptr;
        TVolume* fallback = VolumeManager() ? VolumeManager()->DefaultVolume : nullptr;
        if (TVolume* chosen = TVolume::ChooseForVerse(current ? current : fallback, fallback, false, m_verses.front()))
            m_volumes.push_back(chosen);
    }
    QString header = ranges.empty() ? QStringLiteral("[Verse]")
                                    : GlobalUtils::Abbreviate(GlobalUtils::BcvrToDisplayText(ranges.front(), 1), 50);
    if (!m_volumes.empty() && m_volumes.front())
        header += QStringLiteral(" [") + m_volumes.front()->ShortTitle + u']';
    lblVerses->setText(header);

    FillPaneMenu(mnuSendToEditor, Targets() ? Targets()->EditableStudyPanes() : std::vector<TTarget>{},
                 &TdataModPopupVerses::CopyAndPasteTo);
    const std::vector<TTarget> biblePanes = Targets() ? Targets()->BiblePanes() : std::vector<TTarget>{};
    FillPaneMenu(mnuPasteToListMulti, biblePanes, &TdataModPopupVerses::AddToPaneList);
    // Just one of the two list entries shows: with no or one Bible pane the plain one, which goes
    // to the active pane, and from two panes on the submenu, which names them.
    mnuPasteToList->setVisible(biblePanes.size() < 2);
    mnuPasteToListMulti->menuAction()->setVisible(biblePanes.size() >= 2);

    if (submenu) {
        // The shared entries do not belong to the submenu, so clearing it detaches those from an
        // earlier preparation without deleting them. The submenu then shows the very same actions,
        // with the same text and enabled state.
        submenu->clear();
        for (QAction* a : popupVerses->actions())
            submenu->addAction(a);
    }
}

void TdataModPopupVerses::FillSendToEditorItems(const TBCVRs& ranges, QMenu* target, const TVolumes& volumes)
{
    // This replaces the stored ranges, verses and Bibles too. The target shares the actions of
    // mnuSendToEditor, so a later preparation for other ranges changes what its entries act on.
    PreparePopup(ranges, nullptr, volumes);
    target->clear();
    for (QAction* a : mnuSendToEditor->actions())
        target->addAction(a);
    target->setEnabled(!mnuSendToEditor->actions().isEmpty());
    // One close handler however often the menu is filled.
    disconnect(target, &QMenu::aboutToHide, this, nullptr);
    connect(target, &QMenu::aboutToHide, this, [] { HideGuide(); });
}

bool TdataModPopupVerses::HasEditorTargets() const
{
    return Targets() && !Targets()->EditableStudyPanes().empty();
}

void TdataModPopupVerses::Copy()
{
    TBCVRs singles;
    // A last verse of 0 marks a single verse, so a range of three verses goes to CopyRanges as
    // three ranges.
    for (TBCV v : m_verses)
        singles.push_back({v, 0});
    StudyTools::CopyRanges(m_volumes, singles);
}

void TdataModPopupVerses::CopyAndPasteTo(QWidget* pane)
{
    // The count must be taken before copying: 7 before and 8 after means the clipboard was written
    // and the paste may follow, 7 after means it was not.
    const int before = m_clipboardChanges;
    Copy();
    if (m_clipboardChanges != before && pane && Targets())
        Targets()->PasteToEditor(pane);
}

void TdataModPopupVerses::AddToActiveList()
{
    // The active pane gets all ranges packed in one call, together with the whole list of Bibles.
    if (Targets())
        Targets()->AddVersesToActivePane(PackRanges(m_ranges), m_volumes);
}

void TdataModPopupVerses::AddToPaneList(QWidget* pane)
{
    IVerseMenuTargets* targets = Targets();
    if (!targets)
        return;
    // A named pane gets its ranges unpacked, one call for each, and only the first Bible, or null
    // when there is none.
    for (const TBCVR& r : m_ranges)
        targets->AddRangeToPane(pane, r, m_volumes.empty() ? nullptr : m_volumes.front());
}
