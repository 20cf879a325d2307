#pragma once
// Plain-text Bible files: one verse per line in canonical order, then a free-form
// block of key=value lines. TBibleModule reads such a file through a binary line
// index kept in the cache folder (rebuilt whenever the text's size or time changes)
// and serves any verse from a buffer holding one whole book.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include "SafeFileWriter.h"
#include "zvErrors.h"

// Kind of a Bible text file, from its extension.
using TTestamentScope = uint8_t;
constexpr TTestamentScope tsOldTestament = 0;  // ".ot"
constexpr TTestamentScope tsNewTestament = 1;  // ".nt" (and any unknown extension)
constexpr TTestamentScope tsWholeBible = 2;    // ".ont"

constexpr int OldTestamentVerses = 23145;

// Cache files of a Bible text that belong to its line index: the index itself and,
// for a UTF-16 text that may not be rewritten in place, the UTF-8 copy it indexes.
inline const QString BibleIndexSuffix = QStringLiteral(".idx");
inline const QString BibleUtf8CopySuffix = QStringLiteral(".utf8");
constexpr int NewTestamentVerses = 7957;

// A call on an object in a state that does not allow it.
class EInvalidOperation : public EZvError {
public:
    using EZvError::EZvError;
};

// Scope chosen by the lower-cased extension of a file name.
TTestamentScope ScopeOfFileName(const QString& fileName);
// Verse lines a file of that scope holds (31,102, 23,145 or 7,957).
int ScopeLineCount(TTestamentScope scope);

// The 22-byte head of a line index.
struct TBibleIndexHeader {
    QByteArray Magic;  // "ZVIDXBMOD"
    uint8_t Version = 0;
    uint8_t Utf8 = 0;
    TTestamentScope Scope = 0;
    uint32_t FileSize = 0;
    uint32_t DosTime = 0;
    uint16_t MaxLength = 0;

    static constexpr int Size = 22;
    static constexpr uint8_t CurrentVersion = 5;
    static QByteArray MagicText() { return QByteArrayLiteral("ZVIDXBMOD"); }
    QByteArray Encode() const;
    // False when fewer than Size bytes are given.
    bool Decode(const QByteArray& bytes);
};

// One verse line: where it starts in the text file and how long it is.
struct TBibleIndexEntry {
    uint32_t Offset = 0;
    uint16_t Length = 0;
    static constexpr int Size = 6;
};

// A read-only file with a 4,096-byte read-ahead buffer, for walking a text byte by
// byte (or chunk by chunk) without a system call per byte.
class TBufFileStream {
public:
    static constexpr int BufferSize = 4096;

    // Raises EZvError when the file cannot be opened.
    TBufFileStream(const QString& fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly);

    // The next byte; false at the end of the data. Peek leaves the position alone.
    bool ReadByte(uint8_t& b, bool peek = false);
    // Steps back over bytes consumed from the current buffer; EInvalidOperation when
    // more bytes are asked back than that buffer has given out.
    void PushBack(int n);
    // The unread bytes of the buffer, refilled when empty; nullptr at the end of data.
    const char* Available(int& count);
    // Marks n of the Available bytes as read.
    void Skip(int n);

    qint64 Consumed() const { return m_consumed; }
    QFile& File() { return m_file; }

private:
    bool Refill();

    QFile m_file;
    char m_buffer[BufferSize];
    int m_pos = 1;      // 1-based read position in the buffer
    int m_count = 0;    // bytes the buffer holds
    bool m_eof = false;  // the last fill returned fewer than BufferSize bytes
    qint64 m_consumed = 0;
};

