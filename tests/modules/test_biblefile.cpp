/*
 * Generates Bible text files in temporary folders, opens them as TBibleModule and compares verse
 * bytes, information values and the raw bytes of the index file with known values. The index is
 * the state that outlives a module: the first open builds it, and a later open takes it over while
 * the size and time of the text still match, so the reuse test sets the file time by hand after
 * writing. Verse numbers are absolute, 1 to 31102, with Matthew 1:1 at 23146. The buffered byte
 * reader is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BibleFixtures.h"
#include "CrampedFolder.h"
#include "DebugLogRecorder.h"
#include "TBibleFile.h"
#include "TestEnv.h"
#include "zvEncoding.h"
#include "zvFolders.h"

using namespace Fixture;

namespace {

// A null pointer from GetVerse becomes a null array, which compares equal to "". An absent verse
// and an empty one therefore look alike here; a test that must tell them apart calls GetVerse
// itself.
QByteArray VerseBytes(TBibleModule& m, int vi)
{
    int len = -1;
    const char* p = m.GetVerse(vi, len);
    return p ? QByteArray(p, len) : QByteArray();
}

// Reads the index from disk, not from the module's header, so layout checks see what was really
// written. EXPECT is used because a gtest ASSERT can't stand in a function that returns a value.
QByteArray IndexBytes(const TBibleModule& m)
{
    QFile f(m.IndexPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The file must be open to have its time set, and ReadWrite keeps its content where WriteOnly
// would empty it. A failed ASSERT leaves this helper but not the calling test.
void SetTime(const QString& path, const QDateTime& t)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

} // namespace

// A New Testament file has 7957 lines, verses 23146 to 31102. A verse of the absent Old Testament
// gives null and length 0, while a number outside 1 to 31102 raises.
TEST(BibleFile, NewTestamentFileStartsAtMatthewAndHasNoOldTestament)
{
    const QString dir = ZvTest::MakeTempDir("nt");
    TBibleText t;
    t.Info = "short.title=Tiny\n";
    const QString path = WriteBible(dir, "tiny.nt", t);
    TBibleModule m(path);
    EXPECT_TRUE(m.Rebuilt);
    EXPECT_EQ(m.GetTestamentScope(), tsNewTestament);
    EXPECT_FALSE(m.IsUtf8());
    EXPECT_EQ(VerseBytes(m, 23146), "v23146");
    EXPECT_EQ(VerseBytes(m, 31102), "v31102");
    // Starts at a wrong value so that the check for 0 proves GetVerse sets the length even when it
    // returns null.
    int len = 7;
    EXPECT_EQ(m.GetVerse(1, len), nullptr);
    EXPECT_EQ(len, 0);
    EXPECT_THROW(m.GetVerse(0, len), ERangeError);
    EXPECT_THROW(m.GetVerse(31103, len), ERangeError);

    // The index layout other copies of the program read: header, then 6 bytes a line.
    const QByteArray idx = IndexBytes(m);
    // The 22-byte header and 7957 entries of 6 bytes: 22 + 47742 = 47764.
    ASSERT_EQ(idx.size(), 47764);
    EXPECT_EQ(idx.left(10), QByteArray("ZVIDXBMOD\x05", 10));
    EXPECT_EQ(idx[10], 0);
    EXPECT_EQ(idx[11], 1);
    EXPECT_EQ(m.Header().FileSize, uint32_t(QFileInfo(path).size()));
    // The longest generated line is "v" and five digits, such as "v23146", without its line end.
    EXPECT_EQ(m.Header().MaxLength, 6);
    EXPECT_EQ(QFileInfo(m.IndexPath()).fileName(), QFileInfo(GetCacheFileName(path, ".idx")).fileName());
    EXPECT_EQ(m.GetInfoBlock(), "short.title=Tiny\n");
    EXPECT_EQ(m.GetInfoValue("SHORT.TITLE"), "Tiny");
}

TEST(BibleFile, OldTestamentAndWholeBibleLineNumbering)
{
    const QString dir = ZvTest::MakeTempDir("scopes");
    TBibleModule ot(WriteBible(dir, "a.OT", {.Scope = tsOldTestament}));
    EXPECT_EQ(ot.GetTestamentScope(), tsOldTestament);
    EXPECT_EQ(VerseBytes(ot, 23145), "v23145");
    EXPECT_EQ(VerseBytes(ot, 23146), "");
    // 22 + 23145 * 6 = 138892; the whole Bible below has 31102 lines, so 22 + 186612 = 186634.
    EXPECT_EQ(IndexBytes(ot).size(), 138892);
    TBibleModule ont(WriteBible(dir, "b.ont", {.Scope = tsWholeBible}));
    EXPECT_EQ(IndexBytes(ont).size(), 186634);
    // Moving from book to book and back reloads the right buffer each time.
    EXPECT_EQ(VerseBytes(ont, 1), "v1");
    EXPECT_EQ(VerseBytes(ont, 31102), "v31102");
    // 1533 is the last verse of Genesis, so this step and the next one cross a book border, where
    // a wrong first or last line of a book would show.
    EXPECT_EQ(VerseBytes(ont, 1533), "v1533");
    EXPECT_EQ(ont.CurrentBook(), 1);
    EXPECT_EQ(VerseBytes(ont, 1534), "v1534");  // Exodus 1:1
    EXPECT_EQ(ont.CurrentBook(), 2);
    EXPECT_THROW(ont.LoadBook(67), ERangeError);
}

// The same text with LF and with CR LF must give equal verses, although the offsets in the two
// files differ by one more byte with every line.
TEST(BibleFile, ByteOrderMarkAndLineEnds)
{
    const QString dir = ZvTest::MakeTempDir("eol");
    TBibleText lf{.Bom = true};
    lf.Info = "a=1";
    TBibleText crlf = lf;
    crlf.Eol = "\r\n";
    TBibleModule m1(WriteBible(dir, "lf.nt", lf));
    TBibleModule m2(WriteBible(dir, "crlf.nt", crlf));
    EXPECT_TRUE(m1.IsUtf8());
    EXPECT_EQ(IndexBytes(m1)[10], 1);
    // The first entry comes right after the 22-byte header: a four-byte little-endian offset of 3,
    // which skips the byte-order mark, then a two-byte length of 6 for "v23146".
    EXPECT_EQ(IndexBytes(m1).mid(22, 6), QByteArray("\x03\x00\x00\x00\x06\x00", 6));
    for (int vi : {23146, 27000, 31102}) {
        EXPECT_EQ(VerseBytes(m1, vi), VerseBytes(m2, vi));
        EXPECT_EQ(VerseBytes(m2, vi), "v" + QByteArray::number(vi));
    }
    EXPECT_EQ(m1.GetInfoBlock(), "a=1");
    // After CR LF the block starts with the LF; it is an empty line to the reader.
    EXPECT_EQ(m2.GetInfoBlock(), "\na=1");
    EXPECT_EQ(m2.GetInfoValue("a"), "1");

    // The last verse here ends with the file instead of a line end. It must still be indexed
    // whole, and the information block is then null, not just empty.
    TBibleText bare{.EolAfterLast = false};
    TBibleModule m3(WriteBible(dir, "bare.nt", bare));
    EXPECT_EQ(VerseBytes(m3, 31102), "v31102");
    EXPECT_TRUE(m3.GetInfoBlock().isNull());
    EXPECT_EQ(m3.GetInfoValue("a"), "");
}

// Both expected lengths follow from a cap of 32767 bytes from which the line end is then taken:
// 32767 - 1 = 32766 for LF and 32767 - 2 = 32765 for CR LF. The rest of the 40000-byte verse is
// dropped.
TEST(BibleFile, OverlongLinesAreCappedBeforeTheLineEndIsTakenOff)
{
    const QString dir = ZvTest::MakeTempDir("long");
    const QByteArray big(40000, 'x');
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        TBibleText t{.Eol = eol};
        t.Verse = [&](int vi) { return vi == 23147 ? big : QByteArray("v") + QByteArray::number(vi); };
        TBibleModule m(WriteBible(dir, eol.size() == 1 ? "lf.nt" : "crlf.nt", t));
        int len = 0;
        m.GetVerse(23147, len);
        EXPECT_EQ(len, eol.size() == 1 ? 32766 : 32765);
        // The header records the capped length, not the 40000 bytes that stand in the text.
        EXPECT_EQ(m.Header().MaxLength, len);
        EXPECT_EQ(VerseBytes(m, 23148), "v23148");  // the next line is not disturbed
    }
}

// One line less than the 7957 needed is enough to fail. With no index left behind, a later open
// can't take over a partial one.
TEST(BibleFile, ShortFileFailsNamingTheFileAndWritesNoIndex)
{
    const QString dir = ZvTest::MakeTempDir("short");
    const QString path = WriteBible(dir, "short.nt", {.MissingLines = 1});
    try {
        TBibleModule m(path);
        FAIL() << "no error";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(), "The Bible file " + path +
                                   " has fewer verse lines than a complete text needs, so it is incomplete or "
                                   "damaged. Installing it again may help.");
    }
    EXPECT_FALSE(QFileInfo::exists(GetCacheFilePath(path, ".idx")));
}

TEST(BibleFile, IndexIsReusedUntilSizeOrTimeChanges)
{
    const QString dir = ZvTest::MakeTempDir("reuse");
    const QString path = WriteBible(dir, "r.nt", {});
    // A fixed time in UTC keeps the comparison independent of the clock and of the time zone of
    // the machine.
    const QDateTime t0(QDate(2020, 5, 1), QTime(10, 0, 0), Qt::UTC);
    SetTime(path, t0);
    { TBibleModule m(path); EXPECT_TRUE(m.Rebuilt); }
    { TBibleModule m(path); EXPECT_FALSE(m.Rebuilt); EXPECT_EQ(VerseBytes(m, 23146), "v23146"); }
    SetTime(path, t0.addSecs(60));
    { TBibleModule m(path); EXPECT_TRUE(m.Rebuilt); }
    // Same size, same time, different text: the index is trusted as it is.
    TBibleText changed;
    // "w" is as long as "v", so the file keeps its size and only the text differs.
    changed.Verse = [](int vi) { return "w" + QByteArray::number(vi); };
    WriteBible(dir, "r.nt", changed);
    // Writing the file gave it the current time; putting the old one back leaves size and time as
    // the index recorded them.
    SetTime(path, t0.addSecs(60));
    { TBibleModule m(path); EXPECT_FALSE(m.Rebuilt); }
    // A longer text (new size) is re-indexed.
    changed.Info = "x=1";
    WriteBible(dir, "r.nt", changed);
    // The time is again the recorded one, so the three bytes of "x=1" alone must cause the
    // rebuild.
    SetTime(path, t0.addSecs(60));
    TBibleModule m(path);
    EXPECT_TRUE(m.Rebuilt);
    EXPECT_EQ(VerseBytes(m, 23146), "w23146");
}

TEST(BibleFile, DosTimeIsTakenFromUtc)
{
    const QString dir = ZvTest::MakeTempDir("dos");
    const QString path = WriteFile(dir + "/f.nt", "x");
    SetTime(path, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 9), Qt::UTC));
    // The date fills the high word and the time the low one. Years count from 1980, so 2021 gives
    // 41, and seconds are kept in steps of two, so 9 gives 4.
    EXPECT_EQ(GetFileDosTime(path), (((41u << 9) | (3u << 5) | 4u) << 16) | ((5u << 11) | (6u << 5) | 4u));
    // A folder gives the same value as a missing file, so a caller can't tell the two apart by it.
    EXPECT_EQ(GetFileDosTime(dir), 0xFFFFFFFFu);
    EXPECT_EQ(GetFileDosTime(dir + "/missing"), 0xFFFFFFFFu);
    EXPECT_EQ(GetFileSize32(path), 1);
    EXPECT_EQ(GetFileSize32(dir + "/missing"), -1);
}

TEST(BibleFile, DamagedIndexIsBuiltAgainOnceAndTheRebuildLogged)
{
    // A damaged index was trusted until the text changed: the page never came.
    const QString dir = ZvTest::MakeTempDir("damaged");
    const QString path = WriteBible(dir, "d.ont", {.Scope = tsWholeBible});
    QString idx;
    QByteArray sound;
    {
        TBibleModule m(path);
        idx = m.IndexPath();
        sound = IndexBytes(m);
    }
    // Four entries stand before Genesis 1:5, so its own begins at 22 + 4 * 6 = 46.
    const qint64 gen1_5 = TBibleIndexHeader::Size + 4 * TBibleIndexEntry::Size;
    const QByteArray entry = sound.mid(gen1_5, TBibleIndexEntry::Size);
    // Reads the four little-endian offset bytes, adds delta and writes them back; the length bytes
    // stay. A negative delta works because unsigned addition wraps around. The uint8_t cast keeps
    // bytes above 127 from being sign-extended into the higher ones.
    const auto withOffset = [&](qint64 delta) {
        QByteArray e = entry;
        uint32_t offset = 0;
        for (int i = 3; i >= 0; --i)
            offset = offset << 8 | uint8_t(e[i]);
        offset += uint32_t(delta);
        for (int i = 0; i < 4; ++i)
            e[i] = char(offset >> (8 * i));
        return e;
    };
    // The lines "v1" to "v4" take 3 bytes with their LF, so "v5" starts at offset 12 with length
    // 2. Shifted by -2 the entry points at the "4" of "v4", shifted by 1 at the "5", and a length
    // of 5 covers "v5", its LF and "v6".
    const struct {
        const char* name;
        QByteArray entry;  // the new bytes of the Gen 1:5 entry; empty: the index is cut short
    } cases[] = {
        {"offset far past the text", QByteArray("\xFF\xFF\xFF\x0F\x10\x00", 6)},
        {"offset back in the line before", withOffset(-2)},
        {"offset one byte into its line", withOffset(1)},
        {"length reaching into the next line", entry.left(4) + QByteArray("\x05\x00", 2)},
        {"index cut short", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(idx);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Puts the undamaged index back first, since the round before ended with a broken entry in
        // it.
        ASSERT_TRUE(f.write(sound) == sound.size());
        if (c.entry.isEmpty()) {
            // Keeps two of the six bytes of the Genesis 1:5 entry, so the index ends in the middle
            // of it.
            ASSERT_TRUE(f.resize(gen1_5 + 2));
        } else {
            f.seek(gen1_5);
            f.write(c.entry);
        }
        f.close();
        ZvTest::TDebugLogRecorder log;
        TBibleModule m(path);
        // Opening compares the header with the text and finds nothing wrong; the damage comes to
        // light when verses are read, and Rebuilt changes then.
        EXPECT_FALSE(m.Rebuilt) << "the header still matches the text";
        EXPECT_EQ(VerseBytes(m, 1), "v1");
        EXPECT_EQ(VerseBytes(m, 5), "v5");
        EXPECT_TRUE(m.Rebuilt);
        EXPECT_EQ(IndexBytes(m), sound);
        EXPECT_EQ(log.Count(idx), 1) << log.Lines().join(" | ").toStdString();

        // Only once: an index that still does not fit afterwards raises.
        QFile again(idx);
        ASSERT_TRUE(again.open(QIODevice::ReadWrite));
        // Verse 31000 lies in Revelation, which this module has not loaded yet, so the entry
        // overwritten below is the one it will use.
        const int revelationVerse = 31000;
        again.seek(TBibleIndexHeader::Size + (revelationVerse - 1) * TBibleIndexEntry::Size);
        again.write(QByteArray("\xFF\xFF\xFF\x0F\x10\x00", 6));
        again.close();
        int len = 0;
        // The rebuild has been spent on the first damage, so this one raises, and the log still
        // holds a single line about the index.
        EXPECT_THROW(m.GetVerse(revelationVerse, len), ERangeError);
        EXPECT_EQ(log.Count(idx), 1);
    }
}

TEST(BibleFile, Utf16FilesAreRewrittenAsUtf8)
{
    const QString dir = ZvTest::MakeTempDir("utf16");
    TBibleText t;
    // The last four bytes are one character beyond 16 bits, so the UTF-16 file holds it as a
    // surrogate pair that the conversion must join again.
    t.Verse = [](int vi) { return vi == 23146 ? QByteArray("Βίβλος \xF0\x9D\x90\x80") : "v" + QByteArray::number(vi); };
    t.Info = "short.title=Ελληνικά\n";
    const QString text = Utf8ToWide(BuildBibleText(t));
    for (bool bigEndian : {false, true}) {
        QByteArray raw = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            raw.append(bigEndian ? hi : lo);
            raw.append(bigEndian ? lo : hi);
        }
        const QString path = WriteFile(dir + (bigEndian ? "/be.nt" : "/le.nt"), raw);
        TBibleModule m(path);
        EXPECT_TRUE(m.IsUtf8());
        EXPECT_EQ(VerseBytes(m, 23146), "Βίβλος \xF0\x9D\x90\x80");
        EXPECT_EQ(m.GetInfoValue("short.title"), QString("Ελληνικά"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file on disk now starts with the UTF-8 mark: the conversion replaced the text
        // itself, which is why TextPath is still the original path.
        EXPECT_EQ(f.read(3), "\xEF\xBB\xBF");
        EXPECT_EQ(m.TextPath(), path);
    }
    // A single byte gives false, while three plain bytes without a UTF-16 mark give true.
    EXPECT_FALSE(ConvertUtf16FileToUtf8(WriteFile(dir + "/one", "x")));
    EXPECT_TRUE(ConvertUtf16FileToUtf8(WriteFile(dir + "/ansi", "abc")));
}

TEST(BibleFile, Utf16FileInReadOnlyFolderIsReadWithoutRewriting)
{
    // Beside the text not even its temporary file can be made (see CrampedFolder.h).
    const QString dir = ZvTest::MakeCrampedFolder(5);
    ASSERT_FALSE(dir.isEmpty());
    QByteArray raw("\xFF\xFE", 2);
    const QString text = Utf8ToWide(BuildBibleText({}));
    // Copies the 16-bit units in the byte order of the machine, which fits the little-endian mark
    // above on a little-endian machine.
    raw += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString elsewhere = WriteFile(ZvTest::MakeTempDir("ro16") + "/ro.nt", raw);
    const QString path = dir + "/ro.nt";
    ASSERT_TRUE(QFile::rename(elsewhere, path));
    {
        TBibleModule m(path);
        EXPECT_TRUE(m.Rebuilt);
        // The module reads its text from another path, because the original can't be replaced in
        // its folder.
        EXPECT_NE(m.TextPath(), path);
        EXPECT_EQ(VerseBytes(m, 31102), "v31102");
    }
    TBibleModule again(path);
    // The second open finds both the converted text and its index again and converts nothing anew.
    EXPECT_FALSE(again.Rebuilt);
    EXPECT_EQ(VerseBytes(again, 23146), "v23146");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ro.nt"})
        << "nothing was left beside the text";
}

TEST(BibleFile, InformationBlockLines)
{
    // CR LF, LF and a lone CR all end a line, and a backslash before the end joins the next line
    // with CR LF. Blank lines are dropped, even the one inside the continued value, which leaves
    // four lines.
    const QByteArrayList lines = InfoBlockLines("\r\nabout=one\\\r\n\r\ntwo\\\nthree\rKey=first\nkey=second\nnoequals\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "about=one\r\ntwo\r\nthree");
    EXPECT_EQ(InfoLineValue(lines, "ABOUT"), "one\r\ntwo\r\nthree");
    // Names match in any letter case and the first of two equal names wins, so "second" is never
    // returned here.
    EXPECT_EQ(InfoLineValue(lines, "key"), "first");
    EXPECT_TRUE(InfoLineValue(lines, "noequals").isNull());
}

TEST(BibleFile, CodePageInformationValues)
{
    const QString dir = ZvTest::MakeTempDir("cp");
    TBibleText t;
    t.Info = "\ncharset=161\ndescription=\xC2\xDF\xE2\xEB\xEF\xF2\n";  // "Βίβλος" in 1253
    // The text has no byte-order mark, so the value is decoded by the charset line of its own
    // block.
    TBibleModule m(WriteBible(dir, "gr.nt", t));
    EXPECT_EQ(m.GetInfoValue("description"), QString("Βίβλος"));
    t.Info = "\ncharset=x\ndescription=caf\xE9\n";  // no number: the ANSI code page
    TBibleModule m2(WriteBible(dir, "fr.nt", t));
    // Byte E9 is "é" in the Western code page, so this expects the fall-back to be that one.
    EXPECT_EQ(m2.GetInfoValue("description"), QString("café"));
}

TEST(BufFileStream, ReadsPeeksAndPushesBackAcrossRefills)
{
    const QString dir = ZvTest::MakeTempDir("buf");
    QByteArray data(5000, 'a');
    // Index 4096 is the first byte after a full buffer of 4096, so reading it forces a refill.
    data[4096] = 'b';
    TBufFileStream s(WriteFile(dir + "/f", data));
    uint8_t b = 0;
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(s.ReadByte(b));
    // With true the byte is returned but not consumed, which Consumed and the next read confirm.
    EXPECT_TRUE(s.ReadByte(b, true));
    EXPECT_EQ(b, 'b');
    EXPECT_EQ(s.Consumed(), 4096);
    EXPECT_TRUE(s.ReadByte(b));
    // Going back two bytes would reach into the buffer that the refill has replaced.
    EXPECT_THROW(s.PushBack(2), EInvalidOperation);  // only one byte of this buffer used
    s.PushBack(1);
    EXPECT_TRUE(s.ReadByte(b));
    EXPECT_EQ(b, 'b');
    int n = 0;
    while (s.ReadByte(b))
        ++n;
    // 4097 bytes have been read by now, the pushed-back one counted once: 5000 - 4097 = 903.
    EXPECT_EQ(n, 903);
    EXPECT_EQ(s.Consumed(), 5000);
    EXPECT_THROW(TBufFileStream(dir + "/missing"), EZvError);
}
