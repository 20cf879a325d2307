/*
 * Serves single verses of a line-per-verse Bible text by byte position, using a fixed-size binary
 * table of line starts and lengths kept in the cache folder. Opening a module compares the table's
 * header with the text's size and time, and rebuilds the table on a mismatch. A verse request
 * turns the verse number into a book, loads that book's entries and text into one buffer, checks
 * them against each other and returns a pointer into it. The header's scope decides how verse
 * numbers map to lines, so it must be read before lookups. Text after the last verse line is
 * parsed separately as key=value entries.
 */
#include "TBibleFile.h"

#include <algorithm>
#include <cstring>
#include <QDateTime>
#include <QFileInfo>
#include "SafeFileWriter.h"
#include "TModuleTexts.h"
#include "zvConst.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvStartup.h"
#include "zvStrings.h"

namespace {

// Lines are measured up to this many bytes, line end included; the line end is taken off
// afterwards, so a line cut there keeps a length of 32,765 to 32,767.
constexpr qint64 kMaxLineLength = 32767;

// Low byte first, whatever the machine's own order, so that GetU16 reads back the same number:
// 0x1234 is stored as 34 12.
void PutU16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// The uint8_t casts matter where char is signed: without them a byte such as 0xFF would widen to
// -1 and set the high bits of the result.
uint16_t GetU16(const char* p)
{
    return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
}

uint32_t GetU32(const char* p)
{
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16)
           | (uint32_t(uint8_t(p[3])) << 24);
}

[[noreturn]] void RaiseFileError(const QFile& file)
{
    throw EZvError(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

TTestamentScope ScopeOfFileName(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("ont"))
        return tsWholeBible;
    if (ext == QLatin1String("ot"))
        return tsOldTestament;
    return tsNewTestament;
}

int ScopeLineCount(TTestamentScope scope)
{
    switch (scope) {
    case tsWholeBible: return MaxVerseIndex;
    case tsOldTestament: return OldTestamentVerses;
    default: return NewTestamentVerses;
    }
}

// ---------------------------------------------------------------------------------------
// Index header

QByteArray TBibleIndexHeader::Encode() const
{
    // The layout is 9 magic bytes, three single bytes at 9, 10 and 11, two 32-bit numbers at 12
    // and 16, and a 16-bit one at 20, 22 bytes in all. Decode reads by these fixed offsets and
    // ReadEntries expects line entries right after them, so a change here must be made in Decode
    // and Size too.
    QByteArray out = MagicText();
    out.append(char(Version));
    out.append(char(Utf8));
    out.append(char(Scope));
    PutU32(out, FileSize);
    PutU32(out, DosTime);
    PutU16(out, MaxLength);
    return out;
}

bool TBibleIndexHeader::Decode(const QByteArray& bytes)
{
    // Checks the length alone and leaves the fields untouched on failure. Whether magic and
    // version are acceptable is decided by IndexIsCurrent.
    if (bytes.size() < Size)
        return false;
    const char* p = bytes.constData();
    Magic = QByteArray(p, 9);
    Version = uint8_t(p[9]);
    Utf8 = uint8_t(p[10]);
    Scope = uint8_t(p[11]);
    FileSize = GetU32(p + 12);
    DosTime = GetU32(p + 16);
    MaxLength = GetU16(p + 20);
    return true;
}

// ---------------------------------------------------------------------------------------
// Buffered stream

TBufFileStream::TBufFileStream(const QString& fileName, QIODevice::OpenMode mode) : m_file(fileName)
{
    if (!m_file.open(mode))
        throw EZvError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, m_file.errorString()));
}

bool TBufFileStream::Refill()
{
    // After a short read the buffer and position stay as they are, so bytes from the last block
    // can still be pushed back once the end was reached.
    if (m_eof)
        return false;
    const qint64 got = m_file.read(m_buffer, BufferSize);
    if (got < 0)
        RaiseFileError(m_file);
    m_count = int(got);
    // Drops what the buffer held before, which is why PushBack cannot reach across a refill. The
    // 1-based position means the buffer is used up when m_pos exceeds m_count; the initial 1 and 0
    // therefore cause a fill on first use.
    m_pos = 1;
    // A file of exactly 4,096 bytes fills the buffer completely, so its end shows up on the next
    // fill, which returns 0 bytes.
    m_eof = got < BufferSize;
    return m_count > 0;
}

