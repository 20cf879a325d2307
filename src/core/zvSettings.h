#pragma once
// The settings object: every user setting lives in config.ini, held in memory by one
// process-wide TTntMemIniFileEx and written back at shutdown (or whenever a caller
// asks through UpdateFile). Section `general` holds the core services' own keys.
#include <QByteArray>
#include <QString>
#include "TDateTime.h"
#include "TTntMemIniFile.h"

class TTntMemIniFileEx : public TTntMemIniFile {
public:
    // In memory only.
    TTntMemIniFileEx();
    // Over a file, read at once when it exists; EZvError when it exists but cannot be
    // read (so the settings are never overwritten unseen).
    explicit TTntMemIniFileEx(const QString& fileName);

    // U+0000 in the section, key or value is stored as U+0001 (the text form has no
    // room for it).
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    // Writes the file atomically; EZvError with the reason when that fails.
    void UpdateFile() override;
    // Reads the file again; EZvError when it exists but cannot be read.
    void Reload();

    // "yyyy-mm-dd".
    void WriteIsoDate(const QString& section, const QString& key, TDateTime date);
    // The default when the value is empty, malformed or no valid date.
    TDateTime ReadIsoDate(const QString& section, const QString& key, TDateTime def) const;

    // Creates the study pane's default module-tab layouts that are missing and that the
    // user has not deleted.
    void AddDefaultBookTabLayouts();
};

// Process-wide state kept with the settings.
extern QString ConfigFileName;    // "config.ini"
extern bool ConfigFileExisted;    // config.ini existed before this run touched it
extern bool ConfigUpgraded;       // it had no ver.3 and was seeded/merged in this run
extern bool StartupIncomplete;    // cleared when the volume manager looks for Bibles

// The one settings object; nullptr before OpenConfig and after FreeConfig.
TTntMemIniFileEx* GetConfig();

// Key first, section second; an empty section means `general`. Without a settings
// object the default comes back.
QString ReadConfigString(const QString& key, const QString& section, const QString& def);
int ReadConfigInteger(const QByteArray& key, const QByteArray& section, int def);
bool ReadConfigBool(const QByteArray& key, const QByteArray& section, bool def);

// Adds to the target file every section and key of the source file that it lacks and
// saves it; existing values stay. Nothing unless both files exist; failures ignored.
void MergeIniFile(const QString& target, const QString& source);

// Where config.ini lives: beside the program in portable mode, else in the user data
// folder.
QString GetConfigFilePath();
// Opens config.ini, seeding a missing one from the templates and completing an older
// one (without ver.3) from the template config.ini. Needs PortableMode decided.
void OpenConfig();
// The shutdown save runs only when no "-exit" was given, start-up got as far as the
// volume manager looking for Bible texts, and the main window was shown (main.shown).
bool ShouldSaveConfigAtExit();
// Saves when ShouldSaveConfigAtExit holds; a failure is shown in the program's box
// (AppMessageBox, an error) as "Failed to update the configuration file (config.ini): "
// and the reason.
// True when the file was written.
bool SaveConfigAtExit();
// Frees the settings object.
void FreeConfig();

