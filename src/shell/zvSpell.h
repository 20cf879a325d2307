#pragma once
// Spelling settings: the user's lists of known and switched-off dictionaries, the custom
// word file, and the scan that finds and opens dictionaries (TSpelling runs it on its
// loader thread).
//
// Settings (section `general`):
//   spell.dcts.known      "path|name|path|name..." every dictionary that ever loaded
//   spell.dcts.disabled   "path|path|..." (a trailing "|" is allowed)
//   spell.custom.dct.path the custom word file; absent = user data folder + "customdct.txt"
// Dictionary paths are compared exactly, as the file system does.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSpellDictionary;
class TTntMemIniFile;

namespace Spell {

struct TKnownDictionary {
    QString Path;
    QString Language;
    bool operator==(const TKnownDictionary&) const = default;
};

// The list split of the settings: cut at every "|", quotes around a piece removed, an
// empty last piece dropped.
QStringList SplitList(const QString& text);
QList<TKnownDictionary> ReadKnownDictionaries(const TTntMemIniFile& ini);
QStringList ReadDisabledDictionaries(const TTntMemIniFile& ini);
// Writes the paths as the preferences do: each followed by "|" (empty for none).
void WriteDisabledDictionaries(TTntMemIniFile& ini, const QStringList& paths);

// The custom word file.
QString DefaultCustomDictionaryPath();
// The stored path, else the default. The stored path counts even while its file is
// missing (a removable disk not mounted yet): it is the user's choice, not a guess.
QString CustomDictionaryPath(const TTntMemIniFile& ini);
// Stores the path, or removes the key when it is the default one.
void WriteCustomDictionaryPath(TTntMemIniFile& ini, const QString& path);

// The file's words: UTF-16LE without byte-order mark, one word a line, CR LF line ends.
// False (words empty) when the file is missing, unreadable or of odd size.
bool ReadCustomWords(const QString& path, QStringList& words);
// Writes the words atomically; false with the reason. An empty list writes nothing and
// leaves the file as it is: an empty list never replaces the user's words.
bool WriteCustomWords(const QString& path, const QStringList& words, QString& error);

// Where dictionaries are looked for: the files of the module folders (the program's own
// folder among them) ending in ".dic", then the system's Hunspell folder.
QStringList FindDictionaryFiles();

// What a scan of the dictionary files found: the dictionaries opened, and the lists of
// known and switched-off dictionaries as they are to be stored.
struct TScanResult {
    std::vector<std::unique_ptr<TSpellDictionary>> Opened;
    QList<TKnownDictionary> Known;
    QStringList Disabled;
};
// Opens every file that is not switched off and not the custom word file; a dictionary
// that opens joins the known list, one that does not is left out. Known and disabled
// entries whose file is no longer among `files` are dropped. Touches no settings: it
// runs on the loader thread.
TScanResult ScanDictionaries(const QStringList& files, const QList<TKnownDictionary>& known,
                             const QStringList& disabled, const QString& customFile);
// Stores the known list as "path|name|path|name".
void WriteKnownDictionaries(TTntMemIniFile& ini, const QList<TKnownDictionary>& known);

} // namespace Spell
