#pragma once
// "Start with the desktop session": an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/zelvora.desktop (~/.config when the variable is unset or not
// absolute), made from the program's menu entry with its Exec line pointing at this very
// program, followed by "-minimized" when the user wants the window to start minimised.
// The preferences show what the file on disk says at each opening, so an entry the user
// removed with the desktop's own tools is never written back behind their back.
#include <QString>
#include <QStringList>

namespace Autostart {

// What the entry on disk says about this program.
struct TEntryState {
    bool Exists = false;     // the file is there (whatever it starts)
    bool Ours = false;       // it starts this program (path compared exactly) and is not hidden
    bool Minimized = false;  // its command holds "-minimized" (any case); only with Ours
};

// The entry's file path.
QString EntryPath();
// The program the entry starts: the running executable unless a test set another.
QString ProgramPath();
void SetProgramPathForTests(const QString& path);

// One argument of an Exec value, quoted when the Desktop Entry rules ask for it (or when
// `always`): inside double quotes '"', '`', '$' and '\' get a backslash; '%' doubles
// everywhere, as it would start a field code. The result is the command text, before the
// string escapes of the file (EscapeValue) are applied.
QString QuoteExecArgument(const QString& argument, bool always = false);
// The arguments of an Exec command text (already unescaped by UnescapeValue): quoted
// pieces lose their quotes and escapes, "%%" becomes "%".
QStringList SplitExec(const QString& command);
// The string escapes of a desktop file value: '\' '\n' '\t' '\r' both ways.
QString EscapeValue(const QString& value);
QString UnescapeValue(const QString& value);

// The entry text: the template's lines with the Exec line of the [Desktop Entry] group
// replaced (added when the template has none). An empty template uses a minimal entry.
QString BuildEntry(const QString& templateText, const QString& programPath, bool minimized);
// The program's own menu entry, built into the program.
QString TemplateText();

TEntryState ReadEntry(const QString& programPath = ProgramPath());
// Writes the entry atomically (making the folder); false with the reason in `error`.
bool WriteEntry(bool minimized, QString& error, const QString& programPath = ProgramPath());
// Removes the file when it starts this program; an entry of another program (another
// copy of Zelvora) or no file at all is left as it is. False with the reason when the
// file stays although it is ours.
bool RemoveEntry(QString& error, const QString& programPath = ProgramPath());

} // namespace Autostart
