#pragma once
// The searchable texts of one Bible kept between search runs: every verse's plain text
// (markup removed, verse rules for searching applied, no blank at either end) and its
// folded form. Making these
// is most of the cost of a word search, and they only change when the Bible, its verse
// rules or the rule switches change, so they are made once and shared by every later
// search of the same Bible: ahead of time on a thread of their own (Prepare), or by the
// first search that needs them, which takes over whatever part is not made yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QString>

class TVolume;
class TOptionSwitches;

class TSearchTextCache {
public:
    // The texts of volume as a search with these rule switches sees them (nullptr: all
    // rules marked for searching). A cache whose source still matches is reused; any
    // change to the module file, the volume's verse rules, the switches' answers for those
    // rules or the code page makes a fresh one. Volumes are told apart by their state, not
    // by their address alone, so a volume freed and loaded again is never served stale text.
    // Texts being prepared are finished on the calling thread: it makes the pieces nobody
    // has started and waits only for the pieces under way.
    static std::shared_ptr<const TSearchTextCache> For(TVolume& volume, TOptionSwitches* options);

    // Starts making the texts For would give, on a thread of their own that reads the
    // module file through its own handle (the volume is not touched after this returns,
    // and may go away). Preparing texts being prepared already shares their thread (or
    // starts one again where an earlier preparation stopped). When the last handle of a
    // preparation goes, the thread stops after the piece under way and is waited for;
    // what is made stays for For (or the next preparation) to finish. Texts kept already
    // need no thread: the handle is then empty.
    class TPreparation;
    struct TBuild;  // the state of texts being made, shared by the threads making them
    static std::shared_ptr<TPreparation> Prepare(TVolume& volume, TOptionSwitches* options);

    // Drops the caches made for a volume (for callers about to free or reload it) or all
    // of them. Searches under way keep the texts they hold.
    static void Forget(const TVolume* volume);
    static void ForgetAll();

    // How many caches are kept (made to the end), and the bytes they take.
    static size_t CachedCount();
    static size_t CachedBytes();

    // The plain text of a verse: UTF-16 (decoded from the code page for code-page Bibles)
    // and, for code-page Bibles, the bytes. Empty for a verse outside the volume. The
    // blanks the markup filter leaves at either end (where a title or a paragraph mark
    // stood) are cut off, so that a pattern anchored at the start of a verse finds its
    // first word.
    QString PlainWide(int verse) const { return At(m_plainWide, verse); }
    QByteArray Plain(int verse) const { return At(m_plainBytes, verse); }
    // Foldings::Fold of PlainWide.
    QString Folded(int verse) const { return At(m_folded, verse); }
    // How many blanks were cut from the start of the verse's plain text: a position in
    // the texts above plus this is a position in the markup filter's plain text, which
    // hit positions are shown in.
    int LeadingBlanks(int verse) const { return At(m_leadingBlanks, verse); }

    bool IsCodePage() const { return m_codePageText; }
    // The code page PlainWide was decoded with (code-page Bibles).
    uint16_t CodePage() const { return m_codePage; }
    // The memory the texts take, with the bookkeeping of each string.
    size_t Bytes() const { return m_bytes; }

    TSearchTextCache(TVolume& volume, TOptionSwitches* options);

    // The bytes of a verse the texts are made of: its stored text with the verse rules for
    // searching applied (Unicode Bibles) or as stored (code-page Bibles); markup not
    // removed yet.
    using TVerseReader = std::function<void(int verse, QByteArray& text)>;

private:
    TSearchTextCache(int first, int last, bool codePageText, uint16_t codePage);
    // Makes the texts of the verses at [from, to) (0-based, from the first verse) and
    // returns the memory they take; different threads may fill different ranges at once.
    size_t Fill(int from, int to, const TVerseReader& read);
    // The memory of the tables themselves, added once every range is made.
    size_t TableBytes() const;

    template <typename S>
    S At(const std::vector<S>& texts, int verse) const
    {
        const int i = verse - m_first;
        return i >= 0 && size_t(i) < texts.size() ? texts[size_t(i)] : S();
    }

    int m_first = 0;
    bool m_codePageText = false;
    uint16_t m_codePage = 0;
    size_t m_bytes = 0;
    std::vector<QString> m_plainWide;
    std::vector<QString> m_folded;      // shares the plain string where folding changes nothing
    std::vector<QByteArray> m_plainBytes;  // code-page Bibles only
    std::vector<int> m_leadingBlanks;
};

// A preparation under way (see TSearchTextCache::Prepare); ending it stops its thread.
class TSearchTextCache::TPreparation {
public:
    explicit TPreparation(std::shared_ptr<TBuild> build);
    ~TPreparation();
    TPreparation(const TPreparation&) = delete;
    TPreparation& operator=(const TPreparation&) = delete;

    // Waits for the thread to end: every verse made, or stopped by a fault of the file
    // (For then makes the rest from the volume, which reports the fault).
    void Wait();
    // Whether every verse's texts are made.
    bool IsReady() const;

private:
    std::shared_ptr<TBuild> m_build;
};