bool TBufFileStream::ReadByte(uint8_t& b, bool peek)
{
    if (m_pos > m_count && !Refill())
        return false;
    b = uint8_t(m_buffer[m_pos - 1]);
    if (!peek) {
        ++m_pos;
        ++m_consumed;
    }
    return true;
}

void TBufFileStream::PushBack(int n)
{
    // m_pos - 1 bytes of this buffer have been given out: after three ReadByte calls from a fresh
    // buffer m_pos is 4, and at most 3 bytes can go back.
    if (n < 0 || n > m_pos - 1)
        throw EInvalidOperation(QStringLiteral("Cannot push back %1 chars to stream").arg(n));
    m_pos -= n;
    m_consumed -= n;
}

const char* TBufFileStream::Available(int& count)
{
    if (m_pos > m_count && !Refill()) {
        count = 0;
        return nullptr;
    }
    count = m_count - m_pos + 1;
    return m_buffer + m_pos - 1;
}

void TBufFileStream::Skip(int n)
{
    // n is not checked here; the caller must keep it within the count that Available just
    // returned.
    m_pos += n;
    m_consumed += n;
}

// ---------------------------------------------------------------------------------------
// File facts

uint32_t GetFileDosTime(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return 0xFFFFFFFFu;
    // The stamp as the file system keeps it (UTC); no conversion to local time, so the
    // value does not change with the time zone or daylight saving.
    const QDateTime t = info.lastModified().toUTC();
    if (!t.isValid())
        return 0xFFFFFFFFu;
    const QDate d = t.date();
    const QTime tm = t.time();
    // The year takes 7 bits counted from 1980, so 1980 + 127 = 2107 is the last one that fits.
    if (d.year() < 1980 || d.year() > 2107)
        return 0xFFFFFFFFu;
    // Seconds are kept in steps of two. For 2024-03-05 10:20:30 the date word is 44 * 512 + 3 * 32
    // + 5 = 22629 and the time word 10 * 2048 + 20 * 32 + 15 = 21135.
    const uint32_t date = uint32_t(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    const uint32_t time = uint32_t((tm.hour() << 11) | (tm.minute() << 5) | (tm.second() / 2));
    return (date << 16) | time;
}

int32_t GetFileSize32(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return -1;
    const qint64 size = info.size();
    if (size >= (qint64(1) << 32))
        throw ERangeError();
    // Keeps the low 32 bits and reinterprets the sign: 3 GiB (3,221,225,472) comes back as
    // -1,073,741,824. IndexIsCurrent casts the stored size the same way before comparing.
    return int32_t(uint32_t(size));
}

bool IsUtf16File(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(2);
    return head == QByteArray("\xFF\xFE", 2) || head == QByteArray("\xFE\xFF", 2);
}

bool ConvertUtf16FileTo(const QString& source, const QString& target, TFileDurability durability)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Peeking leaves the byte-order mark in the stream, so it is converted like other text and
    // U+FEFF becomes the EF BB BF at the head of the result.
    const QByteArray head = in.peek(2);
    const bool bigEndian = head == QByteArray("\xFE\xFF", 2);
    TSafeFileWriter out(target, durability);
    if (!out.Open())
        return false;
    // Units are converted by whole blocks; a surrogate pair split over two blocks is
    // carried into the next one so that it still becomes one four-byte sequence.
    QString pending;
    for (;;) {
        QByteArray block = in.read(4096);
        // An empty block is also what a normal end of file gives, so the error state is needed to
        // tell a failed read from the end.
        if (block.isNull() && in.error() != QFileDevice::NoError)
            return false;
        const bool last = block.size() < 4096;
        // QChar units are taken in little-endian order here, so big-endian text has the two bytes
        // of each unit swapped first.
        if (bigEndian)
            for (qsizetype i = 0; i + 1 < block.size(); i += 2)
                std::swap(block[i], block[i + 1]);
        QString units = pending + QString(reinterpret_cast<const QChar*>(block.constData()), block.size() / 2);
        pending.clear();
        // U+1F600 is D83D DE00. If D83D is the last of a block's 2,048 units it waits in pending
        // and is joined with DE00 from the next block. In the last block nothing can follow, so a
        // lone high surrogate stays in place instead of being dropped.
        if (!last && !units.isEmpty() && units.back().isHighSurrogate()) {
            pending = units.back();
            units.chop(1);
        }
        if (!out.Write(WideToUtf8(units)))
            return false;
        if (last)
            break;
    }
    return out.Commit();
}

