// Files replaced as a whole: checked writes, a disk that runs full half-way, the
// temporaries a killed save leaves behind, and list items that must stay one line.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "SafeFileWriter.h"
#include "TTntMemIniFile.h"
#include "TestEnv.h"
#include "WideStringFile.h"

namespace {

// A device that takes at most `capacity` bytes in all and at most `chunk` bytes per
// write, then refuses: a disk that runs full part-way through a save.
class TFillingDevice : public QIODevice {
public:
    // The device opens itself, so a test can write to it at once. Unbuffered mode keeps Qt from
    // adding a buffer between the caller and the limits below.
    TFillingDevice(qint64 capacity, qint64 chunk) : m_capacity(capacity), m_chunk(chunk)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Holds the accepted bytes and also serves as the count of used capacity, so clearing it would
    // make room again.
    QByteArray written;

protected:
    // QIODevice demands this override; there is nothing to read here.
    qint64 readData(char*, qint64) override { return -1; }
    // Takes the smallest of what is offered, the chunk and the room left. With capacity 40, chunk
    // 16 and 60 bytes offered, successive calls take 16, 16 and 8, and the next one returns -1. An
    // empty write is refused as well, so WriteFully must not report a failure when it has nothing
    // to write.
    qint64 writeData(const char* data, qint64 size) override
    {
        // The cast is needed because std::min over a list wants one type throughout, and the type
        // of size() can differ from qint64.
        const qint64 n = std::min({size, m_chunk, m_capacity - qint64(written.size())});
        if (n <= 0) {
            setErrorString("No space left on device");
            return -1;
        }
        written.append(data, n);
        return n;
    }

private:
    qint64 m_capacity, m_chunk;
};

// Includes hidden files so that a leftover cannot escape the check. Names are sorted with capitals
// before small letters, and expected lists must be written in that order.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Moves the modification time into the past, so a test need not wait for a file to grow old. The
// file must be open for setFileTime, and ReadWrite opens it without emptying it.
void SetAge(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// A running alphabet rather than one repeated letter, so a piece lost, doubled or misplaced shows
// up in a comparison unless it is shifted by a multiple of 26. It contains no line breaks, so it
// can also serve as a single list item.
QByteArray Bytes(int n)
{
    QByteArray b(n, 'x');
    for (int i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

TEST(SafeFile, WriteFullyGoesOnAfterShortWritesAndStopsWhenTheDeviceIsFull)
{
    struct Case {
        const char* name;
        qint64 capacity, chunk;
        int size;
        bool ok;
    } cases[] = {
        {"fits in one write", 100, 100, 60, true},
        {"short writes add up", 100, 7, 60, true},
        {"exactly full", 60, 16, 60, true},
        {"full after some bytes", 40, 16, 60, false},
        {"full from the start", 0, 16, 60, false},
        {"nothing to write", 0, 16, 0, true},
    };
    for (const Case& c : cases) {
        TFillingDevice device(c.capacity, c.chunk);
        const QByteArray data = Bytes(c.size);
        EXPECT_EQ(SafeFile::WriteFully(device, data.constData(), data.size()), c.ok) << c.name;
        // After a failure the device may hold a part of the data, so its content is compared just
        // for successful writes.
        if (c.ok) {
            EXPECT_EQ(device.written, data) << c.name;
        }
    }
}

// A save that runs out of disk space keeps the old file whole and leaves no temporary,
// whichever way the file is written. The sizes are those of a settings file that
// became 4,096 bytes long when a buffered flush failed unnoticed.
TEST(SafeFile, DiskFullHalfWayKeepsTheOldFile)
{
    const QString folder = ZvTest::MakeTempDir("diskfull");
    const QByteArray old = Bytes(3000);
    // The old content equals the first 3000 bytes of this one, so a target cut off at 4,096 bytes
    // would differ from the old file by its extra length.
    const QByteArray fresh = Bytes(6324);
    struct Case {
        const char* name;
        std::function<bool(const QString&)> save;
    } cases[] = {
        {"bytes, user data", [&](const QString& p) { return SafeFile::Write(p, fresh, TFileDurability::Durable); }},
        {"bytes, cache", [&](const QString& p) { return SafeFile::Write(p, fresh, TFileDurability::Rebuildable); }},
        {"list file",
         [&](const QString& p) {
             return WideStringFile::Save(p, {QString::fromLatin1(fresh)}, TFileDurability::Durable);
         }},
        {"streamed in pieces",
         [&](const QString& p) {
             TSafeFileWriter out(p, TFileDurability::Durable);
             // The first 1000 bytes fit under the limit and the remaining 5324 do not, so the
             // failure comes after a good start. The chain stops at the first false, and the
             // writer is then destroyed without a successful commit.
             return out.Open() && out.Write(fresh.left(1000)) && out.Write(fresh.mid(1000)) && out.Commit();
         }},
    };
    for (const Case& c : cases) {
        const QString path = folder + "/target.dat";
        ZvTest::WriteFile(path, old);
        // Starts as true, so the expectation below can pass only if the save itself returned
        // false.
        bool saved = true;
        {
            // The inner block confines the size limit to the save; setting up the next case and
            // reading the result happen without it.
            ZvTest::TFileSizeLimit full(4096);
            saved = c.save(path);
        }
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(ZvTest::ReadFile(path), old) << c.name;
        EXPECT_EQ(FilesIn(folder), QStringList{"target.dat"}) << c.name << ": no temporary left";
    }
}

TEST(SafeFile, SettingsFileSurvivesAFullDisk)
{
    const QString path = ZvTest::MakeTempDir("inifull") + "/config.ini";
    TTntMemIniFile ini(path);
    for (int i = 0; i < 40; ++i)
        ini.WriteString("general", QStringLiteral("key%1").arg(i), "some value of the settings");
    ini.UpdateFile();
    const QByteArray before = ZvTest::ReadFile(path);
    // The bounds keep the test meaningful. The first 40 keys must fit below the limit of 4096, and
    // a much smaller file might still fit with 80 keys, in which case the second update would not
    // fail.
    ASSERT_GT(before.size(), 2000);
    ASSERT_LT(before.size(), 4096);
    for (int i = 40; i < 80; ++i)
        ini.WriteString("general", QStringLiteral("key%1").arg(i), "some value of the settings");
    {
        ZvTest::TFileSizeLimit full(4096);
        // This class reports a failed save by throwing, where SafeFile::Write returns false.
        EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
    }
    EXPECT_EQ(ZvTest::ReadFile(path), before);
    // A second object reads from disk; the first still has all 80 keys in memory and would prove
    // nothing. key39 is the last key of the first batch.
    TTntMemIniFile back(path);
    EXPECT_EQ(back.ReadString("general", "key39", ""), "some value of the settings");
}

TEST(SafeFile, ReplacesTheFileALinkPointsToAndKeepsItsAccessRights)
{
    const QString folder = ZvTest::MakeTempDir("safelink");
    const QString real = folder + "/real.txt";
    const QString link = folder + "/link.txt";
    ZvTest::WriteFile(real, "old");
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));

    // Writes through the link. Moving a new file onto the link's own path would turn the link into
    // a plain file and leave real.txt with the old text. The new file must also take over the
    // narrow rights set above.
    ASSERT_TRUE(SafeFile::Write(link, "new", TFileDurability::Durable));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ZvTest::ReadFile(real), "new");
    // The "user" bits only repeat the owner's for the file's own owner.
    EXPECT_EQ(QFile::permissions(real) & ~QFileDevice::Permissions(0x0F00), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(FilesIn(folder), (QStringList{"link.txt", "real.txt"}));
}

TEST(SafeFile, FailuresLeaveTheTargetAndReportWhy)
{
    const QString folder = ZvTest::MakeTempDir("safefail");
    QString error;
    EXPECT_FALSE(SafeFile::Write(folder + "/no/such/folder/x", "data", TFileDurability::Durable, &error));
    EXPECT_FALSE(error.isEmpty());

    // A writer given up before its commit removes its temporary; the target stays.
    ZvTest::WriteFile(folder + "/kept", "old");
    {
        TSafeFileWriter out(folder + "/kept", TFileDurability::Rebuildable);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write("half"));
        // Shows that a temporary really existed, without which the check for its removal would
        // pass trivially.
        EXPECT_TRUE(QFileInfo::exists(out.TemporaryPath()));
    }
    EXPECT_EQ(ZvTest::ReadFile(folder + "/kept"), "old");
    EXPECT_EQ(FilesIn(folder), QStringList{"kept"});

    // Without Open there is no temporary to write to or put in place, so both calls have to report
    // failure.
    TSafeFileWriter unopened(folder + "/kept", TFileDurability::Durable);
    EXPECT_FALSE(unopened.Write("x"));
    EXPECT_FALSE(unopened.Commit());
}

TEST(SafeFile, TemporaryNamesAreTheTargetDotAndSixLettersOrDigits)
{
    struct Case {
        const char* file;
        bool temporary;
    } cases[] = {
        {"config.ini.aB3xYz", true},
        {"config.ini.ABCDEF", true},
        {"config.ini.ABCDE", false},
        {"config.ini.ABCDEFG", false},
        {"config.ini.AB-DEF", false},
        {"Config.ini.ABCDEF", false},
        {"config.iniXABCDEF", false},
        {"config.ini", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFile::IsTemporaryName(c.file, "config.ini"), c.temporary) << c.file;
}

TEST(SafeFile, StaleTemporariesOfAKilledSaveAreRemoved)
{
    const QString folder = ZvTest::MakeTempDir("stale");
    const QString target = folder + "/config.ini";
    ZvTest::WriteFile(target, "settings");
    for (const char* name : {"config.ini.Ab12Cd", "config.ini.ZZZZZZ", "config.ini.fresh1", "config.ini.backup1",
                             "config.ini.bak", "Config.ini.ABCDEF", "module.list.Ab12Cd"})
        ZvTest::WriteFile(folder + "/" + name, "x");
    // Ages everything but config.ini.fresh1 and the target. Two files then qualify by both name
    // and age. Of the others, "backup1" has seven characters and "bak" three, Config.ini differs
    // in case, and module.list is another target.
    for (const char* name : {"config.ini.Ab12Cd", "config.ini.ZZZZZZ", "config.ini.backup1", "config.ini.bak",
                             "Config.ini.ABCDEF", "module.list.Ab12Cd"})
        SetAge(folder + "/" + name, 3600);

    EXPECT_EQ(SafeFile::RemoveStaleTemporaries(target), 2);
    EXPECT_EQ(FilesIn(folder), (QStringList{"Config.ini.ABCDEF", "config.ini", "config.ini.backup1",
                                            "config.ini.bak", "config.ini.fresh1", "module.list.Ab12Cd"}))
        << "a temporary written a moment ago may belong to a save still running";
}

TEST(SafeFile, CacheFolderSweepTakesOnlyTemporariesOfNamedFiles)
{
    const QString folder = ZvTest::MakeTempDir("sweep");
    for (const char* name : {"kjv.ont.396.idx.Ab12Cd", "module.cache.dat.ZZZZZZ", "kjv.ont.396.idx", "fonts.Ab12Cd",
                             "english.lng.new123"})
        ZvTest::WriteFile(folder + "/" + name, "x");
    for (const QString& name : FilesIn(folder))
        SetAge(folder + "/" + name, 3600);
    // No target is given here, so the name alone decides: what precedes the six-character ending
    // must contain a dot itself. That spares fonts.Ab12Cd. The file in front need not exist, as
    // english.lng.new123 goes although there is no english.lng.
    EXPECT_EQ(SafeFile::RemoveStaleTemporariesIn(folder), 3);
    EXPECT_EQ(FilesIn(folder), (QStringList{"fonts.Ab12Cd", "kjv.ont.396.idx"}));
}

TEST(WideStringFile, ListItemsStayOneLineWhateverTheyHold)
{
    // A private-use character at the start says that the line is escaped. "50%" is stored without
    // it and so is read back untouched, while in a marked line a percent sign has to become %25.
    // An item that itself begins with the mark gets a second one, and reading removes one.
    const QChar mark(0xE000);
    struct Case {
        const char* name;
        QString item;
        // Further characters the caller wants escaped besides line breaks, such as "=".
        QString special;
        QString line;
    } cases[] = {
        {"plain", "KJV", "", "KJV"},
        {"percent alone needs nothing", "50%", "", "50%"},
        {"line feed", "a\nb", "", QString(mark) + "a%0Ab"},
        {"carriage return and percent", "a\r%b", "", QString(mark) + "a%0D%25b"},
        {"special character", "a=b", "=", QString(mark) + "a%3Db"},
        {"begins with the mark", QString(mark) + "x", "", QString(mark) + mark + "x"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString line = WideStringFile::EscapeLine(c.item, c.special);
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << c.name;
        EXPECT_EQ(WideStringFile::UnescapeLine(line), c.item) << c.name;
    }
    // After the mark, "%zz" is not hexadecimal and "%4" is too short, so both stay as they are
    // while the mark is removed.
    EXPECT_EQ(WideStringFile::UnescapeLine(QString(mark) + "a%zz%4"), "a%zz%4") << "no valid code: kept";
}
