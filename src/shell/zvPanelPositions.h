#pragma once
// Where the toolbars and dockable panels of a form stand, kept in an ini object (the
// settings, a layout's text, a temporary one) with one section per window: a prefix
// followed by the window's component name. The main window uses "tlbx.", so a panel
// keeps its place in the same section as its pane's settings; the print preview uses
// "print.".
#include <QByteArray>
#include "DockPositionStore.h"

class QObject;
class QWidget;
class TTntMemIniFile;

struct TIniReadWriteData {
    TTntMemIniFile* IniFile = nullptr;
    QByteArray SectionNamePrefix;
};

// The four value callbacks over the ini object and prefix.
TDockPositionIO IniPositionIO(const TIniReadWriteData& data);

// Writes the place of every toolbar and dockable panel of the form. Raises EZvError
// "Cannot save dockable window's position because DockedTo's Name property not set"
// for a window docked where no dock name can be written.
void SaveToolbarPositions(QWidget* form, TTntMemIniFile* ini, const QByteArray& prefix);
// Puts every toolbar and panel of the form where its section says, with the form's
// docks held in an update meanwhile.
void LoadToolbarPositions(QWidget* form, TTntMemIniFile* ini, const QByteArray& prefix);

// Whether the window (a toolbar or dockable panel) may dock into the dock: both belong
// to the same form or frame, or the window's default dock belongs to the dock's. So a
// pane's toolbar docks only within its pane, the main window's panels only into the
// main window's docks, and a floating panel may go back to the form it came from.
bool CanDockTo(QWidget* window, QObject* dock);
