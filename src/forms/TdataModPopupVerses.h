#pragma once
// The shared menu of actions on a set of verse ranges: copy them, copy them and paste
// them into an editable study pane, or add them to a Bible pane's verse list. The Bible
// pane (its context menu), the search results and the study pane (verse links) prepare
// it for their ranges and show it, as a menu of its own or inside a submenu of theirs.
// The panes it reaches live above this library: it finds them through the run's
// IVerseMenuTargets, and without that service there are no editor targets and no list to
// add to.
#include <vector>
#include <QObject>
#include <QPointer>
#include <QString>
#include "IVerseMenuTargets.h"
#include "TVolume.h"
#include "zvConst.h"

class QAction;
class QMenu;
class QWidget;

class TdataModPopupVerses : public QObject {
    Q_OBJECT
public:
    using TTarget = IVerseMenuTargets::TTarget;

    // The one menu of the run (made on first use, GUI thread).
    static TdataModPopupVerses& Instance();
    ~TdataModPopupVerses() override;

    QMenu* popupVerses = nullptr;
    QAction* lblVerses = nullptr;
    QAction* mnuCopy = nullptr;
    QMenu* mnuSendToEditor = nullptr;
    QAction* mnuPasteToList = nullptr;
    QMenu* mnuPasteToListMulti = nullptr;

    // Fills the menu for these ranges; with a submenu given, the submenu shows the menu's
    // entries as its own. Without Bibles the Bible is chosen for the first verse.
    void PreparePopup(const TBCVRs& ranges, QMenu* submenu, const TVolumes& volumes);
    // Prepares, then copies the editor targets into the target menu.
    void FillSendToEditorItems(const TBCVRs& ranges, QMenu* target, const TVolumes& volumes);
    bool HasEditorTargets() const;

    const TBCVRs& Ranges() const { return m_ranges; }
    const TBCVs& Verses() const { return m_verses; }
    const TVolumes& Bibles() const { return m_volumes; }

    // The ranges as packed verses: the first verse's index in the low 16 bits, the number
    // of further verses in the high 16 bits. The count is the distance of the verse
    // indexes, so a range over many chapters keeps its whole length.
    static std::vector<uint32_t> PackRanges(const TBCVRs& ranges);

    // The actions behind the entries.
    void Copy();
    // Copies, then pastes into the pane when the copy put something new on the clipboard
    // (a copy that failed or was cancelled must not paste what was there before).
    void CopyAndPasteTo(QWidget* pane);
    void AddToActiveList();
    void AddToPaneList(QWidget* pane);

private:
    TdataModPopupVerses();
    void Retranslate();
    void FillPaneMenu(QMenu* menu, const std::vector<TTarget>& targets, void (TdataModPopupVerses::*run)(QWidget*));

    TBCVRs m_ranges;
    TBCVs m_verses;
    TVolumes m_volumes;
    int m_clipboardChanges = 0;
};