// DOS date-time of a file's last write (UTC, date in the high word); 0xFFFFFFFF for a
// folder, a missing file or a time DOS cannot hold.
uint32_t GetFileDosTime(const QString& fileName);
// The file size as a signed 32-bit number (sizes of 2 GiB and more come out negative);
// -1 for a missing file; a size of 4 GiB or more is a range error.
int32_t GetFileSize32(const QString& fileName);
// Rewrites a UTF-16 (LE or BE, with byte-order mark) file as UTF-8 with EF BB BF,
// through a temporary file renamed over it. True when the file is UTF-8 or 8-bit text
// afterwards; false for a file shorter than 2 bytes or when the rewrite failed (the
// file is then left as it was).
bool ConvertUtf16FileToUtf8(const QString& fileName);
// Whether the file begins with a UTF-16 byte-order mark.
bool IsUtf16File(const QString& fileName);
// Writes a UTF-16 file's text as UTF-8 with EF BB BF to another file (atomically; a
// copy in the cache folder is rebuildable and need not be synced).
bool ConvertUtf16FileTo(const QString& source, const QString& target,
                        TFileDurability durability = TFileDurability::Durable);

// The entries of an information block: lines split at CR LF, LF or CR, empty lines
// skipped, a line ending in "\" joined with the next non-empty one by CR LF.
QByteArrayList InfoBlockLines(const QByteArray& block);
// Value of the first line whose key (text before the first "=") equals key without
// regard to ASCII case; null when no line has it.
QByteArray InfoLineValue(const QByteArrayList& lines, const QByteArray& key);

class TBibleModule {
public:
    using TProgress = std::function<void(TBibleModule* sender)>;

    // Opens (or builds) the line index and the text; failures raise.
    explicit TBibleModule(const QString& fileName, TProgress onProgress = {});
    virtual ~TBibleModule();
    TBibleModule(const TBibleModule&) = delete;
    TBibleModule& operator=(const TBibleModule&) = delete;

    void OpenIndex();

    virtual TTestamentScope GetTestamentScope() const;
    virtual bool IsUtf8() const;
    virtual void BuildIndex();
    // The bytes after the last verse line; a null array when there are none.
    virtual QByteArray GetInfoBlock();
    // Makes book 1..66 the current book; returns its text. An index that does not fit
    // the text (lines out of order, past the text, not ending at a line end, cut short)
    // is built again from the text once per module, and the rebuild logged; a second
    // misfit raises.
    virtual const char* LoadBook(int book);
    // The verse's bytes in the current book's buffer (valid until another book is
    // loaded); nullptr and length 0 for a verse outside the file's scope.
    virtual const char* GetVerse(int verseIndex, int& length);

    // One key of the information block, decoded (UTF-8 or the block's own charset).
    QString GetInfoValue(const QByteArray& key);

    // Splits the stream's remaining bytes into at most n lines; returns how many.
    int BreakInLines(TBufFileStream& stream, uint32_t base, std::vector<TBibleIndexEntry>& entries,
                     int n, uint16_t& maxLength);

    QString FileName;
    bool Rebuilt = false;

    const TBibleIndexHeader& Header() const { return m_header; }
    QString IndexPath() const { return m_indexPath; }
    // The file the verse bytes come from: FileName, or a UTF-8 copy in the cache folder
    // when FileName is UTF-16 in a folder that cannot be written.
    QString TextPath() const { return m_textPath; }
    int CurrentBook() const { return m_book; }

private:
    void ChooseTextPath();
    bool IndexIsCurrent();
    void OpenTextFile();
    void ReadIndexHeader();
    void ReadExact(QFile& file, qint64 pos, char* dest, qint64 size);
    std::vector<TBibleIndexEntry> ReadEntries(int firstLine, int count);
    // Reads a book's entries and text and checks the entries against the text; raises
    // on a misfit.
    void ReadBook(int book);
    void RebuildDamagedIndex();
    int FirstLineOffset() const;  // verse index of line 1, minus one

    TBibleIndexHeader m_header;
    bool m_opened = false;
    bool m_indexRepaired = false;
    QString m_indexPath;
    QString m_textPath;
    std::unique_ptr<QFile> m_text;
    std::unique_ptr<QFile> m_index;
    int m_book = 0;
    QByteArray m_bookText;
    std::vector<TBibleIndexEntry> m_bookEntries;
    TProgress m_onProgress;
};
