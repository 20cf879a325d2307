#pragma once
// What the study tools (copying verses, the clipboard verse viewer) need of the main
// window, which sits above them: its Bible pane settings, a verse list to add to, a pane
// to show a verse in, the preferences page of the viewer. The shell provides it in the
// run's context; without it (or before the main window exists) the tools do without.
#include <QString>
#include <cstdint>
#include <vector>
#include "TVolume.h"

class QWidget;

class IToolsHost {
public:
    virtual ~IToolsHost() = default;
    // The main window, owner of the tools' dialogs; null while there is none.
    virtual QWidget* ToolsOwner() const = 0;
    // The settings section of the active Bible pane ("tlbx.bibleview.template" without
    // one), whose view options the copy renderer and the viewer use; empty without a window.
    virtual QString ActiveBibleSection() const = 0;
    // The Bible of the active Bible pane (the main window's current Bible), or null.
    virtual TVolume* ActiveBible() const = 0;
    // Adds packed verses (verse index in the low 16 bits, further verses in the high 16)
    // with one Bible each to the active Bible pane's verse list; false without a window.
    virtual bool AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes) = 0;
    // Shows a verse in the active Bible pane and brings the main window to the front.
    virtual bool JumpToVerse(int verseIndex, TVolume* volume) = 0;
    // The preferences on the clipboard viewer's page. Without preferences in the program
    // the viewer hides its button; opening answers true when closed with OK.
    virtual bool CanOpenClipboardPreferences() const = 0;
    virtual bool OpenClipboardPreferences() = 0;
};
