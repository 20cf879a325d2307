#pragma once
// The panes the shared verse menu (TdataModPopupVerses) sends verses to: the study panes
// whose editor takes a pasted reference, and the Bible panes whose verse lists take
// ranges. The panes live above this library, so the main window's side provides this
// service; without it the menu has no editor targets and no list to add to.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>
#include "TVolume.h"
#include "zvConst.h"

class QWidget;

class IVerseMenuTargets {
public:
    // A pane the menu can send to, with the caption of its panel.
    struct TTarget {
        QPointer<QWidget> Pane;
        QString Caption;
    };

    virtual ~IVerseMenuTargets() = default;
    // Open study panes that show a topic of the user's own (editable) module, in pane order.
    virtual std::vector<TTarget> EditableStudyPanes() const = 0;
    // Every Bible pane.
    virtual std::vector<TTarget> BiblePanes() const = 0;
    // Pastes the clipboard into that study pane's editor, at its caret.
    virtual void PasteToEditor(QWidget* pane) = 0;
    // Packed verses into the active Bible pane's list (one is made when none exists).
    virtual void AddVersesToActivePane(const std::vector<uint32_t>& packed, const TVolumes& volumes) = 0;
    // One range into that Bible pane's list.
    virtual void AddRangeToPane(QWidget* pane, const TBCVR& range, TVolume* volume) = 0;
    // The Bible of the active Bible pane, for ranges prepared without one (null: none).
    virtual TVolume* CurrentVolume() const = 0;
};
