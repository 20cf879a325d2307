/*
 * Stores and restores where a form's toolbars and panels stand, and decides where a window may
 * dock. The dock library's position functions work through callbacks, which here read and write
 * sections of an ini object. CanDockTo uses no ini object and compares owners only.
 */
#include "zvPanelPositions.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TTntMemIniFile.h"
#include "zvErrors.h"

namespace {
// Prefix "print." and window "bar" give the section "print.bar".
QString Section(const TIniReadWriteData& data, const QString& window)
{
    return QString::fromLatin1(data.SectionNamePrefix) + window;
}
}

TDockPositionIO IniPositionIO(const TIniReadWriteData& data)
{
    TDockPositionIO io;
    // Each callback holds its own copy of data, but the ini object is only pointed to and has to
    // outlive them all.
    io.ReadInteger = [data](const QString& window, const QString& key, int def) {
        return data.IniFile->ReadInteger(Section(data, window), key, def);
    };
    io.ReadString = [data](const QString& window, const QString& key, const QString& def) {
        return data.IniFile->ReadString(Section(data, window), key, def);
    };
    io.WriteInteger = [data](const QString& window, const QString& key, int value) {
        data.IniFile->WriteInteger(Section(data, window), key, value);
    };
    io.WriteString = [data](const QString& window, const QString& key, const QString& value) {
        data.IniFile->WriteString(Section(data, window), key, value);
    };
    return io;
}

void SaveToolbarPositions(QWidget* form, TTntMemIniFile* ini, const QByteArray& prefix)
{
    if (!form || !ini)
        return;
    try {
        SaveDockPositions(form, IniPositionIO({ini, prefix}));
    } catch (const EDockPositionError& e) {
        throw EZvError(QString::fromUtf8(e.what()));
    }
}

void LoadToolbarPositions(QWidget* form, TTntMemIniFile* ini, const QByteArray& prefix)
{
    if (form && ini)
        LoadDockPositions(form, IniPositionIO({ini, prefix}));
}

bool CanDockTo(QWidget* window, QObject* dock)
{
    if (!window || !dock)
        return false;
    QWidget* dockOwner = DockOwnerOf(dock);
    if (!dockOwner)
        return false;
    if (DockOwnerOf(window) == dockOwner)
        return true;
    // With different owners only a TDockablePanel can still pass, through its default dock; a
    // toolbar ends with false.
    auto* panel = qobject_cast<TDockablePanel*>(window);
    TMultiDock* home = panel ? panel->DefaultDock() : nullptr;
    return home && DockOwnerOf(home) == dockOwner;
}
