#pragma once
// The spelling of one run: the spell checker the editors use, the loader that opens its
// dictionaries on a worker thread after the main window first shows, and the user's word
// file. When the loader is done, the lists of known and switched-off dictionaries are
// stored on the GUI thread (the settings are not shared with the worker) and the main
// window is sent WM_SPELLING_READY, on which every study pane starts live spelling.
//
// A word the user adds to the dictionary is written to the word file at once, so that a
// crash loses nothing; a failed write says so and keeps the word for the next try.
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include "zvSpell.h"
#include "zvSpeller.h"
#include "zvThreadMailbox.h"

class QThread;
class TTntMemIniFile;

class TSpelling : public QObject {
    Q_OBJECT
public:
    TSpelling();
    ~TSpelling() override;

    TSpeller& Speller() { return m_speller; }

    // Starts the loader over the dictionaries found on this machine (at most once per run;
    // null window: nobody is told). The word file of the settings is read first.
    void StartLoader(QObject* mainWindow);
    // The same over the given dictionary files (the tests' own folders).
    void StartLoader(QObject* mainWindow, const QStringList& files);
    bool LoaderFinished() const { return m_finished; }
    // Waits at most `ms` for a running loader, letting window messages run.
    void WaitForLoader(int ms = 5000);

    // Takes another word file: changed words are saved to the old one first, then the
    // new file's words are read. False, with the reason and nothing switched, when the
    // changed words could not be saved.
    bool SetCustomDictionary(const QString& path, QString& error);
    // Saves the user's words when they changed; false with the reason.
    bool SaveCustomWords(QString& error);
    // After the switched-off list changed: those dictionaries are unloaded, known ones
    // that are not loaded are loaded, and the checker is ready while any is loaded.
    void ApplyDictionarySelection(TTntMemIniFile& ini);

private:
    void LoaderDone(Spell::TScanResult&& result);
    void WordsChanged();

    TSpeller m_speller;
    QThread* m_thread = nullptr;
    QPointer<QObject> m_window;
    std::atomic<bool> m_finished{true};
    // What the loader found, handed to the GUI thread.
    TThreadMailbox<Spell::TScanResult> m_loaded;
};
