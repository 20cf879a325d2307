/*
 * Exercises an INI store held in memory and the text file helper WideStringFile. Most INI tests
 * write entries and read them back through the same object; where the stored form matters,
 * UpdateFile puts it on disk and a second object, or a raw byte comparison, checks what arrived.
 * The byte helpers below read, write and encode without the classes under test, so an error in
 * their encoding cannot cancel itself out. Tests that need files take their folder from
 * MakeTempDir.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "TTntMemIniFile.h"
#include "TestEnv.h"
#include "WideStringFile.h"

namespace {

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one
// here. The callers compare against bytes that start with a byte order mark, so either case still
// fails the test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Must return void, because ASSERT_TRUE leaves the function with a plain return. A failure ends
// this helper but not the calling test, which runs on with the file unwritten.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes the code units by hand, low byte first: U+03B1 becomes B1 03. No text codec is involved,
// so half of a surrogate pair passes through unchanged, which the lone surrogate test below
// depends on.
QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

}

TEST(MemIni, WritesUtf16LeWithBomCrLfAndBlankLineAfterEachSection)
{
    const QString path = ZvTest::MakeTempDir("ini") + "/config.ini";
    TTntMemIniFile ini(path);
    ini.WriteString("general", "ver.3", "1");
    // The four bytes at the end are one character outside the 16-bit range, U+1D11E. In the file
    // it takes two code units, D834 DD1E.
    ini.WriteString("general", "lang", QString::fromUtf8("Ελληνικά \xF0\x9D\x84\x9E"));
    ini.WriteInteger("Second", "n", -12);
    ini.WriteBool("Second", "b", false);
    ini.WriteString("Second", "empty", "");
    ini.UpdateFile();
    // The blank line follows the last section too, so the file ends in two line breaks. False is
    // stored as 0, and an empty value keeps its key and equals sign.
    const QString expected = QString::fromUtf8(
        "[general]\r\nver.3=1\r\nlang=Ελληνικά \xF0\x9D\x84\x9E\r\n\r\n"
        "[Second]\r\nn=-12\r\nb=0\r\nempty=\r\n\r\n");
    EXPECT_EQ(ReadAll(path), Utf16LeWithBom(expected));

    // What was written reads back the same, the 4-byte character included.
    TTntMemIniFile again(path);
    // Section and key are asked for in another case than they were written, so this also checks
    // that names match regardless of case after loading.
    EXPECT_EQ(again.ReadString("GENERAL", "LANG", ""), ini.ReadString("general", "lang", ""));
    EXPECT_EQ(again.GetStrings(), ini.GetStrings());
}

TEST(MemIni, ReadingTrimsSkipsCommentsAndKeepsPlainLines)
{
    TTntMemIniFile ini;
    // Mixes CRLF, lone LF and lone CR on purpose; each must end a line. The CR after the plain
    // line is what separates it from k2.
    ini.SetText("orphan=before any section\r\n"
                "  [ Main ]  \n"
                "; a comment\r\n"
                "\r\n"
                "  key  =  some value  \r\n"
                "a line without equals\r"
                "k2==x\n"
                "[main]\n"
                "late=1\n");
    EXPECT_EQ(ini.ReadSections(), QStringList{"Main"});  // the repeated section is merged
    EXPECT_EQ(ini.ReadString("MAIN", "KEY", "d"), "some value");
    // The line is split at its first equals sign, so k2==x gives the key k2 and the value =x.
    EXPECT_EQ(ini.ReadString("main", "k2", "d"), "=x");
    // A line ahead of the first section header belongs to no section and is not moved into the one
    // that follows.
    EXPECT_EQ(ini.ReadString("main", "orphan", "d"), "d");
    EXPECT_EQ(ini.ReadSection("main"), (QStringList{"key", "k2", "late"}));
    // The plain line has no key, so ReadSection leaves it out, yet it survives here in its place.
    // Comment and blank input lines are gone; the empty string at the end is the separator written
    // after a section.
    EXPECT_EQ(ini.GetStrings(), (QStringList{"[Main]", "key=some value", "a line without equals",
                                             "k2==x", "late=1", ""}));
}

TEST(MemIni, IntegersHexAndBooleans)
{
    // The expected value -7 is the default passed to ReadInteger, so it marks text that is
    // refused. Hexadecimal may fill all 32 bits, so 0xFFFFFFFF wraps to -1, while 0x100000000
    // needs a 33rd bit and is refused. Decimal must fit the signed range: 2147483648 is one too
    // many.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"0x1F", 31}, {"0X1f", 31}, {"$10", 16}, {"0x", -7}, {"12ab", -7}, {"", -7},
        {"-5", -5},   {"+5", 5},    {"2147483647", 2147483647},  {"2147483648", -7},
        {"-2147483648", int(0x80000000)}, {"0xFFFFFFFF", -1}, {"0x100000000", -7}, {"1.5", -7},
    };
    TTntMemIniFile ini;
    for (const Case& c : cases) {
        ini.WriteString("s", "k", c.value);
        EXPECT_EQ(ini.ReadInteger("s", "k", -7), c.expected) << c.value;
    }
    EXPECT_EQ(ini.ReadInteger("s", "missing", 3), 3);
    ini.WriteString("s", "b", "2");
    EXPECT_TRUE(ini.ReadBool("s", "b", false));
    ini.WriteString("s", "b", "no");
    // The text "no" is not a number, so the default decides. Both defaults are tried, since one
    // alone could not tell this from a fixed answer.
    EXPECT_TRUE(ini.ReadBool("s", "b", true));
    EXPECT_FALSE(ini.ReadBool("s", "b", false));
    ini.WriteBool("s", "b", true);
    EXPECT_EQ(ini.ReadString("s", "b", ""), "1");
}

TEST(MemIni, OrderAndEditing)
{
    TTntMemIniFile ini;
    ini.WriteString("A", "one", "1");
    ini.WriteString("A", "two", "2");
    ini.WriteString("B", "x", "y");
    ini.WriteString("a", "ONE", "uno");  // replaced in place, with the caller's spelling
    EXPECT_EQ(ini.SectionLines("A"), (QStringList{"ONE=uno", "two=2"}));
    // Deleting a key that does not exist must leave the section as it is.
    ini.DeleteKey("A", "nothing");
    ini.DeleteKey("A", "Two");
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList{"ONE=uno"});
    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.WriteString("A", "again", "1");  // a section written anew goes to the end
    EXPECT_EQ(ini.ReadSections(), (QStringList{"B", "A"}));
    EXPECT_TRUE(ini.ValueExists("b", "X"));
    // Here y is the value of x, not a key, so it must not be found.
    EXPECT_FALSE(ini.ValueExists("b", "y"));
    EXPECT_EQ(ini.Text(), "[B]\r\nx=y\r\n\r\n[A]\r\nagain=1\r\n\r\n");
}

// A line break, or a key shaped like a section header, must neither break the file
// nor smuggle in a section; every such text reads back exactly.
TEST(MemIni, TextsTheLineFormCannotCarryAreEscapedAndReadBack)
{
    // One value below starts with this character itself and also holds %41. It must come back as
    // written, without %41 turning into the letter A.
    const QString mark(QChar(0xE000));
    struct Case {
        QString key, value;
    } cases[] = {
        {"note", "line one\r\n[injected]\r\nevil=1"},
        {"multi\nline", "v"},
        {"a=b", "c"},
        {"[x", "y]"},
        {" ;not a comment", "v"},
        {"k", mark + "starts with the mark %41"},
        {"k2", "  padded\n  "},
    };
    const QString path = ZvTest::MakeTempDir("ini") + "/esc.ini";
    {
        // The inner block ends this object's life after UpdateFile. The checks then use a second
        // object, so they see what the file holds and not what memory held.
        TTntMemIniFile ini(path);
        for (const Case& c : cases)
            ini.WriteString("Sec\r\n[tion]", c.key, c.value);
        ini.WriteString("plain", "path", "C:\\x\\%41;=[y]");
        ini.UpdateFile();
    }
    TTntMemIniFile back(path);
    EXPECT_EQ(back.ReadSections(), (QStringList{"Sec\r\n[tion]", "plain"}));
    for (const Case& c : cases)
        EXPECT_EQ(back.ReadString("Sec\r\n[tion]", c.key, "missing"), c.value) << c.key.toStdString();
    // Seven entries went in and seven keys must come out. A line break that split an entry would
    // add a key such as evil or lose one.
    EXPECT_EQ(back.ReadSection("Sec\r\n[tion]").size(), qsizetype(std::size(cases)));
    // Ordinary entries keep their plain form.
    EXPECT_EQ(back.SectionLines("plain"), QStringList{"path=C:\\x\\%41;=[y]"});
    EXPECT_EQ(back.ReadString("plain", "path", ""), "C:\\x\\%41;=[y]");
}

TEST(MemIni, OtherValueKinds)
{
    TTntMemIniFile ini;
    // The length is given because the data starts with a zero byte, at which a constructor without
    // it would stop. The letter z is byte 7A, hence 00FF7A.
    ini.WriteBinaryStream("s", "bin", QByteArray("\x00\xFFz", 3));
    EXPECT_EQ(ini.ReadString("s", "bin", ""), "00FF7A");
    EXPECT_EQ(ini.ReadBinaryStream("s", "bin"), QByteArray("\x00\xFFz", 3));
    ini.WriteString("s", "bad", "0G");
    EXPECT_TRUE(ini.ReadBinaryStream("s", "bad").isEmpty());

    ini.WriteFloat("s", "f", 0.1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f", 9), 0.1);
    // A comma is accepted as the decimal sign as well as a point.
    ini.WriteString("s", "f", "2,5");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f", 9), 2.5);
    ini.WriteString("s", "f", "x");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f", 9), 9);

    // The whole part of the value counts days and the fraction is the time of day: 0.5 is noon and
    // 0.25 is six o'clock. ReadDate drops the fraction.
    TDateTime d = 0;
    ASSERT_TRUE(ZvDate::TryEncodeDate(2012, 3, 4, d));
    ini.WriteDateTime("s", "dt", d + 0.5);
    EXPECT_EQ(ini.ReadString("s", "dt", ""), "2012-03-04 12:00:00");
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("s", "dt", 0), d + 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadDate("s", "dt", 0), d);
    ini.WriteTime("s", "t", 0.25);
    EXPECT_EQ(ini.ReadString("s", "t", ""), "06:00:00");
    EXPECT_DOUBLE_EQ(ini.ReadTime("s", "t", 0), 0.25);
    // The stored text holds a time without a date, so ReadDate returns its default.
    EXPECT_DOUBLE_EQ(ini.ReadDate("s", "t", -1), -1);
}

TEST(MemIni, FilesThatCannotBeReadOrWritten)
{
    const QString dir = ZvTest::MakeTempDir("ini");
    // An existing file that cannot be read must not be taken for an empty one.
    QDir(dir).mkdir("looks-like-a-file.ini");
    EXPECT_THROW(TTntMemIniFile(dir + "/looks-like-a-file.ini"), std::runtime_error);

    // A path that does not exist yet is no error for the constructor. The missing folder shows up
    // when UpdateFile tries to write.
    TTntMemIniFile missing(dir + "/no/such/folder/x.ini");
    missing.WriteString("a", "b", "c");
    EXPECT_THROW(missing.UpdateFile(), std::runtime_error);

    // Without a path there is nowhere to write, and UpdateFile must accept that quietly.
    TTntMemIniFile memoryOnly;
    memoryOnly.WriteString("a", "b", "c");
    EXPECT_NO_THROW(memoryOnly.UpdateFile());
}

TEST(WideStringFile, DecodesEveryMarkAndSplitsEveryLineEnd)
{
    // Holds all three line ends. The two LF in a row enclose an empty line, so the text splits
    // into five lines.
    const QString text = QString::fromUtf8("α\r\nβ\rγ\n\nδ");
    const QStringList lines{QString::fromUtf8("α"), QString::fromUtf8("β"),
                            QString::fromUtf8("γ"), "", QString::fromUtf8("δ")};
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : text) {
        be.append(char(c.unicode() >> 8));
        be.append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(WideStringFile::SplitLines(WideStringFile::Decode(Utf16LeWithBom(text))), lines);
    EXPECT_EQ(WideStringFile::SplitLines(WideStringFile::Decode(be)), lines);
    EXPECT_EQ(WideStringFile::SplitLines(WideStringFile::Decode("\xEF\xBB\xBF" + text.toUtf8())), lines);
    EXPECT_EQ(WideStringFile::SplitLines(WideStringFile::Decode(text.toUtf8())), lines);
    // E9 opens a longer UTF-8 sequence that never comes, so the bytes are read as one-byte
    // characters instead, where E9 is é.
    EXPECT_EQ(WideStringFile::Decode("caf\xE9"), QString::fromUtf8("café"));  // not UTF-8
    // A line end closes a line and does not open another, so one CRLF after "a" gives one line.
    // The second CRLF below closes an empty line, which counts.
    EXPECT_EQ(WideStringFile::SplitLines("a\r\n"), QStringList{"a"});
    EXPECT_EQ(WideStringFile::SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
}

TEST(WideStringFile, SavesAtomicallyAndRoundTripsLoneSurrogates)
{
    const QString path = ZvTest::MakeTempDir("wsf") + "/install.modules.list";
    // The target exists beforehand, so Save has to replace a file and not just create one.
    WriteAll(path, "old");
    // The lone D800 is half of a surrogate pair, which a strict converter would replace. The empty
    // last line must survive too: it is stored as one more CRLF at the end.
    const QStringList lines{"/a/b.zvm=/c/d.zvm", QString(QChar(0xD800)) + "x", ""};
    ASSERT_TRUE(WideStringFile::Save(path, lines, TFileDurability::Durable));
    EXPECT_EQ(ReadAll(path), Utf16LeWithBom(lines.join("\r\n") + "\r\n"));
    QStringList back;
    ASSERT_TRUE(WideStringFile::Load(path, back));
    EXPECT_EQ(back, lines);
    // Hidden files are listed as well, so a leftover whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"install.modules.list"});  // no temporary file left behind

    QString error;
    EXPECT_FALSE(WideStringFile::Load(path + ".missing", back, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WideStringFile::Save(path + ".d/x/y", lines, TFileDurability::Durable, &error));
}
