#include "TSearchTextCache.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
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
    std::shared_ptr<const TSearchTextCache> Texts;  // null while they are being prepared
    std::shared_ptr<TSearchTextCache::TBuild> Pending;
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
            if (e.Texts)
                total += e.Texts->Bytes();
        return total;
    }

    // Keeps the newest entry whatever its size; texts still being prepared stay.
    void Trim()
    {
        while (Bytes() > MaxCachedBytes) {
            auto oldest = Entries.end();
            for (auto it = Entries.begin(); it != Entries.end(); ++it)
                if (it->Texts && it->LastUse < Clock && (oldest == Entries.end() || it->LastUse < oldest->LastUse))
                    oldest = it;
            if (oldest == Entries.end())
                return;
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

// How many verses one thread makes before it looks again whether it should stop or
// whether another thread has done the rest: small enough that a search waiting for the
// piece under way waits a few milliseconds at most.
constexpr int VersesPerPiece = 512;

// Reads verses from the volume, as a search on the thread that owns the volume does.
TSearchTextCache::TVerseReader VolumeReader(TVolume& volume, TOptionSwitches* options)
{
    if (!volume.IsUtf8())
        return [&volume](int verse, QByteArray& text) { volume.GetRawVerseText(verse, text); };
    return [&volume, options](int verse, QByteArray& text) {
        volume.GetVerseText(verse, nullptr, text, options, nullptr, vmSearchRules);
    };
}

// What a thread of its own needs to read a Bible's verses as VolumeReader does, taken
// from the volume on its owner's thread: the file, and the verse rules a search applies
// with the switches' answers of that moment (copies, compiled again on that thread).
struct TVolumeRecipe {
    QString FileName;
    bool Utf8 = false;
    uint32_t FileSize = 0;
    uint32_t DosTime = 0;
    TParseRules Rules;

    TVolumeRecipe(TVolume& volume, TOptionSwitches* options)
        : FileName(volume.Module->FileName), Utf8(volume.IsUtf8()), FileSize(volume.Module->Header().FileSize),
          DosTime(volume.Module->Header().DosTime)
    {
        if (!Utf8)
            return;
        for (const TParseRule& rule : volume.VerseRules) {
            if (!rule.OnSearch || (options && !options->IsOptionOn(rule.Toggle)))
                continue;
            TParseRule copy = rule;
            copy.Compiled = 0;
            copy.Regex.reset();
            Rules.push_back(std::move(copy));
        }
    }
};

// The module file opened again for one thread; null when it is no longer the file the
// volume read (changed since), so that the volume itself makes those texts.
std::unique_ptr<TBibleModule> OpenOwnModule(const TVolumeRecipe& recipe)
{
    // A changed file would have its line index built again, under the volume's feet.
    if (uint32_t(GetFileSize32(recipe.FileName)) != recipe.FileSize || GetFileDosTime(recipe.FileName) != recipe.DosTime)
        return nullptr;
    auto module = std::make_unique<TBibleModule>(recipe.FileName);
    if (module->Header().FileSize != recipe.FileSize || module->Header().DosTime != recipe.DosTime
        || module->IsUtf8() != recipe.Utf8)
        return nullptr;
    return module;
}

} // namespace

struct TSearchTextCache::TBuild {
    std::shared_ptr<TSearchTextCache> Texts;  // every thread fills its own pieces
    int Pieces = 0;
    std::atomic<int> NextPiece{0};
    std::atomic<bool> Stop{false};

    std::mutex Mutex;  // guards what follows, and publishes the filled pieces
    std::condition_variable Changed;
    int PiecesDone = 0;
    std::vector<int> Returned;  // claimed pieces a failing thread gave back
    size_t Bytes = 0;

    std::mutex ThreadMutex;  // guards the thread and the handles
    std::thread Thread;
    int Handles = 0;  // preparations that want the thread to go on

    ~TBuild() { StopThread(); }

    // Starts the preparing thread, unless one is at work: again after a stop, so that
    // pieces left by a stopped preparation are made by the next one.
    void Start(TVolumeRecipe recipe)
    {
        std::lock_guard lock(ThreadMutex);
        if (Thread.joinable()) {
            if (!Stop)
                return;
            Thread.join();
        }
        Stop = false;
        Thread = std::thread([this, recipe = std::move(recipe)] { Run(recipe); });
    }

    void StopThread()
    {
        Stop = true;
        std::lock_guard lock(ThreadMutex);
        if (Thread.joinable())
            Thread.join();
    }

    void AddHandle()
    {
        std::lock_guard lock(ThreadMutex);
        ++Handles;
    }

    // The last preparation that wanted the thread stops it.
    void DropHandle()
    {
        {
            std::lock_guard lock(ThreadMutex);
            if (--Handles > 0)
                return;
        }
        StopThread();
    }

    // The verse range of a piece.
    std::pair<int, int> Range(int piece) const
    {
        const int count = int(Texts->m_plainWide.size());
        return {piece * VersesPerPiece, std::min(count, (piece + 1) * VersesPerPiece)};
    }

    // Makes one piece with read. A piece whose reading fails is given back for another
    // thread (For's, whose reading from the volume reports the fault), and the fault
    // passed on.
    void Make(int piece, const TVerseReader& read)
    {
        const auto [from, to] = Range(piece);
        size_t bytes = 0;
        try {
            bytes = Texts->Fill(from, to, read);
        } catch (...) {
            std::lock_guard lock(Mutex);
            Returned.push_back(piece);
            Changed.notify_all();
            throw;
        }
        std::lock_guard lock(Mutex);
        Bytes += bytes;
        if (++PiecesDone == Pieces)
            Texts->m_bytes = Bytes + Texts->TableBytes();
        Changed.notify_all();
    }

    bool IsComplete()
    {
        std::lock_guard lock(Mutex);
        return PiecesDone == Pieces;
    }

    // The preparing thread: pieces in order until none is left, it is told to stop, or the
    // file fails it.
    void Run(const TVolumeRecipe& recipe)
    {
        std::unique_ptr<TBibleModule> module;
        try {
            module = OpenOwnModule(recipe);
        } catch (...) {
        }
        if (!module)
            return;
        TParseRules rules = recipe.Rules;
        const TVerseReader read = [&](int verse, QByteArray& text) {
            int length = 0;
            const char* bytes = module->GetVerse(verse, length);
            text = bytes ? QByteArray(bytes, length) : QByteArray();
            if (text.isEmpty() || !recipe.Utf8)
                return;
            // The search's verse rules, as the volume applies them.
            for (TParseRule& rule : rules) {
                if (!PrepareRule(rule, PcreOpt::Utf8))
                    continue;
                text = ApplyRule(rule, text);
                if (text.contains("[vref]"))
                    text.replace("[vref]", BcvToStr(VerseIndexToBcv(verse)));
            }
        };
        try {
            while (!Stop) {
                const int piece = NextPiece++;
                if (piece >= Pieces)
                    return;
                Make(piece, read);
            }
        } catch (...) {
            // The file failed this thread: For makes the rest from the volume.
        }
    }

    // Makes what nobody has claimed with read and waits for the pieces other threads are
    // making; the texts are complete when it returns.
    void Finish(const TVerseReader& read)
    {
        for (;;) {
            int piece = NextPiece++;
            if (piece >= Pieces) {
                std::unique_lock lock(Mutex);
                Changed.wait(lock, [&] { return PiecesDone == Pieces || !Returned.empty(); });
                if (PiecesDone == Pieces)
                    return;
                piece = Returned.back();
                Returned.pop_back();
            }
            Make(piece, read);
        }
    }
};

TSearchTextCache::TSearchTextCache(int first, int last, bool codePageText, uint16_t codePage)
    : m_first(first), m_codePageText(codePageText), m_codePage(codePage)
{
    const int count = std::max(0, last - m_first + 1);
    m_plainWide.resize(size_t(count));
    m_folded.resize(size_t(count));
    m_leadingBlanks.resize(size_t(count));
    if (m_codePageText)
        m_plainBytes.resize(size_t(count));
}

TSearchTextCache::TSearchTextCache(TVolume& volume, TOptionSwitches* options)
    : TSearchTextCache(volume.GetFirstVerse(), volume.GetLastVerse(), !volume.IsUtf8(), volume.CodePage)
{
    m_bytes = Fill(0, int(m_plainWide.size()), VolumeReader(volume, options)) + TableBytes();
}

size_t TSearchTextCache::Fill(int from, int to, const TVerseReader& read)
{
    size_t bytes = 0;
    QByteArray text;
    for (int i = from; i < to; ++i) {
        const int verse = m_first + i;
        QString& wide = m_plainWide[size_t(i)];
        read(verse, text);
        Filters::ToPlainText(text);
        m_leadingBlanks[size_t(i)] = TrimBlanks(text);
        if (m_codePageText) {
            // Code-page Bibles are searched in their stored bytes, without verse rules.
            wide = GlobalUtils::AnsiToWide(text, m_codePage);
            m_plainBytes[size_t(i)] = text;
            bytes += Cost(text);
        } else {
            wide = Utf8ToWide(text);
        }
        wide.squeeze();
        bytes += Cost(wide);
        QString folded = Foldings::Fold(wide);
        if (folded == wide) {
            m_folded[size_t(i)] = wide;
        } else {
            folded.squeeze();
            bytes += Cost(folded);
            m_folded[size_t(i)] = std::move(folded);
        }
    }
    return bytes;
}

size_t TSearchTextCache::TableBytes() const
{
    return (m_plainWide.capacity() + m_folded.capacity()) * sizeof(QString)
           + m_plainBytes.capacity() * sizeof(QByteArray) + m_leadingBlanks.capacity() * sizeof(int);
}

namespace {

// Texts a preparing thread made to the end on its own become kept texts like any other.
void TakeFinished(TRegistry& r)
{
    for (TEntry& e : r.Entries) {
        if (e.Pending && e.Pending->IsComplete()) {
            e.Texts = e.Pending->Texts;
            e.Pending.reset();
        }
    }
}

// Drops what was kept for another volume at this address, or for this volume's module
// before it was reopened: stale whatever the rules.
void DropStale(TRegistry& r, const TVolume& volume, const QByteArray& source)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(&volume);
    std::erase_if(r.Entries, [&](const TEntry& e) {
        return e.Source != source && e.Source.startsWith(QByteArray::number(quint64(address)) + ';');
    });
}

} // namespace

