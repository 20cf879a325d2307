#include "TSearchTextCache.h"
#include <algorithm>
#include <mutex>
#include "TVolume.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvMarkupFilters.h"

namespace {

// Texts of several Bibles stay at hand (a search over all open Bibles, a parallel view),
// but not without bound: the least recently used go first past this many bytes.
constexpr size_t MaxCachedBytes = size_t(160) << 20;

// What a string costs besides its characters: Qt's header and the allocator's own.
constexpr size_t StringOverhead = 32;

void Put(QByteArray& key, const QByteArray& bytes)
{
    key += QByteArray::number(bytes.size());
    key += ':';
    key += bytes;
}

void Put(QByteArray& key, uint64_t number)
{
    key += QByteArray::number(quint64(number));
    key += ';';
}

// Where the verse bytes come from: the volume and module objects and the module file as
// its index recorded it. A reload frees both objects and may get the same addresses back,
// so the file's size and time are part of it.
QByteArray SourceKey(const TVolume& volume)
{
    QByteArray key;
    Put(key, uint64_t(reinterpret_cast<uintptr_t>(&volume)));
    Put(key, uint64_t(reinterpret_cast<uintptr_t>(volume.Module.get())));
    if (const TBibleModule* m = volume.Module.get()) {
        Put(key, m->FileName.toUtf8());
        Put(key, m->TextPath().toUtf8());
        const TBibleIndexHeader& h = m->Header();
        for (uint64_t n : {uint64_t(h.Version), uint64_t(h.Utf8), uint64_t(h.Scope), uint64_t(h.FileSize),
                           uint64_t(h.DosTime)})
            Put(key, n);
    }
    return key;
}

// Everything else a verse's plain text depends on: the encoding and, for Unicode Bibles,
// the verse rules marked for searching and which of them the switches turn on. Code-page
// Bibles are searched without rules, and a switch only for display changes nothing.
QByteArray TextKey(TVolume& volume, TOptionSwitches* options)
{
    QByteArray key = SourceKey(volume);
    Put(key, uint64_t(volume.IsUtf8()));
    Put(key, volume.CodePage);
    Put(key, uint64_t(volume.GetFirstVerse()));
    Put(key, uint64_t(volume.GetLastVerse()));
    if (!volume.IsUtf8())
        return key;
    for (const TParseRule& rule : volume.VerseRules) {
        if (!rule.OnSearch)
            continue;
        Put(key, rule.Pattern);
        Put(key, rule.Replacement);
        Put(key, uint64_t(!options || options->IsOptionOn(rule.Toggle)));
    }
    return key;
}

struct TEntry {
    QByteArray Source;
    QByteArray Key;
    std::shared_ptr<const TSearchTextCache> Texts;
    uint64_t LastUse = 0;
};

struct TRegistry {
    std::mutex Mutex;
    std::vector<TEntry> Entries;
    uint64_t Clock = 0;

    size_t Bytes() const
    {
        size_t total = 0;
        for (const TEntry& e : Entries)
            total += e.Texts->Bytes();
        return total;
    }

    // Keeps the newest entry whatever its size.
    void Trim()
    {
        while (Entries.size() > 1 && Bytes() > MaxCachedBytes) {
            auto oldest = std::min_element(Entries.begin(), Entries.end(),
                                           [](const TEntry& a, const TEntry& b) { return a.LastUse < b.LastUse; });
            Entries.erase(oldest);
        }
    }
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

// Cuts the blanks at both ends of a plain text (bytes of UTF-8 or of a code page, where a
// blank is never part of a longer character); returns how many were cut at the start.
int TrimBlanks(QByteArray& text)
{
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == ' ')
        ++first;
    while (end > first && text[end - 1] == ' ')
        --end;
    if (first > 0 || end < text.size())
        text = text.mid(first, end - first);
    return int(first);
}

template <typename S>
size_t Cost(const S& text)
{
    return size_t(text.capacity()) * sizeof(typename S::value_type) + StringOverhead;
}

} // namespace

TSearchTextCache::TSearchTextCache(TVolume& volume, TOptionSwitches* options)
    : m_first(volume.GetFirstVerse()), m_codePageText(!volume.IsUtf8()), m_codePage(volume.CodePage)
{
    const int count = std::max(0, volume.GetLastVerse() - m_first + 1);
    m_plainWide.resize(size_t(count));
    m_folded.resize(size_t(count));
    m_leadingBlanks.resize(size_t(count));
    if (m_codePageText)
        m_plainBytes.resize(size_t(count));
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const int verse = m_first + i;
        QString& wide = m_plainWide[size_t(i)];
        if (m_codePageText) {
            // Code-page Bibles are searched in their stored bytes, without verse rules.
            volume.GetRawVerseText(verse, text);
            Filters::ToPlainText(text);
            m_leadingBlanks[size_t(i)] = TrimBlanks(text);
            wide = GlobalUtils::AnsiToWide(text, m_codePage);
            m_plainBytes[size_t(i)] = text;
            m_bytes += Cost(text);
        } else {
            volume.GetVerseText(verse, nullptr, text, options, nullptr, vmSearchRules);
            Filters::ToPlainText(text);
            m_leadingBlanks[size_t(i)] = TrimBlanks(text);
            wide = Utf8ToWide(text);
        }
        wide.squeeze();
        m_bytes += Cost(wide);
        QString folded = Foldings::Fold(wide);
        if (folded == wide) {
            m_folded[size_t(i)] = wide;
        } else {
            folded.squeeze();
            m_bytes += Cost(folded);
            m_folded[size_t(i)] = std::move(folded);
        }
    }
    m_bytes += (m_plainWide.capacity() + m_folded.capacity()) * sizeof(QString)
               + m_plainBytes.capacity() * sizeof(QByteArray) + m_leadingBlanks.capacity() * sizeof(int);
}

std::shared_ptr<const TSearchTextCache> TSearchTextCache::For(TVolume& volume, TOptionSwitches* options)
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    const QByteArray source = SourceKey(volume);
    const QByteArray key = TextKey(volume, options);
    ++r.Clock;
    for (TEntry& e : r.Entries) {
        if (e.Key == key) {
            e.LastUse = r.Clock;
            return e.Texts;
        }
    }
    // Another volume at this address, or this volume's module reopened: what was kept for
    // the address is stale whatever the rules.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&volume);
    std::erase_if(r.Entries, [&](const TEntry& e) {
        return e.Source != source && e.Source.startsWith(QByteArray::number(quint64(address)) + ';');
    });
    auto texts = std::make_shared<const TSearchTextCache>(volume, options);
    r.Entries.push_back({source, key, texts, r.Clock});
    r.Trim();
    return texts;
}

void TSearchTextCache::Forget(const TVolume* volume)
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    const QByteArray prefix = QByteArray::number(quint64(reinterpret_cast<uintptr_t>(volume))) + ';';
    std::erase_if(r.Entries, [&](const TEntry& e) { return e.Source.startsWith(prefix); });
}

void TSearchTextCache::ForgetAll()
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    r.Entries.clear();
}

size_t TSearchTextCache::CachedCount()
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    return r.Entries.size();
}

size_t TSearchTextCache::CachedBytes()
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    return r.Bytes();
}
