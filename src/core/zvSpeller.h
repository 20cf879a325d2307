#pragma once
// The spell checker of the program's editors, over Hunspell: the loaded dictionaries
// (each a .dic with the .aff of the same name), the user's own words (kept in a word file
// by the shell) and the words ignored for this run. A word is accepted when any loaded
// dictionary, the user's words or the ignore list accepts it.
//
// One checker exists per run; the shell owns it, loads its dictionaries on a worker thread
// and provides it as a service, so the editors find it with FindService<TSpeller>().
//
// Threads: every member may be called from any thread; one lock guards the dictionaries
// and the word lists (Hunspell itself is not safe to share). Opening a dictionary, the
// slow part, runs outside the lock.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Hunspell;

// One opened dictionary, in the text encoding its .aff declares. Not locked: only the
// checker that holds it (under its lock) or the thread that opened it uses it.
class TSpellDictionary {
public:
    TSpellDictionary(const QString& path, std::unique_ptr<Hunspell> engine);
    ~TSpellDictionary();
    bool Spell(const QString& word);
    QStringList Suggest(const QString& word);
    void Add(const QString& word);
    void Remove(const QString& word);

    const QString Path; // the .dic file
    const QString Name; // its file name without ".dic" ("en_US")

private:
    std::string Encode(const QString& word);
    QString Decode(const std::string& bytes);

    std::unique_ptr<Hunspell> m_engine;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

class TSpeller {
public:
    TSpeller();
    ~TSpeller();
    TSpeller(const TSpeller&) = delete;
    TSpeller& operator=(const TSpeller&) = delete;

    struct TDictionaryInfo {
        QString Path; // the .dic file
        QString Name; // its file name without ".dic" ("en_US")
        bool operator==(const TDictionaryInfo&) const = default;
    };

    // Opens the .dic at `dicPath` with the .aff beside it; null when either is missing or
    // unreadable, or Hunspell refuses them. Any thread, no lock held.
    static std::unique_ptr<TSpellDictionary> Open(const QString& dicPath);
    // Takes an opened dictionary; the user's words are added to it. A second dictionary of
    // the same path replaces the first.
    void Add(std::unique_ptr<TSpellDictionary> dictionary);
    // Open and Add; false when the dictionary could not be opened.
    bool AddDictionary(const QString& dicPath);
    // Unloads the dictionary of that path; false when none is loaded from it.
    bool RemoveDictionary(const QString& dicPath);
    QList<TDictionaryInfo> Dictionaries() const;

    // Whether the dictionaries are loaded and checking means something: set by the shell
    // when its loader has finished with at least one dictionary.
    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }

    // Whether the word is spelled right. Without any dictionary every word passes.
    bool Check(const QString& word) const;
    // The dictionaries' suggestions in their order, each once.
    QStringList Suggest(const QString& word) const;
    // The word joins the user's words (saved by the shell) and is accepted from now on.
    void AddWord(const QString& word);
    // Told (outside the lock, on the caller's thread) after AddWord took a new word, so
    // that the owner can save the user's words at once.
    void SetWordAddedHandler(std::function<void(const QString&)> handler);
    // The word is accepted for the rest of this run.
    void IgnoreAll(const QString& word);
    // Counts every change of what is accepted (words added or ignored, dictionaries loaded
    // or unloaded), so that a checker's results can tell when they are stale.
    quint64 Revision() const { return m_revision; }

    // The user's own words and the file they belong to.
    struct TCustomWords {
        QString FileName;
        QStringList Words;
        bool Loaded = false;  // read from FileName in this run
        bool Changed = false; // words added since then
    };
    TCustomWords CustomWords() const;
    // Replaces the user's words (after reading another word file).
    void SetCustomWords(const TCustomWords& words);
    // Marks the words as saved to their file.
    void MarkCustomWordsSaved();

private:
    void Changed() { ++m_revision; }

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<TSpellDictionary>> m_dictionaries;
    TCustomWords m_custom;
    QSet<QString> m_customSet;
    QSet<QString> m_ignored;
    std::function<void(const QString&)> m_wordAdded;
    std::atomic<bool> m_ready{false};
    std::atomic<quint64> m_revision{0};
};

// The words of a text as the checker sees them: runs of letters, marks and digits, with
// an apostrophe inside a word kept ("don't", "Paul's").
namespace SpellWords {

struct TWord {
    int Start = 0;
    int Length = 0;
    bool operator==(const TWord&) const = default;
};
QList<TWord> Split(const QString& text);

// Which words the user asked not to check.
struct TSkipRules {
    bool Uppercase = true;   // words written in capitals ("NIV")
    bool WithDigits = true;  // words with an ASCII digit ("1st", "v2")
};
bool Skipped(const QString& word, const TSkipRules& rules);

} // namespace SpellWords