std::shared_ptr<const TSearchTextCache> TSearchTextCache::For(TVolume& volume, TOptionSwitches* options)
{
    TRegistry& r = Registry();
    std::unique_lock lock(r.Mutex);
    const QByteArray source = SourceKey(volume);
    const QByteArray key = TextKey(volume, options);
    ++r.Clock;
    TakeFinished(r);
    std::shared_ptr<TBuild> pending;
    for (TEntry& e : r.Entries) {
        if (e.Key == key) {
            e.LastUse = r.Clock;
            if (e.Texts)
                return e.Texts;
            pending = e.Pending;
            break;
        }
    }
    if (pending) {
        // Finished without the registry's lock: other Bibles' texts stay at hand meanwhile.
        lock.unlock();
        pending->Finish(VolumeReader(volume, options));
        lock.lock();
        for (TEntry& e : r.Entries) {
            if (e.Pending == pending) {
                e.Texts = pending->Texts;
                e.Pending.reset();
            }
        }
        r.Trim();
        return pending->Texts;
    }
    DropStale(r, volume, source);
    auto texts = std::make_shared<const TSearchTextCache>(volume, options);
    r.Entries.push_back({source, key, texts, nullptr, r.Clock});
    r.Trim();
    return texts;
}

std::shared_ptr<TSearchTextCache::TPreparation> TSearchTextCache::Prepare(TVolume& volume, TOptionSwitches* options)
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    const QByteArray source = SourceKey(volume);
    const QByteArray key = TextKey(volume, options);
    ++r.Clock;
    TakeFinished(r);
    for (TEntry& e : r.Entries) {
        if (e.Key == key) {
            e.LastUse = r.Clock;
            if (e.Texts)
                return std::make_shared<TPreparation>(nullptr);
            auto preparation = std::make_shared<TPreparation>(e.Pending);
            e.Pending->Start(TVolumeRecipe(volume, options));
            return preparation;
        }
    }
    DropStale(r, volume, source);
    auto build = std::make_shared<TBuild>();
    build->Texts = std::shared_ptr<TSearchTextCache>(
        new TSearchTextCache(volume.GetFirstVerse(), volume.GetLastVerse(), !volume.IsUtf8(), volume.CodePage));
    build->Pieces = (int(build->Texts->m_plainWide.size()) + VersesPerPiece - 1) / VersesPerPiece;
    if (build->Pieces == 0) {
        r.Entries.push_back({source, key, build->Texts, nullptr, r.Clock});
        return std::make_shared<TPreparation>(nullptr);
    }
    auto preparation = std::make_shared<TPreparation>(build);
    build->Start(TVolumeRecipe(volume, options));
    r.Entries.push_back({source, key, nullptr, build, r.Clock});
    return preparation;
}

TSearchTextCache::TPreparation::TPreparation(std::shared_ptr<TBuild> build) : m_build(std::move(build))
{
    if (m_build)
        m_build->AddHandle();
}

TSearchTextCache::TPreparation::~TPreparation()
{
    if (m_build)
        m_build->DropHandle();
}

void TSearchTextCache::TPreparation::Wait()
{
    if (!m_build)
        return;
    std::lock_guard lock(m_build->ThreadMutex);
    if (m_build->Thread.joinable())
        m_build->Thread.join();
}

bool TSearchTextCache::TPreparation::IsReady() const
{
    return !m_build || m_build->IsComplete();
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
    TakeFinished(r);
    return size_t(std::count_if(r.Entries.begin(), r.Entries.end(), [](const TEntry& e) { return e.Texts != nullptr; }));
}

size_t TSearchTextCache::CachedBytes()
{
    TRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    TakeFinished(r);
    return r.Bytes();
}
