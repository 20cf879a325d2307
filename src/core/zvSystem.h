#pragma once
// The operating-system side of the shared utilities: copying and listing files,
// joining install paths, probing whether a folder can be written, the program's
// registry values (a small ini in the user's config folder here), versions,
// command-line switches, platform tests, copying settings sections and date texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "TDateTime.h"

class TTntMemIniFile;

// Where a registry value lives: the user's own values or the machine's (read-only for
// ordinary users: the first folder of XDG_CONFIG_DIRS, /etc/xdg by default).
enum class TRegRoot { CurrentUser, LocalMachine };
inline constexpr TRegRoot HKEY_CURRENT_USER = TRegRoot::CurrentUser;
inline constexpr TRegRoot HKEY_LOCAL_MACHINE = TRegRoot::LocalMachine;

// Copies every plain, visible file matching the wildcard into destFolder (which must
// exist; nothing happens otherwise) under its own name.
void CopyFiles(const QString& wildcard, const QString& destFolder, bool overwrite);
// Copies one file; nothing when !overwrite and dest exists. The destination is
// replaced atomically. Throws EZvError when the source cannot be read or the
// destination not written.
void CopyFileTo(const QString& source, const QString& dest, bool overwrite);

// Development aids: time since StartTiming, written to the debug output when ZV_DEV is set.
void StartTiming();
void ShowTiming(const QString& label);
// As ShowTiming, but only while Shift is held (Caps Lock cannot be read portably).
void ShowTimingOnKeys(const QString& label);

namespace GlobalUtils {

// ---- files and folders ----
// Adds the full path of every plain file matching the wildcard ("*.*" matches every
// name); returns how many were added. Names are matched without regard to case.
int ListFiles(const QString& wildcard, QStringList& list);
// Joins a base folder and a relative path whose leading folders may repeat the base's
// last folders ("/m/Data" + "Data/Bibles/a.x" gives "/m/Data/Bibles/a.x"). Throws
// EZvError for an absolute relative path or one whose ".." leaves the base folder.
QString MergePaths(const QString& base, const QString& relative);
// True when nothing can be created in the path's folder (the part up to its last "/").
// The answer per folder is kept for the run.
bool IsFolderReadOnly(const QString& path);
// True when the folder holds no entry at all; false when it cannot be listed.
bool IsFolderEmpty(const QString& folder);
qint64 GetFileSize64(const QString& path);
// The pattern with its "%s" left empty, else filled with the number pattern applied
// to 1, 2, ... 10000: the first name of no existing file. Throws EZvError when every
// one of them exists.
QString MakeUniqueFileName(const QString& pattern, const QString& numberPattern);
// Writes the program's built-in resource ":/name" to the file; failures are ignored.
void SaveResourceToFile(const QByteArray& name, const QString& path);
// Opens a folder in the file manager, or a file's folder with the file selected.
void ShowInExplorer(const QString& path);

// ---- command line and platform ----
// The command-line parameters without the program path; settable for tests and for
// a start-up that has its own list.
QStringList CommandLineParams();
void SetCommandLineParams(const QStringList& params);
// 1-based position of the first parameter equal to text ignoring ASCII case; 0 if none.
int ParamIndex(const QByteArray& text);
bool IsWin9x();
bool IsWin2000OrLater();
bool IsArabicWin9x();
bool IsHebrewWin9x();
bool IsWine();
// True when ZV_DEV is set to a non-empty value other than "0" (developer-only tools).
bool IsDevEnvironment();
// The ini file holding the registry values of a root.
QString RegistryFileName(TRegRoot root);
// Values under Software\Zelvora; failures are ignored (reading gives empty).
QByteArray ReadRegString(const QString& name, TRegRoot root);
void WriteRegString(const QString& name, const QByteArray& value, TRegRoot root);

// ---- versions ----
// The program's own version for its own file, else "X.X.X.X" (Linux programs carry
// no version resource).
QByteArray GetProductVersion(const QString& path);
// True when the version text (up to four numbers joined by ".") is above the
// program's own version; components are compared in order, so no size can overflow.
bool IsNewerThanApp(const QString& version);

// ---- settings sections ----
// Replaces destSection of dest by a copy of srcSection of src (dest when null);
// nothing when src lacks the section or it is the same section of the same object.
void CopyIniSection(TTntMemIniFile* dest, const QString& srcSection,
                    const QString& destSection, TTntMemIniFile* src = nullptr);

// ---- dates ----
// "year-month-day" with numbers of any width; 0 when it is no valid date.
TDateTime StrToDateDashed(const QByteArray& text);
// "yyyy-mm-dd" or "yyyymmdd" (blanks around allowed); 0 for any other shape. Throws
// EConvertError when a field of the right shape is no number or no valid date.
TDateTime StrToDateYmd(const QByteArray& text);
// The date in the user's locale: flags 1 short form, 2 long form.
QString DateToLocalStr(TDateTime date, int flags);

}
