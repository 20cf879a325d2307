/*
 * Checks how module files are listed in archives and extracted from them. Many tests write a small
 * archive with libarchive into a temporary folder, list it, and pass an item name with the format
 * identifier to the extraction, then compare the bytes on disk. The identifier ties both steps
 * together: an extraction under a format that the content does not have throws, while a refused or
 * missing item gives false and leaves the target empty. The last group works with the 7-Zip
 * program, or with its path pointed at nothing. Debug mode, the byte cap and that path are
 * globals, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include "TestEnv.h"
#include "zvErrors.h"
#include "zvStartup.h"
#include "zvLanguage.h"
#include "zvSevenZip.h"
#include "zvZipUtils.h"

namespace {

// One entry of an archive written for a test.
struct TEntry {
    // The defaults make a name with data a regular file, so most entries need just two values. A
    // regular type with a link target stands for a hard link.
    TEntry(const char* name, QByteArray data, int type = AE_IFREG, QByteArray link = {})
        : Name(name), Data(std::move(data)), Type(type), Link(std::move(link))
    {
    }
    QByteArray Name;
    QByteArray Data;
    int Type;
    QByteArray Link;  // the target of a symbolic or hard link
};

// The two raw kinds are one compressed stream without any archive around it, so they hold a single
// entry and do not keep its name.
enum class TKind { Zip, Tar, TarGz, RawGz, RawBz2, SevenZip, Ar, Cpio, Iso };

// Writes an archive with libarchive's own writer; a password encrypts ZIP entries.
void WriteArchive(const QString& path, TKind kind, const std::vector<TEntry>& entries,
                  const char* password = nullptr)
{
    // The ASSERTs below leave only this function, so a test goes on after a failure here, with an
    // incomplete archive or none at all.
    archive* a = archive_write_new();
    switch (kind) {
    case TKind::Zip: archive_write_set_format_zip(a); break;
    case TKind::Tar: archive_write_set_format_pax_restricted(a); break;
    case TKind::TarGz:
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
        break;
    case TKind::RawGz:
        // The raw format stores nothing but the content, which is why callers can pass any entry
        // name, such as \"data\".
        archive_write_set_format_raw(a);
        archive_write_add_filter_gzip(a);
        break;
    case TKind::RawBz2:
        archive_write_set_format_raw(a);
        archive_write_add_filter_bzip2(a);
        break;
    case TKind::SevenZip: archive_write_set_format_7zip(a); break;
    case TKind::Ar: archive_write_set_format_ar_svr4(a); break;
    case TKind::Cpio: archive_write_set_format_cpio_newc(a); break;
    case TKind::Iso: archive_write_set_format_iso9660(a); break;
    }
    // Options are addressed to the format chosen above and must be set before the archive is
    // opened. The prefix names the ZIP writer, so a password is meant for TKind::Zip only.
    if (password) {
        ASSERT_EQ(archive_write_set_options(a, "zip:encryption=traditional"), ARCHIVE_OK);
        ASSERT_EQ(archive_write_set_passphrase(a, password), ARCHIVE_OK);
    }
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK)
        << archive_error_string(a);
    for (const TEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Name.constData());
        archive_entry_set_filetype(entry, e.Type);
        archive_entry_set_perm(entry, 0644);
        // Symbolic links are told by their type. A hard link has no type of its own in libarchive,
        // so a target on any other type marks one.
        if (e.Type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.Link.constData());
        else if (!e.Link.isEmpty())
            archive_entry_set_hardlink(entry, e.Link.constData());
        // The header announces how many bytes follow. Folders, links and devices carry none, so
        // they have to announce 0.
        if (e.Type == AE_IFREG && e.Link.isEmpty())
            archive_entry_set_size(entry, e.Data.size());
        else
            archive_entry_set_size(entry, 0);
        // ARCHIVE_WARN is below ARCHIVE_OK, so this accepts an entry written with a warning and
        // stops on real failures.
        ASSERT_GE(archive_write_header(a, entry), ARCHIVE_WARN) << archive_error_string(a);
        if (e.Type == AE_IFREG && !e.Data.isEmpty()) {
            ASSERT_EQ(archive_write_data(a, e.Data.constData(), e.Data.size()), e.Data.size());
        }
        archive_entry_free(entry);
    }
    // Closing writes what belongs at the end, such as the central directory of a ZIP, so the
    // archive is complete only after this succeeded.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// Turns the output parameters of ListArchiveModules into a return value. The identifier is handed
// on only when the caller gives a place for it.
QStringList List(const QString& path, QUuid* id = nullptr,
                 const TArchivePasswordCallback& password = {})
{
    QStringList items;
    QUuid formatId;
    ListArchiveModules(path, items, password, formatId);
    if (id)
        *id = formatId;
    return items;
}

// Makes the ZIP's single entry declare another uncompressed size than it holds: in the
// central directory, in the local header and in the data descriptor after the data.
void DeclareZipSize(const QString& path, quint32 size)
{
    QByteArray bytes = ZvTest::ReadFile(path);
    // Writes the number as four bytes with the lowest first, the order ZIP uses: 10 becomes 0A 00
    // 00 00.
    auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    // The signatures locate the three records. The uncompressed size lies 24 bytes into the
    // central directory entry, 22 into the local header and 12 into the descriptor. indexOf finds
    // the first match only, so this works for an archive with one entry.
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GE(central, 0);
    put(central + 24);
    put(bytes.indexOf("PK\x03\x04") + 22);
    // The descriptor is optional in a ZIP, so it is changed only where there is one. All copies
    // have to agree, or a reader could still find the true size.
    if (const qsizetype descriptor = bytes.indexOf("PK\x07\x08"); descriptor >= 0)
        put(descriptor + 12);
    ZvTest::WriteFile(path, bytes);
}

// Progress reports of one extraction: the largest amount said to be done.
struct TProgressLog {
    // Stays at -1 when no total is ever reported, which differs from a reported total of 0.
    qint64 Total = -1;
    qint64 MostDone = 0;
    TArchiveProgressCallback Callback()
    {
        // The callback keeps a pointer to this log, so the log must outlive the extraction and
        // must not be moved meanwhile.
        return [this](bool total, qint64 value) {
            if (total)
                Total = value;
            else
                MostDone = std::max(MostDone, value);
        };
    }
};

// The explicit length 16 keeps the zero byte that ends the SQLite header, which a plain C string
// would lose. With the 5000 filler bytes the module has 5016 bytes.
const QByteArray kModule = QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'm');

}  // namespace

TEST(ArchiveFormats, IdentifiersAndExtensionTable)
{
    // The format number is set as two hex digits before the last four zeros: 0x01 gives
    // ...0110010000 and 0xEF gives ...0110EF0000.
    EXPECT_EQ(ArchiveFormatId(0x01), QUuid(QStringLiteral("{23170F69-40C1-278A-1000-000110010000}")));
    EXPECT_EQ(ArchiveFormatId(0xEF), QUuid(QStringLiteral("{23170F69-40C1-278A-1000-000110EF0000}")));
    struct Case {
        const char* name;
        int xx;  // 0: no format
    } cases[] = {
        {"m.zip", 0x01}, {"M.ZIP", 0x01}, {"m.7z", 0x07}, {"m.rar", 0x03}, {"setup.exe", 0x09},
        {"m.zvm.bz2", 0x02}, {"m.tar.gz", 0xEF}, {"m.tar", 0xEE}, {"m.iso", 0xE7},
        {"m.rpm", 0xEB}, {"m.deb", 0xEC}, {"m.cab", 0x08}, {"m.tgz", 0}, {"m.zvm", 0},
        {"zip", 0},
    };
    // Only the last ending counts and letter case does not: m.tar.gz is taken as gzip (0xEF), not
    // as tar. A name that is just \"zip\" has no ending, and m.tgz is not in the table, so both
    // give a null identifier.
    for (const Case& c : cases) {
        const QUuid id = FormatIdForFileName(QString::fromLatin1(c.name));
        EXPECT_EQ(id, c.xx ? ArchiveFormatId(c.xx) : QUuid()) << c.name;
        EXPECT_EQ(HasArchiveFormat(id), c.xx != 0) << c.name;
    }
}

TEST(ArchiveList, FormatComesFromTheContent)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    // The folder entry must not turn up as an item, so treeItems names only the two files.
    const std::vector<TEntry> tree = {
        {"kjv.zvm", kModule},
        {"sub/", {}, AE_IFDIR},
        {"sub/web.zvm", "web"},
    };
    const QStringList treeItems = {"kjv.zvm", "sub/web.zvm"};
    const std::vector<TEntry> flat = {{"kjv.zvm", kModule}, {"web.zvm", "web"}};
    const std::vector<TEntry> raw = {{"data", kModule}};
    struct Case {
        const char* name;
        TKind kind;
        // A reference, so the entry vectors above have to live as long as the cases.
        const std::vector<TEntry>& entries;
        int xx;
        QStringList items;
    } cases[] = {
        {"a.zip", TKind::Zip, tree, 0x01, treeItems},
        {"a.tar", TKind::Tar, tree, 0xEE, treeItems},
        {"a.tar.gz", TKind::TarGz, tree, 0xEE, treeItems},
        {"a.7z", TKind::SevenZip, tree, 0x07, treeItems},
        {"a.iso", TKind::Iso, tree, 0xE7, treeItems},
        {"a.deb", TKind::Ar, flat, 0xEC, {"kjv.zvm", "web.zvm"}},
        {"cpio-named.tar", TKind::Cpio, tree, 0xED, treeItems},
        {"zip-named.rar", TKind::Zip, tree, 0x01, treeItems},
        {"kjv.zvm.gz", TKind::RawGz, raw, 0xEF, {"kjv.zvm"}},
        {"KJV.ZVM.BZ2", TKind::RawBz2, raw, 0x02, {"KJV.ZVM"}},
    };
    // The expected numbers follow the bytes: a.tar.gz is reported as tar (0xEE) because an archive
    // is found inside the compression, and zip-named.rar as ZIP. Where only a compressed file is
    // found, the item is named after the archive without its last ending, so kjv.zvm.gz lists
    // kjv.zvm.
    for (const Case& c : cases) {
        const QString path = dir + u'/' + QString::fromLatin1(c.name);
        WriteArchive(path, c.kind, c.entries);
        QUuid id;
        QStringList items = List(path, &id);
        if (c.kind == TKind::Iso)
            items.sort();  // an image keeps its own order
        EXPECT_EQ(items, c.items) << c.name;
        EXPECT_EQ(id, ArchiveFormatId(c.xx)) << c.name;
        // Every listed item comes out under the identifier the listing gave.
        const QString target = ZvTest::MakeTempDir();
        // The first item is extracted in each case. It is the one that holds kModule throughout,
        // so a single comparison serves all formats.
        EXPECT_TRUE(ExtractArchiveItem(path, id, c.items.value(0), {}, {}, true, target)) << c.name;
        EXPECT_EQ(ZvTest::ReadFile(target + u'/' + c.items.value(0)), kModule) << c.name;
    }
}

TEST(ArchiveList, UnknownFilesListNothing)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    // A proper ZIP under a module's ending: it shows that the ending decides whether a file is
    // opened at all, while the content decides which format it has.
    WriteArchive(dir + "/zip.zvm", TKind::Zip, {{"kjv.zvm", kModule}});
    ZvTest::WriteFile(dir + "/plain.gz", "not compressed at all");
    ZvTest::WriteFile(dir + "/plain.zip", kModule);
    ZvTest::WriteFile(dir + "/empty.tar", "");
    ZvTest::WriteFile(dir + "/mtree.tar", "#mtree\n./passwd.zvm type=file contents=/etc/passwd\n");
    // Has the first two bytes of a Windows program and an installer's word near its end, but no
    // archive data to read.
    ZvTest::WriteFile(dir + "/setup.exe", "MZ" + QByteArray(4096, 'x') + "Nullsoft");
    struct Case {
        const char* name;
    } cases[] = {
        {"zip.zvm"},     // an ending outside the table is not even tried
        {"plain.gz"},    // raw data only counts behind a recognised compression
        {"plain.zip"},
        {"empty.tar"},
        {"setup.exe"},   // an installer program no format reads
        {"mtree.tar"},   // a listing of local files would read those files
        {"missing.zip"},
    };
    for (const Case& c : cases) {
        QUuid id = ArchiveFormatId(0x01);
        EXPECT_TRUE(List(dir + u'/' + QString::fromLatin1(c.name), &id).isEmpty()) << c.name;
        // An empty list has to come with a null identifier, so that callers cannot take the file
        // for an archive without items.
        EXPECT_TRUE(id.isNull()) << c.name;
    }
}

TEST(ArchiveList, EachOpeningAttemptIsLoggedInDebugMode)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    WriteArchive(dir + "/kjv.zvm.gz", TKind::RawGz, {{"data", kModule}});
    // Lines of earlier tests would spoil the count below, so the log starts anew. Its folder may
    // not exist yet in the isolated home.
    QFile::remove(DebugLogPath());
    QDir().mkpath(QFileInfo(DebugLogPath()).path());
    const bool wasDebug = DebugMode;
    // Debug mode is switched on for this one call only, so that nothing else adds lines to the
    // log.
    DebugMode = true;
    List(dir + "/kjv.zvm.gz");
    DebugMode = wasDebug;
    const QByteArray bytes = ZvTest::ReadFile(DebugLogPath());
    // The log is UTF-16 with Windows line ends, so two bytes make one unit and the byte count is
    // halved.
    const QStringList lines =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            .split("\r\n", Qt::SkipEmptyParts);
    // No archive format reads it, then the bare compressed file does.
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    // Only the end of each line is compared, because the part before \"ms]\" depends on the time.
    EXPECT_TRUE(lines[0].endsWith("ms] Archive open attempt 1: " + dir + "/kjv.zvm.gz")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("ms] Archive open attempt 2: " + dir + "/kjv.zvm.gz")) << lines[1].toStdString();
}

TEST(ArchiveExtract, WritesTheItemWithOrWithoutItsFolders)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    const QString zip = dir + "/m.zip";
    WriteArchive(zip, TKind::Zip, {{"kjv.zvm", kModule}, {"sub/deep/web.zvm", "web text"}});
    struct Case {
        const char* name;
        const char* item;
        bool keepFolders;
        const char* written;  // below the target folder
        QByteArray bytes;
    } cases[] = {
        {"top-level item", "kjv.zvm", true, "kjv.zvm", kModule},
        {"folders kept", "sub/deep/web.zvm", true, "sub/deep/web.zvm", "web text"},
        {"folders dropped", "sub/deep/web.zvm", false, "web.zvm", "web text"},
    };
    for (const Case& c : cases) {
        const QString target = ZvTest::MakeTempDir();
        // Keeps each report in order as a pair: true with the whole amount, false with the amount
        // done so far.
        std::vector<std::pair<bool, qint64>> reports;
        const bool ok = ExtractArchiveItem(
            zip, ArchiveFormatId(0x01), QString::fromLatin1(c.item), {},
            [&](bool total, qint64 value) { reports.emplace_back(total, value); }, c.keepFolders,
            target);
        EXPECT_TRUE(ok) << c.name;
        const QString written = target + u'/' + QString::fromLatin1(c.written);
        EXPECT_EQ(ZvTest::ReadFile(written), c.bytes) << c.name;
        // Extracted files must not be writable by everyone, whatever the archive says about
        // permissions.
        EXPECT_EQ(QFileInfo(written).permissions() & QFile::WriteOther, 0) << c.name;
        // The whole amount first, then growing amounts done up to the item's size.
        ASSERT_GE(reports.size(), 2u) << c.name;
        // For the top-level item the first report is (true, 5016) and the last (false, 5016); for
        // the other two both carry 8, the length of \"web text\".
        EXPECT_EQ(reports.front(), std::make_pair(true, qint64(c.bytes.size()))) << c.name;
        EXPECT_EQ(reports.back(), std::make_pair(false, qint64(c.bytes.size()))) << c.name;
    }
}

TEST(ArchiveExtract, EncryptedZipAsksForThePassword)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    const QString zip = dir + "/locked.zip";
    WriteArchive(zip, TKind::Zip, {{"kjv.zvm", kModule}}, "secret");
    // Item names are not encrypted: listing needs no password.
    int listAsks = 0;
    QUuid id;
    // The comma expression counts the question and then declines it, so a listing that did ask
    // would show up in listAsks.
    EXPECT_EQ(List(zip, &id, [&](const QString&, QString&) { return ++listAsks, false; }),
              QStringList{"kjv.zvm"});
    EXPECT_EQ(listAsks, 0);
    EXPECT_EQ(id, ArchiveFormatId(0x01));
    struct Case {
        const char* name;
        // What the callback returns: false means that the user cancelled, and then the password
        // text does not matter.
        bool answers;
        QString password;
        bool written;
    } cases[] = {
        {"right password", true, "secret", true},
        {"wrong password", true, "guess", false},
        {"cancelled", false, {}, false},
    };
    for (const Case& c : cases) {
        const QString target = ZvTest::MakeTempDir();
        QStringList askedFor;
        // Each case uses a target folder of its own, so the entry list below shows exactly what
        // this one extraction left.
        const bool ok = ExtractArchiveItem(
            zip, id, "kjv.zvm",
            [&](const QString& archive, QString& password) {
                askedFor << archive;
                password = c.password;
                return c.answers;
            },
            {}, true, target);
        EXPECT_EQ(ok, c.written) << c.name;
        EXPECT_EQ(askedFor, QStringList{zip}) << c.name;  // asked once, never again
        // A wrong password must also leave no partial file, so the folder is compared as a whole
        // and not just searched for the item.
        EXPECT_EQ(QDir(target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  c.written ? QStringList{"kjv.zvm"} : QStringList())
            << c.name;
        if (c.written) {
            EXPECT_EQ(ZvTest::ReadFile(target + "/kjv.zvm"), kModule) << c.name;
        }
    }
}

TEST(ArchiveExtract, OnlySafePathsOfRegularFiles)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    const QString tar = dir + "/hostile.tar";
    // Covers three groups: names that lead out of the target or are not in plain form, entries
    // that are not regular files, and one ordinary file. hard.zvm has the regular type but a link
    // target, so WriteArchive stores it as a hard link.
    WriteArchive(tar, TKind::Tar,
                 {{"../up.zvm", "x"},
                  {"/tmp/abs.zvm", "x"},
                  {"a\\..\\..\\back.zvm", "x"},
                  {"./dot.zvm", "x"},
                  {"a//empty.zvm", "x"},
                  {"C:\\drive.zvm", "x"},
                  {"passwd.zvm", {}, AE_IFLNK, "/etc/passwd"},
                  {"fifo.zvm", {}, AE_IFIFO},
                  {"chr.zvm", {}, AE_IFCHR},
                  {"good.zvm", "good"},
                  {"hard.zvm", {}, AE_IFREG, "good.zvm"}});
    // Links, FIFOs and devices are no items at all; unsafe paths are listed, not written.
    EXPECT_EQ(List(tar), (QStringList{"../up.zvm", "/tmp/abs.zvm", "a\\..\\..\\back.zvm", "./dot.zvm",
                                      "a//empty.zvm", "C:\\drive.zvm", "good.zvm"}));
    // Includes the links and devices that the listing left out: the extraction must refuse them by
    // itself when asked by name.
    const char* refused[] = {"../up.zvm",  "/tmp/abs.zvm",  "a\\..\\..\\back.zvm", "./dot.zvm",
                             "a//empty.zvm", "C:\\drive.zvm", "passwd.zvm",         "fifo.zvm",
                             "chr.zvm",    "hard.zvm"};
    // The target sits in a parent folder of its own, so a file written by \"../up.zvm\" would
    // appear beside staging and fail the check on the parent.
    const QString parent = ZvTest::MakeTempDir();
    const QString target = parent + "/staging";
    ASSERT_TRUE(QDir().mkpath(target));
    for (const char* item : refused)
        for (bool keepFolders : {true, false})
            EXPECT_FALSE(ExtractArchiveItem(tar, ArchiveFormatId(0xEE), QString::fromLatin1(item),
                                            {}, {}, keepFolders, target))
                << item << " keepFolders " << keepFolders;
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(QDir(parent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"staging"});
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs.zvm"));
    // The refusals concern single items: the ordinary file of the same archive still comes out.
    EXPECT_TRUE(ExtractArchiveItem(tar, ArchiveFormatId(0xEE), "good.zvm", {}, {}, true, target));

    struct Case {
        const char* path;
        bool safe;
    } paths[] = {
        {"m.zvm", true}, {"a/b/m.zvm", true}, {"a\\b\\m.zvm", true}, {"..m.zvm", true},
        {"", false},     {"/m.zvm", false},   {"\\m.zvm", false},    {"a/../m.zvm", false},
        {"a/./m", false}, {"a/", false},      {"d:m.zvm", false},    {"..", false},
    };
    // Both slashes separate parts, and the parts are judged whole: \"..m.zvm\" passes because it
    // only begins with dots, while \"a/\" fails for its empty last part and \"d:m.zvm\" for its
    // colon.
    for (const Case& c : paths)
        EXPECT_EQ(IsSafeArchiveItemPath(QString::fromLatin1(c.path)), c.safe) << c.path;
}

// A backslash is an ordinary letter in a Linux file name. Unless it is treated as a separator, the
// item would become one file with a backslash in its name instead of web.zvm in the folder sub.
TEST(ArchiveExtract, BackslashFoldersAreKeptAsFolders)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    WriteArchive(dir + "/m.tar", TKind::Tar, {{"sub\\web.zvm", "web"}});
    const QString target = ZvTest::MakeTempDir();
    ASSERT_TRUE(ExtractArchiveItem(dir + "/m.tar", ArchiveFormatId(0xEE), "sub\\web.zvm", {}, {},
                                   true, target));
    EXPECT_EQ(ZvTest::ReadFile(target + "/sub/web.zvm"), "web");
}

TEST(ArchiveExtract, NeverWritesThroughWhatAlreadyIsThere)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    const QString zip = dir + "/dup.zip";
    WriteArchive(zip, TKind::Zip, {{"m.zvm", "first"}, {"m.zvm", "second"}, {"sub/x.zvm", "x"}});
    const QString outside = ZvTest::MakeTempDir();
    ZvTest::WriteFile(outside + "/victim", "keep me");
    const QString target = ZvTest::MakeTempDir();
    // Plants two links in the target: one where the item is to be written, leading to a file
    // outside, and one in place of the item's folder.
    ASSERT_TRUE(QFile::link(outside + "/victim", target + "/m.zvm"));
    ASSERT_TRUE(QFile::link(outside, target + "/sub"));

    // Duplicate names: the first one wins, and a second run replaces the file instead of
    // writing into whatever carries its name.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(ExtractArchiveItem(zip, ArchiveFormatId(0x01), "m.zvm", {}, {}, true, target));
        EXPECT_FALSE(QFileInfo(target + "/m.zvm").isSymLink());
        EXPECT_EQ(ZvTest::ReadFile(target + "/m.zvm"), "first");
    }
    // A folder that is a link to elsewhere is not entered.
    EXPECT_FALSE(ExtractArchiveItem(zip, ArchiveFormatId(0x01), "sub/x.zvm", {}, {}, true, target));
    // Writing through the link would have changed this file, so its old text shows that the link
    // itself was replaced.
    EXPECT_EQ(ZvTest::ReadFile(outside + "/victim"), "keep me");
    EXPECT_FALSE(QFileInfo::exists(outside + "/x.zvm"));
}

TEST(ArchiveExtract, ItemNotFoundOrArchiveMissing)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    WriteArchive(dir + "/m.zip", TKind::Zip, {{"Sub/KJV.zvm", kModule}});
    const QString target = ZvTest::MakeTempDir();
    struct Case {
        const char* name;
        const char* archive;
        const char* item;
    } cases[] = {
        {"other letter case", "m.zip", "sub/kjv.zvm"},
        {"file name only", "m.zip", "KJV.zvm"},
        {"missing archive", "none.zip", "Sub/KJV.zvm"},
    };
    // Item names have to match in full and in letter case. A missing archive counts as a missing
    // item: it returns false with the same reason and does not throw.
    for (const Case& c : cases) {
        QString why;
        EXPECT_FALSE(ExtractArchiveItem(dir + u'/' + QString::fromLatin1(c.archive),
                                        ArchiveFormatId(0x01), QString::fromLatin1(c.item), {}, {},
                                        true, target, &why))
            << c.name;
        EXPECT_EQ(why, Translate("rc_instmod_why_missing")) << c.name;
    }
    EXPECT_TRUE(QDir(target).isEmpty());
}

// Separates the two ways to fail: an archive that cannot be opened under the given format throws
// EZvError, while an item that cannot be had returns false.
TEST(ArchiveExtract, UnreadableArchiveRaises)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    ZvTest::WriteFile(dir + "/junk.zip", "no archive at all");
    WriteArchive(dir + "/m.tar", TKind::Tar, {{"m.zvm", "m"}});
    struct Case {
        const char* name;
        const char* archive;
        // 0 stands for a null identifier. m.tar is a proper archive in both of its cases, so there
        // only the identifier can cause the exception.
        int xx;
    } cases[] = {
        {"not an archive", "junk.zip", 0x01},
        {"other format than listed", "m.tar", 0x01},
        {"no format", "m.tar", 0},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ExtractArchiveItem(dir + u'/' + QString::fromLatin1(c.archive),
                                        c.xx ? ArchiveFormatId(c.xx) : QUuid(), "m.zvm", {}, {},
                                        true, ZvTest::MakeTempDir()),
                     EZvError)
            << c.name;
}

TEST(ArchiveExtract, StopsAtTheDeclaredSizeOrTheCapAndLeavesNothing)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    // Four times the cap set below, so this content can pass only under the real cap.
    const QByteArray big(4 * 1024 * 1024, 'z');
    WriteArchive(dir + "/bomb.zip", TKind::Zip, {{"bomb.zvm", big}});
    // The entry now claims 10 bytes but holds 4194304. As 10 is far below the cap, only the check
    // against the declared size can stop it.
    DeclareZipSize(dir + "/bomb.zip", 10);
    WriteArchive(dir + "/short.zip", TKind::Zip, {{"short.zvm", kModule}});
    // Claims 5116 bytes where 5016 are stored, so the data ends 100 bytes early.
    DeclareZipSize(dir + "/short.zip", kModule.size() + 100);
    WriteArchive(dir + "/big.zip", TKind::Zip, {{"big.zvm", big}});
    WriteArchive(dir + "/big.zvm.gz", TKind::RawGz, {{"data", big}});
    const qint64 cap = 1024 * 1024;
    struct Case {
        const char* name;
        const char* archive;
        int xx;
        const char* item;
        // The upper bound for the progress reports. It is 0 where the declared size alone is
        // reason to refuse, as with big.zip: 4194304 declared against a cap of 1048576.
        qint64 mostWritten;
        const char* why;  // the reason the refusal gives
    } cases[] = {
        {"entry holding more than it declares", "bomb.zip", 0x01, "bomb.zvm", 10, "rc_instmod_why_damaged"},
        {"entry holding less than it declares", "short.zip", 0x01, "short.zvm", kModule.size(),
         "rc_instmod_why_damaged"},
        {"declared size above the cap: nothing written", "big.zip", 0x01, "big.zvm", 0, "rc_instmod_why_size"},
        {"undeclared size runs into the cap", "big.zvm.gz", 0xEF, "big.zvm", cap, "rc_instmod_why_damaged"},
    };
    const qint64 savedCap = ArchiveItemByteCap;
    // The cap is global, so it is lowered for this loop only and put back before the second part
    // of the test.
    ArchiveItemByteCap = cap;
    for (const Case& c : cases) {
        const QString target = ZvTest::MakeTempDir();
        TProgressLog log;
        QString why;
        EXPECT_FALSE(ExtractArchiveItem(dir + u'/' + QString::fromLatin1(c.archive),
                                        ArchiveFormatId(c.xx), QString::fromLatin1(c.item), {},
                                        log.Callback(), true, target, &why))
            << c.name;
        EXPECT_EQ(why, Translate(c.why)) << c.name;
        // MostDone starts at 0, so the case that may write nothing passes only if no progress
        // above 0 was reported.
        EXPECT_LE(log.MostDone, c.mostWritten) << c.name;
        // What was already written when the extraction stopped must be removed again.
        EXPECT_TRUE(QDir(target).isEmpty()) << c.name;
    }
    ArchiveItemByteCap = savedCap;
    // Under the real cap the same large items come out whole.
    for (const char* archive : {"big.zip", "big.zvm.gz"}) {
        const QString target = ZvTest::MakeTempDir();
        const QString path = dir + u'/' + QString::fromLatin1(archive);
        QStringList items;
        QUuid id;
        ListArchiveModules(path, items, {}, id);
        // An ASSERT, since items[0] below needs an entry.
        ASSERT_EQ(items.size(), 1) << archive;
        EXPECT_TRUE(ExtractArchiveItem(path, id, items[0], {}, {}, true, target)) << archive;
        EXPECT_EQ(QFileInfo(target + u'/' + items[0]).size(), big.size()) << archive;
    }
}

TEST(ArchiveExtract, AFailedWriteLeavesNoPartialFile)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    WriteArchive(dir + "/big.zip", TKind::Zip, {{"big.zvm", QByteArray(1024 * 1024, 'b')}});
    const QString target = ZvTest::MakeTempDir();
    {
        // Files may grow to 64 KiB only while this object lives, so the 1 MiB item fails in the
        // middle of writing. The scope ends before the folder is examined.
        ZvTest::TFileSizeLimit disk(64 * 1024);
        EXPECT_FALSE(ExtractArchiveItem(dir + "/big.zip", ArchiveFormatId(0x01), "big.zvm", {}, {},
                                        true, target));
    }
    EXPECT_TRUE(QDir(target).isEmpty());
}

namespace {

// An archive of the tests' data folder, copied so that the test may name it freely.
QString DataArchive(const char* name, const QString& copyAs = {})
{
    // Each copy gets a new temporary folder, so copies of the same archive cannot collide. An
    // empty copyAs keeps the original name.
    const QString copy = ZvTest::MakeTempDir() + u'/' + (copyAs.isEmpty() ? QString::fromLatin1(name) : copyAs);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
    EXPECT_TRUE(QFile::copy(ZvTest::TestDataDir() + "/archives/" + QString::fromLatin1(name), copy)) << name;
    return copy;
}

// Stands for a system without the 7-Zip program while it lives.
struct TNoSevenZip {
    // The override points at a program that does not exist. The destructor clears it even when a
    // failed ASSERT leaves the test early, so later tests find the real program again.
    TNoSevenZip() { SevenZip::ProgramOverride = QStringLiteral("/nonexistent/7zz"); }
    ~TNoSevenZip() { SevenZip::ProgramOverride.clear(); }
};

// Compared byte for byte with the extracted text, so the Windows line end belongs to the expected
// 28 bytes.
const QByteArray kReadme = "Sample module for Zelvora.\r\n";

}  // namespace

TEST(ArchiveSevenZip, InstallersAndEncryptedNamesAreListedAndExtracted)
{
    ZvTest::IsolateHome();
    // Without the program this test fails instead of being skipped, so a machine that lacks it
    // cannot pass unnoticed.
    ASSERT_FALSE(SevenZip::ProgramPath().isEmpty()) << "the 7zip package is not installed";
    struct Case {
        const char* name;
        const char* archive;
        int xx;
        QStringList items;
        int prompts;  // asked once by the listing and by each of the two extractions
    } cases[] = {
        {"NSIS installer", "sample-setup.exe", 0x09, {"Books/nsisdict.dct.zvm", "readme.txt"}, 0},
        {"7z with encrypted names", "locked-names.7z", 0x07, {"lockeddict.dct.zvm", "readme.txt"}, 3},
    };
    for (const Case& c : cases) {
        const QString path = DataArchive(c.archive);
        int prompts = 0;
        // Always answers correctly and counts the questions; it also checks that the archive is
        // named by its full path.
        const TArchivePasswordCallback password = [&](const QString& archive, QString& text) {
            EXPECT_EQ(archive, path) << c.name;
            ++prompts;
            text = QStringLiteral("secret");
            return true;
        };
        QUuid id;
        EXPECT_EQ(List(path, &id, password), c.items) << c.name;
        EXPECT_EQ(id, ArchiveFormatId(c.xx)) << c.name;
        const QString target = ZvTest::MakeTempDir();
        TProgressLog log;
        QString why;
        // The readme's size is not declared by the installer: it comes out as written.
        EXPECT_TRUE(ExtractArchiveItem(path, id, "readme.txt", password, log.Callback(), true, target, &why))
            << c.name << " " << why.toStdString();
        EXPECT_EQ(ZvTest::ReadFile(target + "/readme.txt"), kReadme) << c.name;
        // The last progress must reach all 28 bytes, also for the installer, where no total is
        // known beforehand.
        EXPECT_EQ(log.MostDone, kReadme.size()) << c.name;
        // Folders are dropped here, so Books/nsisdict.dct.zvm arrives as nsisdict.dct.zvm. The
        // next line takes the part after the last slash to find it.
        EXPECT_TRUE(ExtractArchiveItem(path, id, c.items[0], password, {}, false, target)) << c.name;
        const QByteArray module = ZvTest::ReadFile(target + u'/' + c.items[0].section(u'/', -1));
        EXPECT_EQ(module.size(), 20480) << c.name;
        EXPECT_TRUE(module.startsWith(QByteArray("SQLite format 3\0", 16))) << c.name;
        // For the locked archive this makes 1 listing + 2 extractions = 3. No password is
        // remembered from one call to the next, and the installer never asks.
        EXPECT_EQ(prompts, c.prompts) << c.name;
    }
}

TEST(ArchiveSevenZip, AMissingOrWrongPasswordListsAndWritesNothing)
{
    ZvTest::IsolateHome();
    ASSERT_FALSE(SevenZip::ProgramPath().isEmpty()) << "the 7zip package is not installed";
    const QString path = DataArchive("locked-names.7z");
    struct Case {
        const char* name;
        bool answers;
        const char* password;
        // An empty answer counts as a wrong password. Only a callback that returns false counts as
        // none given.
        bool wrongPassword;
    } cases[] = {
        {"cancelled", false, "", false},
        {"wrong", true, "guess", true},
        {"empty", true, "", true},
    };
    for (const Case& c : cases) {
        int prompts = 0;
        const TArchivePasswordCallback password = [&](const QString&, QString& text) {
            ++prompts;
            text = QString::fromLatin1(c.password);
            return c.answers;
        };
        // Starts with leftovers in both outputs, so the checks show that a failed listing clears
        // them.
        QStringList items{"left over"};
        QUuid id = ArchiveFormatId(0x01);
        // Starts as the opposite of the expected value, so a flag that is never written fails the
        // check.
        bool wrong = !c.wrongPassword;
        ListArchiveModules(path, items, password, id, &wrong);
        EXPECT_TRUE(items.isEmpty()) << c.name;
        EXPECT_TRUE(id.isNull()) << c.name;
        EXPECT_EQ(wrong, c.wrongPassword) << c.name;
        // An extraction with the same answer writes nothing and says why.
        const QString target = ZvTest::MakeTempDir();
        QString why;
        // The listing gave no identifier, so the 7z one is passed directly to reach the password
        // question of the extraction.
        EXPECT_FALSE(ExtractArchiveItem(path, ArchiveFormatId(0x07), "readme.txt", password, {}, true, target, &why))
            << c.name;
        EXPECT_EQ(why, Translate(c.wrongPassword ? "rc_instmod_why_wrongpassword" : "rc_instmod_why_nopassword"))
            << c.name;
        EXPECT_TRUE(QDir(target).isEmpty()) << c.name;
        EXPECT_EQ(prompts, 2) << c.name << ": once per call";
    }
}

TEST(ArchiveSevenZip, ItemsAreMatchedExactlyAndTheExtractionKeepsItsGuards)
{
    ZvTest::IsolateHome();
    ASSERT_FALSE(SevenZip::ProgramPath().isEmpty()) << "the 7zip package is not installed";
    const QString dir = ZvTest::MakeTempDir();
    const QString path = dir + "/odd.7z";
    // These names would mean something else on a command line: a star is a pattern, a leading @ a
    // list file and a leading dash a switch. Each of them has to be taken literally or left out.
    WriteArchive(path, TKind::SevenZip,
                 {{"a*.zvm", "star"},
                  {"ab.zvm", "plain"},
                  {"@list.zvm", "at"},
                  {"-sw.zvm", "dash"},
                  {"../up.zvm", "up"},
                  {"link.zvm", {}, AE_IFLNK, "/etc/passwd"},
                  {"sub/", {}, AE_IFDIR},
                  {"sub/deep.zvm", "deep"}});
    QUuid id;
    const QStringList items = List(path, &id);
    EXPECT_EQ(id, ArchiveFormatId(0x07));
    // Links and folders are no items; a name the program would take for a list of names
    // is left out.
    EXPECT_FALSE(items.contains("link.zvm")) << items.join(" | ").toStdString();
    EXPECT_FALSE(items.contains("sub")) << items.join(" | ").toStdString();
    EXPECT_FALSE(items.contains("@list.zvm")) << items.join(" | ").toStdString();
    struct Case {
        const char* item;
        QByteArray bytes;  // empty: refused
    } cases[] = {
        {"a*.zvm", "star"},     // a wildcard character is a plain letter
        {"ab.zvm", "plain"},
        {"-sw.zvm", "dash"},    // no switch
        {"sub/deep.zvm", "deep"},
        {"AB.zvm", {}},         // letter case counts
        {"a?.zvm", {}},
        {"../up.zvm", {}},
        {"link.zvm", {}},
        {"@list.zvm", {}},
    };
    const QString parent = ZvTest::MakeTempDir();
    for (const Case& c : cases) {
        // The folder is emptied and made again for each case, so what is found in it belongs to
        // this item alone.
        const QString target = parent + "/staging";
        QDir(target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(target));
        const bool ok = ExtractArchiveItem(path, id, QString::fromUtf8(c.item), {}, {}, false, target);
        // Empty bytes mark a refusal. The pattern \"a?.zvm\" would fit ab.zvm, so its refusal
        // shows that names are compared and not matched as patterns.
        EXPECT_EQ(ok, !c.bytes.isEmpty()) << c.item;
        // QDir::System adds what a normal listing hides, such as dangling links and special files,
        // so a link written by mistake is seen too.
        const QStringList written = QDir(target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(written.isEmpty()) << c.item;
        } else {
            // With folders dropped each accepted item is a single file directly in the target;
            // sub/deep.zvm arrives as deep.zvm.
            ASSERT_EQ(written.size(), 1) << c.item;
            EXPECT_EQ(ZvTest::ReadFile(target + u'/' + written[0]), c.bytes) << c.item;
        }
        // Looks beside the target, where \"../up.zvm\" would have landed.
        EXPECT_EQ(QDir(parent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"staging"})
            << c.item;
    }
}

TEST(ArchiveSevenZip, WithoutTheProgramInstallersStayUnknownAndLibarchiveReads7z)
{
    ZvTest::IsolateHome();
    const QString dir = ZvTest::MakeTempDir();
    WriteArchive(dir + "/plain.7z", TKind::SevenZip, {{"kjv.zvm", kModule}});
    const QString installer = DataArchive("sample-setup.exe");
    const QString locked = DataArchive("locked-names.7z");
    // Takes effect from here to the end of the test, so the extractions below run without the
    // program as well.
    TNoSevenZip none;
    EXPECT_TRUE(SevenZip::ProgramPath().isEmpty());
    struct Case {
        const char* name;
        QString path;
        QStringList items;
        int xx;  // 0: unknown
    } cases[] = {
        {"installer", installer, {}, 0},
        {"encrypted names", locked, {}, 0},
        {"plain 7z", dir + "/plain.7z", {"kjv.zvm"}, 0x07},
    };
    for (const Case& c : cases) {
        QUuid id;
        // The callback sets the right password and returns true, so the locked archive stays
        // unknown because its names cannot be read, not for want of an answer.
        EXPECT_EQ(List(c.path, &id, [](const QString&, QString& text) { return text = "secret", true; }), c.items)
            << c.name;
        EXPECT_EQ(id, c.xx ? ArchiveFormatId(c.xx) : QUuid()) << c.name;
    }
    const QString target = ZvTest::MakeTempDir();
    EXPECT_TRUE(ExtractArchiveItem(dir + "/plain.7z", ArchiveFormatId(0x07), "kjv.zvm", {}, {}, true, target));
    EXPECT_EQ(ZvTest::ReadFile(target + "/kjv.zvm"), kModule);
    // With no program there is nothing that reads the installer format, so the call throws as for
    // any archive that cannot be opened, and does not report a missing item.
    EXPECT_THROW(ExtractArchiveItem(installer, ArchiveFormatId(0x09), "readme.txt", {}, {}, true, target), EZvError);
}
