#pragma once
// Spelling: the user's lists of known and switched-off dictionaries, the custom word file
// and the background dictionary loader. No spelling engine is linked into this program:
// SpellingDisabled keeps the loader from ever starting, so no dictionary is loaded,
// DictionariesReady stays false and the preferences hide their "Proofing" page. The
// settings and lists still round-trip, so a configuration written by a build with an
// engine is kept intact.
//
// Settings (section `general`):
//   spell.dcts.known      "path|name|path|name..." every dictionary that ever loaded
//   spell.dcts.disabled   "path|path|..." (a trailing "|" is allowed)
//   spell.custom.dct.path the custom word file; absent = user data folder + "customdct.txt"
// Dictionary paths are compared exactly, as the file system does.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

class TTntMemIniFile;

namespace Spell {

// No engine is linked: the loader returns at once and the Proofing page stays hidden.
inline constexpr bool SpellingDisabled = true;

// At least one dictionary is loaded in a working engine (never, without one).
extern std::atomic<bool> DictionariesReady;
// False only while a loader thread runs.
extern std::atomic<bool> LoaderFinished;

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

// The custom words the engine holds and the file they belong to.
struct TCustomWords {
    QString FileName;
    QStringList Words;
    bool Loaded = false;  // read from FileName in this run
    bool Changed = false; // words added or removed since then
};
TCustomWords& CustomWords();

// Starts the background loader, unless SpellingDisabled (always, in this program).
void StartSpellingLoader();
// Waits at most 5 s for a running loader (returns at once when none runs).
void WaitForSpellingLoader();
// The custom word file changed: changed words go to the old file first (atomically),
// then the words of the new file are read. A file that cannot be read leaves the words
// empty and unloaded, so nothing is ever written over it. False, with the reason and
// nothing switched, when the changed words could not be saved.
bool SetCustomDictionary(const QString& path, QString& error);
// After spell.dcts.disabled changed: switched-off dictionaries are unloaded and known ones
// loaded. Without an engine nothing is loaded and DictionariesReady stays false.
void ApplyDictionarySelection();

} // namespace Spell
