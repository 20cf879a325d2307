#pragma once
// The verse texts of one Bible during a search run: the plain text each verse is
// evaluated on, and the plain and tagged texts of neighbour verses that the proximity
// operators ask for. Verses are read from the volume once and kept in a window that
// slides along with the run, so a verse-proximity search reads each verse once, not once
// per verse in reach. Plain texts come from the Bible's search text cache, made on the
// first search that needs them and kept for later ones; this object holds on to the cache
// it started with, so one run sees one consistent set of texts.
#include <memory>
#include <vector>
#include <QByteArray>
#include <QString>
#include "TaaSearchParser.h"
#include "zvSearchPrefilter.h"

class TVolume;
class TOptionSwitches;
class TSearchTextCache;

// How far proximity operators may look: across the whole Bible, or not past the book or
// the chapter of the verse being evaluated.
enum TNearBreak : uint8_t { nbNone = 0, nbBooks = 1, nbChapters = 2 };

class TSearchVerseTexts {
public:
    // options: the verse rules the user has switched on (nullptr: all rules marked for
    // searching).
    explicit TSearchVerseTexts(TVolume& volume, TNearBreak nearBreak = nbNone, TOptionSwitches* options = nullptr);

    // The verse at offset from verse, or 0 when the Bible or the proximity limit ends first.
    int NearVerseIndex(int verse, int offset) const;

    // The parser's neighbour callbacks (UTF-16 for Unicode Bibles, bytes of the code page
    // otherwise); outOfRange is set, and the text empty, when NearVerseIndex gives 0.
    void GetNearTextW(int verse, int offset, QString& text, bool& outOfRange, bool tagged);
    void GetNearText(int verse, int offset, QByteArray& text, bool& outOfRange, bool tagged);
    TVerseWideTextEvent WideTextEvent();
    TVerseTextEvent TextEvent();

    // The plain searchable text of a verse (markup removed, no blank at either end): UTF-16
    // (decoded from the code page for code-page Bibles), and the stored encoding's bytes.
    QString PlainWide(int verse);
    QByteArray Plain(int verse);
    // The Bible's search texts (plain and folded) this run works on; verse is checked as
    // for PlainWide.
    const TSearchTextCache& SearchTexts(int verse);

    // Evaluates the parser's query on one verse of this Bible; the offsets come back as
    // the evaluation widened them from 0.
    bool EvaluateVerse(const TaaSearchParser& parser, int verse, int& fromOffset, int& toOffset);

    TVolume& Volume() const { return m_volume; }

private:
    struct TVerse {
        int Index = 0;
        QByteArray Stored;  // with markup: UTF-8 (rules applied) or the code page's bytes
        bool HasStored = false;
        bool HasPlain = false;  // Plain of a Unicode Bible (others take it from the cache)
        bool HasTagged = false;
        QByteArray Plain;
        QString TaggedWide;
    };
    TVerse& Slot(int verse);
    const QByteArray& Stored(TVerse& v);

    TVolume& m_volume;
    TNearBreak m_break;
    TOptionSwitches* m_options;
    bool m_utf8;
    std::vector<TVerse> m_window;  // by verse index modulo its size
    std::shared_ptr<const TSearchTextCache> m_texts;
    const TaaSearchParser* m_parser = nullptr;  // the last parser EvaluateVerse saw
    bool m_parserReadsPlain = true;
    std::unique_ptr<TSearchPrefilter> m_prefilter;  // for the last parser
};
