#pragma once
// What the study tools need of the main window. The shell sits above the tools and fills
// these in when it creates its main window (and empties them when the window goes), so
// the tools never include a shell header. Every member may be empty: the tools then do
// without (no Bible pane settings, no list to add to, nothing to jump to).
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>
#include "TVolume.h"

struct TToolsHost {
    // The main window: owner of the tools' dialogs.
    QPointer<QWidget> MainWindow;
    // The settings section of the active Bible pane ("tlbx.bibleview.template" without
    // one), whose view options the copy renderer and the viewer use.
    std::function<QString()> GetActiveBibleSection;
    // The Bible of the active Bible pane (the main window's current Bible).
    std::function<TVolume*()> CurrentBible;
    // Adds packed verses (verse index in the low 16 bits, further verses in the high 16)
    // with one Bible each to the active Bible pane's verse list.
    std::function<void(const std::vector<uint32_t>& verses, const TVolumes& volumes)> AddVersesToList;
    // Shows a verse in the active Bible pane and brings the main window to the front.
    std::function<void(int verseIndex, TVolume* volume)> JumpToVerse;
    // Opens the preferences on the clipboard-monitor page; true when closed with OK.
    // Empty while the preferences are not part of the program: the viewer hides its button.
    std::function<bool()> OpenClipboardPreferences;
};

// The one host of the running program.
TToolsHost& ToolsHost();
