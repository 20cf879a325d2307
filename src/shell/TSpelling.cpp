/*
 * Runs the spell checker's dictionary loading and keeps the user's word file up to date.
 * StartLoader reads the settings on the calling thread, then a worker scans the dictionaries and
 * posts the result to m_loaded, which calls LoaderDone. That fills the checker, stores the lists
 * and only then reports the end. Added words reach SaveCustomWords through the checker's handler.
 */
#include "TSpelling.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include "TTntMemIniFile.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvSpell.h"

namespace {

// The words of a word file as the checker keeps them. A file that does not exist yet is
// an empty list of ours (the first added word creates it); a file that exists but cannot
// be read as a word file is not ours to write.
TSpeller::TCustomWords ReadWordFile(const QString& path)
{
    TSpeller::TCustomWords words;
    words.FileName = path;
    words.Loaded = Spell::ReadCustomWords(path, words.Words) || !QFile::exists(path);
    return words;
}

} // namespace

TSpelling::TSpelling() : m_loaded([this](Spell::TScanResult&& result) { LoaderDone(std::move(result)); })
{
    m_speller.SetWordAddedHandler([this](const QString&) { WordsChanged(); });
}

TSpelling::~TSpelling()
{
    m_speller.SetWordAddedHandler(nullptr);
    // The checker must outlive the thread that fills it.
    if (m_thread) {
        // The worker posts into m_loaded, a member, so it must have ended before the members are
        // destroyed.
        m_thread->wait();
        delete m_thread;
    }
}

void TSpelling::StartLoader(QObject* mainWindow)
{
    // Tested here too, so that a second call does not search for dictionary files again. m_thread
    // is never reset, which makes this one loader per object.
    if (m_thread)
        return;
    StartLoader(mainWindow, Spell::FindDictionaryFiles());
}

void TSpelling::StartLoader(QObject* mainWindow, const QStringList& files)
{
    if (m_thread)
        return;
    m_window = mainWindow;
    QList<Spell::TKnownDictionary> known;
    QStringList disabled;
    QString customFile = Spell::DefaultCustomDictionaryPath();
    if (TTntMemIniFile* ini = GetConfig()) {
        known = Spell::ReadKnownDictionaries(*ini);
        disabled = Spell::ReadDisabledDictionaries(*ini);
        customFile = Spell::CustomDictionaryPath(*ini);
    }
    m_speller.SetCustomWords(ReadWordFile(customFile));
    // Cleared before the thread starts, so that WaitForLoader cannot take the earlier true for
    // this run's end.
    m_finished = false;
    // The worker gets its own copies of the lists and touches no member but m_loaded.
    m_thread = QThread::create([this, files, known, disabled, customFile] {
        m_loaded.Post(Spell::ScanDictionaries(files, known, disabled, customFile));
    });
    m_thread->start(QThread::LowPriority);
}

void TSpelling::LoaderDone(Spell::TScanResult&& result)
{
    // The result is posted from inside the thread's function, so the thread may still be on its
    // way out.
    m_thread->wait();
    for (auto& d : result.Opened)
        m_speller.Add(std::move(d));
    if (TTntMemIniFile* ini = GetConfig()) {
        Spell::WriteKnownDictionaries(*ini, result.Known);
        Spell::WriteDisabledDictionaries(*ini, result.Disabled);
    }
    m_speller.SetReady(!m_speller.Dictionaries().isEmpty());
    // Set after the dictionaries are in and the lists stored, so whoever waited finds the checker
    // filled.
    m_finished = true;
    if (m_window)
        QCoreApplication::postEvent(m_window, new QEvent(ZvMessages::WM_SPELLING_READY));
}

void TSpelling::WaitForLoader(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Events must run while waiting, since LoaderDone is what sets m_finished. Without a started
    // loader the flag is true and the loop ends at once.
    while (!m_finished && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

bool TSpelling::SaveCustomWords(QString& error)
{
    const TSpeller::TCustomWords custom = m_speller.CustomWords();
    if (!custom.Changed)
        return true;
    if (!custom.Loaded) {
        error = Translate("rc_spell_custom_not_words");
        return false;
    }
    if (!Spell::WriteCustomWords(custom.FileName, custom.Words, error))
        return false;
    // Reached only after a successful write; after a failure the words still count as changed and
    // the next save tries again.
    m_speller.MarkCustomWordsSaved();
    return true;
}

bool TSpelling::SetCustomDictionary(const QString& path, QString& error)
{
    // A failed save keeps the words and the file they belong to: nothing is switched.
    if (!SaveCustomWords(error))
        return false;
    m_speller.SetCustomWords(ReadWordFile(path));
    return true;
}

// With A and B loaded, A, B and C known and A switched off, A is removed, B stays as it is and C
// is added.
void TSpelling::ApplyDictionarySelection(TTntMemIniFile& ini)
{
    const QStringList disabled = Spell::ReadDisabledDictionaries(ini);
    for (const QString& path : disabled)
        m_speller.RemoveDictionary(path);
    // Gathered after the removal, so it names only what is still loaded.
    QStringList loaded;
    for (const TSpeller::TDictionaryInfo& d : m_speller.Dictionaries())
        loaded.append(d.Path);
    for (const Spell::TKnownDictionary& k : Spell::ReadKnownDictionaries(ini))
        if (!disabled.contains(k.Path) && !loaded.contains(k.Path))
            m_speller.AddDictionary(k.Path);
    m_speller.SetReady(!m_speller.Dictionaries().isEmpty());
}

void TSpelling::WordsChanged()
{
    QString error;
    if (!SaveCustomWords(error))
        AppMessageBox(TranslateFormat("rc_spell_custom_save_failed", {m_speller.CustomWords().FileName, error}),
                      MB_OK | MB_ICONERROR);
}