bool ConvertUtf16FileToUtf8(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A missing file also has size 0 here and so gives false, while text without a UTF-16 mark
    // gives true without being touched.
    if (info.size() < 2)
        return false;
    if (!IsUtf16File(fileName))
        return true;
    // The converted text goes to a temporary file that replaces the UTF-16 file by one
    // rename: a failure anywhere leaves that file untouched.
    return ConvertUtf16FileTo(fileName, fileName);
}

// ---------------------------------------------------------------------------------------
// Information block

QByteArrayList InfoBlockLines(const QByteArray& block)
{
    QByteArrayList raw;
    qsizetype start = 0;
    // Runs one step past the end and treats that position as a line end, so a last line without
    // one is still collected.
    for (qsizetype i = 0; i <= block.size(); ++i) {
        const bool end = i == block.size();
        const char c = end ? '\n' : block[i];
        if (c != '\n' && c != '\r')
            continue;
        if (i > start)
            raw.append(block.mid(start, i - start));
        // Steps over the LF of a CR LF pair, so the pair counts as one line end.
        if (!end && c == '\r' && i + 1 < block.size() && block[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    QByteArrayList lines;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray entry = raw[i];
        // Empty lines are already gone, so a backslash joins with the next line that has text. The
        // loop repeats because the joined piece may itself end in a backslash. A backslash on the
        // very last line has nothing to join and stays in the entry.
        while (entry.endsWith('\\') && i + 1 < raw.size()) {
            entry.chop(1);
            entry += "\r\n" + raw[++i];
        }
        lines.append(entry);
    }
    return lines;
}

QByteArray InfoLineValue(const QByteArrayList& lines, const QByteArray& key)
{
    for (const QByteArray& line : lines) {
        // Splitting at the first "=" lets the value contain more of them: "a=b=c" has key "a" and
        // value "b=c". Neither side is trimmed, so callers that need that do it themselves.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (qstricmp(line.left(eq).constData(), key.constData()) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Module

TBibleModule::TBibleModule(const QString& fileName, TProgress onProgress)
    : FileName(fileName), m_onProgress(std::move(onProgress))
{
    // Virtual calls made from here reach the versions of TBibleModule, not an override in a
    // derived class, because the derived part does not exist yet. That includes BuildIndex.
    OpenIndex();
}

TBibleModule::~TBibleModule() = default;

TTestamentScope TBibleModule::GetTestamentScope() const { return m_header.Scope; }

bool TBibleModule::IsUtf8() const { return m_header.Utf8 != 0; }

int TBibleModule::FirstLineOffset() const
{
    return m_header.Scope == tsNewTestament ? OldTestamentVerses : 0;
}

void TBibleModule::ChooseTextPath()
{
    // Depends on how FileName begins at this moment, so it has to run again after an attempt to
    // convert that file in place.
    const QString copy = GetCacheFilePath(FileName, BibleUtf8CopySuffix);
    m_textPath = IsUtf16File(FileName) ? copy : FileName;
}

bool TBibleModule::IndexIsCurrent()
{
    if (!QFileInfo::exists(m_indexPath))
        return false;
    m_index = std::make_unique<QFile>(m_indexPath);
    if (!m_index->open(QIODevice::ReadOnly))
        RaiseFileError(*m_index);
    // Overwrites m_header even when the answer turns out to be false; the caller must then build
    // the index and read its header again. On success m_index stays open for ReadEntries.
    if (!m_header.Decode(m_index->read(TBibleIndexHeader::Size)))
        return false;
    // The text path is tested as well because the UTF-8 copy can vanish from the cache while
    // FileName and the index stay unchanged.
    return m_header.Magic == TBibleIndexHeader::MagicText()
           && m_header.Version == TBibleIndexHeader::CurrentVersion
           && int32_t(m_header.FileSize) == GetFileSize32(FileName)
           && m_header.DosTime == GetFileDosTime(FileName)
           && QFileInfo::exists(m_textPath);
}

void TBibleModule::ReadIndexHeader()
{
    m_index = std::make_unique<QFile>(m_indexPath);
    if (!m_index->open(QIODevice::ReadOnly))
        RaiseFileError(*m_index);
    if (!m_header.Decode(m_index->read(TBibleIndexHeader::Size)))
        throw EZvError(QStringLiteral("Stream read error [%1]").arg(m_indexPath));
}

void TBibleModule::OpenTextFile()
{
    m_text = std::make_unique<QFile>(m_textPath);
    if (!m_text->open(QIODevice::ReadOnly))
        throw EZvError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_textPath, m_text->errorString()));
}

void TBibleModule::OpenIndex()
{
    if (m_opened)
        return;
    m_indexPath = GetCacheFilePath(FileName, BibleIndexSuffix);
    ChooseTextPath();
    if (!IndexIsCurrent()) {
        // Closes the old index before a new one is renamed over it, since Windows can refuse to
        // replace an open file.
        m_index.reset();
        BuildIndex();
        ReadIndexHeader();
    }
    OpenTextFile();
    m_opened = true;
}

// Finds line ends with memchr over whole buffer blocks while p and s count bytes independently of
// block borders. For "ab\r\ncd" and base 3 it records offset 3, length 2, then offset 7, length 2.
// It stops right after line n, so whatever follows is not walked.
int TBibleModule::BreakInLines(TBufFileStream& stream, uint32_t base, std::vector<TBibleIndexEntry>& entries,
                               int n, uint16_t& maxLength)
{
    int written = 0;
    qint64 p = 0;  // bytes walked so far (the 1-based position of the last one)
    qint64 s = 0;  // relative offset of the current line's first byte
    char prev = 0;
    auto endLine = [&](bool atLf) {
        qint64 length = std::min<qint64>(p - s, kMaxLineLength);
        if (atLf) {
            --length;
            // With at least two bytes in the line, prev belongs to this line and may be its CR. A
            // line of just LF has p - s = 1 and gets length 0.
            if (p - s >= 2 && prev == '\r')
                --length;
        }
        entries[written].Offset = uint32_t(s + base);
        entries[written].Length = uint16_t(length);
        maxLength = std::max<uint16_t>(maxLength, uint16_t(length));
        ++written;
        s = p;
    };
    int count = 0;
    while (written < n) {
        const char* data = stream.Available(count);
        if (!data)
            break;
        // Whole stretches without a line end are stepped over at once.
        int used = 0;
        while (used < count && written < n) {
            const void* lf = std::memchr(data + used, '\n', size_t(count - used));
            if (!lf) {
                p += count - used;
                prev = data[count - 1];
                used = count;
                break;
            }
            const int at = int(static_cast<const char*>(lf) - data);
            p += at - used + 1;
            // When LF is the first byte of a block, the byte before it was in the previous block,
            // whose last byte prev still holds; this keeps a split CR LF recognised.
            prev = at > 0 ? data[at - 1] : prev;
            used = at + 1;
            endLine(true);
            prev = '\n';
        }
        stream.Skip(used);
    }
    // The last byte of the data ends a line even without a line end.
    if (written < n && p > s)
        endLine(false);
    return written;
}

void TBibleModule::BuildIndex()
{
    if (m_onProgress)
        m_onProgress(this);
    // The result is not needed: if the file could not be rewritten it is still UTF-16, and
    // ChooseTextPath then picks the cache copy that is written below.
    ConvertUtf16FileToUtf8(FileName);
    ChooseTextPath();
    EnsureFolder(GetCacheFolder());
    if (m_textPath != FileName && !ConvertUtf16FileTo(FileName, m_textPath, TFileDurability::Rebuildable))
        throw EZvError(QStringLiteral("Cannot convert the UTF-16 file [%1]").arg(FileName));

    // Taken after the possible rewrite, which changes the size; the header must describe the file
    // as it is now, or the next opening would rebuild again. Sizes of 2 GiB and more come out
    // negative and are refused together with a missing file.
    const int32_t size = GetFileSize32(FileName);
    if (size < 0)
        throw ERangeError();
    TBufFileStream stream(m_textPath);
    uint8_t b[3] = {0, 0, 0};
    stream.ReadByte(b[0]);
    stream.ReadByte(b[1]);
    if (stream.File().size() > 2)
        stream.ReadByte(b[2]);
    const bool utf8 = b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    // Without the mark the bytes just read are already verse text and go back to be walked. With
    // it they stay consumed, and base 3 makes the offsets count from the start of the file.
    if (!utf8)
        stream.PushBack(int(stream.Consumed()));

    TBibleIndexHeader header;
    header.Magic = TBibleIndexHeader::MagicText();
    header.Version = TBibleIndexHeader::CurrentVersion;
    header.Utf8 = utf8 ? 1 : 0;
    header.Scope = ScopeOfFileName(FileName);
    header.FileSize = uint32_t(size);
    header.DosTime = GetFileDosTime(FileName);

    const int n = ScopeLineCount(header.Scope);
    std::vector<TBibleIndexEntry> entries(static_cast<size_t>(n));
    // The extension fixes how many lines are required, for example 7,957 for ".nt". Lines beyond
    // that number are no error; they form the information block.
    if (BreakInLines(stream, utf8 ? 3 : 0, entries, n, header.MaxLength) < n)
        throw EZvError(ModuleTexts::TranslateFormat("rc_bible_fewer_lines", {FileName}));

    QByteArray body;
    body.reserve(n * TBibleIndexEntry::Size);
    for (const TBibleIndexEntry& e : entries) {
        PutU32(body, e.Offset);
        PutU16(body, e.Length);
    }
    // Written under a temporary name and renamed: a reader of the old index (another
    // running copy of the program) never sees a half-written one. The index is rebuilt
    // from the text whenever its header does not match, so it is not synced to disk.
    TSafeFileWriter out(m_indexPath, TFileDurability::Rebuildable);
    // The chain stops at the first failure, so Commit is not reached unless both header and
    // entries were written.
    if (!out.Open() || !out.Write(header.Encode()) || !out.Write(body) || !out.Commit())
        throw EZvError(QStringLiteral("Cannot write the index %1: %2").arg(m_indexPath, out.ErrorString()));
    Rebuilt = true;
}

void TBibleModule::ReadExact(QFile& file, qint64 pos, char* dest, qint64 size)
{
    if (size == 0)
        return;
    if (!file.seek(pos) || file.read(dest, size) != size)
        throw EZvError(QStringLiteral("Stream read error [%1]").arg(file.fileName()));
}

std::vector<TBibleIndexEntry> TBibleModule::ReadEntries(int firstLine, int count)
{
    const int lines = ScopeLineCount(m_header.Scope);
    // Lines count from 1. The check comes before any size or file position is computed from the
    // arguments.
    if (firstLine < 1 || count < 0 || firstLine + count - 1 > lines)
        throw ERangeError();
    QByteArray raw(qsizetype(count) * TBibleIndexEntry::Size, Qt::Uninitialized);
    ReadExact(*m_index, TBibleIndexHeader::Size + qint64(firstLine - 1) * TBibleIndexEntry::Size, raw.data(),
              raw.size());
    std::vector<TBibleIndexEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* p = raw.constData() + i * TBibleIndexEntry::Size;
        entries[size_t(i)].Offset = GetU32(p);
        entries[size_t(i)].Length = GetU16(p + 4);
    }
    return entries;
}

const char* TBibleModule::LoadBook(int book)
{
    // m_book is 0 while no book is loaded, so without the second test a request for book 0 would
    // return the empty buffer instead of reaching the range check.
    if (book == m_book && m_book != 0)
        return m_bookText.constData();
    // Stands outside the try block so that a wrong argument is not taken for a damaged index and
    // does not start a rebuild.
    CheckRange(book, 1, MaxBook);
    try {
        ReadBook(book);
    } catch (const EZvError&) {
        // The index is a cache of the text: one that does not fit it (damaged on disk,
        // cut short) is built again, once per module, instead of failing every page.
        if (m_indexRepaired)
            throw;
        RebuildDamagedIndex();
        ReadBook(book);
    }
    return m_bookText.constData();
}

void TBibleModule::ReadBook(int book)
{
    const int first = BookFirstVerse[size_t(book)];
    // The last verse is found from the start of the next book, so the table needs an entry after
    // book 66 as well.
    const int last = BookFirstVerse[size_t(book) + 1] - 1;
    std::vector<TBibleIndexEntry> entries = ReadEntries(first - FirstLineOffset(), last - first + 1);
    // The entries come from a file: a damaged index must fail here, not read past the
    // text or hand out bytes outside the buffer later.
    const qint64 from = entries.front().Offset;
    const qint64 to = qint64(entries.back().Offset) + entries.back().Length;
    const qint64 size = m_text->size();
    if (to < from || to > size)
        throw ERangeError();
    // One byte past the book's last line too, to see that its line ends there.
    const qint64 readTo = std::min(to + 1, size);
    // From here the buffer no longer matches the old entries. With m_book at 0, a failure further
    // down cannot leave a half-loaded book that LoadBook would hand out as current.
    m_book = 0;
    m_bookText.resize(readTo - from);
    ReadExact(*m_text, from, m_bookText.data(), readTo - from);
    qint64 nextFree = from;
    for (const TBibleIndexEntry& e : entries) {
        // Lines follow one another, and each ends where a line end (or the file) begins;
        // only a line cut at the longest length goes on past its entry.
        const qint64 end = qint64(e.Offset) + e.Length;
        // nextFree leaves room for at least one line-end byte: a line at offset 3 with length 2
        // ends at 5, so the next may start at 6 after LF, or at 7 after CR LF. An earlier start
        // means overlapping entries.
        if (e.Offset < nextFree || end > to)
            throw ERangeError();
        // Lengths from 32,765 up may come from a cut line, and a line that ends with the file has
        // no byte after it; neither can be tested for a line end.
        if (e.Length < kMaxLineLength - 2 && end < size) {
            const char after = m_bookText[end - from];
            if (after != '\n' && after != '\r')
                throw ERangeError();
        }
        nextFree = end + 1;
    }
    // Takes off the extra byte that was read just for the line-end test.
    m_bookText.resize(to - from);
    m_bookEntries = std::move(entries);
    m_book = book;
}

void TBibleModule::RebuildDamagedIndex()
{
    // Set before the work starts, so that a rebuild which itself fails is not tried again by a
    // later LoadBook.
    m_indexRepaired = true;
    DebugLog(QStringLiteral("Bible line index did not fit its text and was built again: ") + m_indexPath);
    m_book = 0;
    m_index.reset();
    BuildIndex();
    ReadIndexHeader();
    // Opened anew because BuildIndex may have rewritten the text or chosen another path for it,
    // and the new offsets apply to that file.
    OpenTextFile();
}

const char* TBibleModule::GetVerse(int verseIndex, int& length)
{
    CheckRange(verseIndex, 1, MaxVerseIndex);
    length = 0;
    const int lineOffset = FirstLineOffset();
    const int line = verseIndex - lineOffset;
    // A verse the file does not cover ends here, before LoadBook, so asking a New Testament file
    // for Genesis leaves the current book loaded.
    if (line < 1 || line > ScopeLineCount(m_header.Scope))
        return nullptr;
    const int book = GlobalUtils::VerseIndexToBook(verseIndex);
    const char* text = LoadBook(book);
    const TBibleIndexEntry& e = m_bookEntries[size_t(verseIndex - BookFirstVerse[size_t(book)])];
    length = e.Length;
    // Entry offsets count from the start of the file but the buffer starts at the book's first
    // line, hence the subtraction. The verse is not zero-terminated; its end is known from length
    // alone.
    return text + (e.Offset - m_bookEntries.front().Offset);
}

QByteArray TBibleModule::GetInfoBlock()
{
    const TBibleIndexEntry last = ReadEntries(ScopeLineCount(m_header.Scope), 1).front();
    // The + 1 steps over one line-end byte. After CR LF the block therefore begins with the LF,
    // which InfoBlockLines drops as an empty line.
    const qint64 start = qint64(last.Offset) + last.Length + 1;
    const qint64 size = m_text->size();
    if (start >= size)
        return {};
    QByteArray block(size - start, Qt::Uninitialized);
    ReadExact(*m_text, start, block.data(), block.size());
    return block;
}

QString TBibleModule::GetInfoValue(const QByteArray& key)
{
    const QByteArrayList lines = InfoBlockLines(GetInfoBlock());
    const QByteArray value = InfoLineValue(lines, key);
    if (IsUtf8())
        return Utf8ToWide(value);
    bool ok = false;
    // The charset comes from the same block and its digits are plain ASCII, so it can be read
    // before the encoding is known. Code page 0 is passed on when the line is missing, is not a
    // number or lies outside 0..255.
    const int charset = InfoLineValue(lines, "charset").trimmed().toInt(&ok);
    const uint16_t codePage = ok && charset >= 0 && charset <= 255
                                  ? GlobalUtils::CharsetToCodePage(uint8_t(charset))
                                  : 0;
    return GlobalUtils::AnsiToWide(value, codePage);
}
