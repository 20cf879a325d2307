// The module installation dialog driven as a user drives it: files chosen with "Browse..."
// or dropped, the list and its counts, the install run into the right subfolders, modules
// in use deferred to the restart through the relauncher, and hostile archives that must
// neither write outside the install folder nor leave anything in the staging folder.
// Archives are written here with libarchive's writer.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDirIterator>
#include <QDropEvent>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <deque>
#include <sqlite3.h>
#include "../render/RenderFixtures.h"
#include "../modules/BibleFixtures.h"
#include "AppMessageBoxWidget.h"
#include "CoreFakes.h"
#include "PlatformFakes.h"
#include "TModuleManager.h"
#include "TToolsQuestionDialogs.h"
#include "TestEnv.h"
#include "TfrmInstallModules.h"
#include "TfrmInstallModulesCopy.h"
#include "ToolsAnswers.h"
#include "WideStringFile.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvPendingInstalls.h"
#include "zvRestart.h"
#include "zvZipUtils.h"

namespace {

// One member of an archive to write.
struct TMember {
    // The path exactly as it is stored in the archive, so it may hold folders, "..", or start at
    // the root.
    QString name;
    // Written for the File kind alone; a link, FIFO or folder consists of its header.
    QByteArray bytes;
    enum TKind { File, Link, Fifo, Folder } kind = File;
    QString linkTarget{};
};

// TarGz and BareGz share the gzip filter but differ in what lies inside: a tar with named members,
// or the bytes of one file with no name of their own.
enum class TArchiveKind { Zip, TarGz, BareGz, EncryptedZip };

// Writes the archive with libarchive; a failure fails the test.
void WriteArchive(const QString& path, TArchiveKind kind, const std::vector<TMember>& members,
                  const char* password = "secret")
{
    // An ASSERT_ leaves this function but not the test that called it, which runs on with a
    // failure recorded.
    archive* a = archive_write_new();
    switch (kind) {
    case TArchiveKind::Zip:
        archive_write_set_format_zip(a);
        break;
    case TArchiveKind::EncryptedZip:
        archive_write_set_format_zip(a);
        // Encryption and passphrase are settings of the writer and must be in place before the
        // file is opened and the first header is written.
        ASSERT_EQ(archive_write_set_options(a, "zip:encryption=zipcrypt"), ARCHIVE_OK) << archive_error_string(a);
        ASSERT_EQ(archive_write_set_passphrase(a, password), ARCHIVE_OK);
        break;
    case TArchiveKind::TarGz:
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
        break;
    case TArchiveKind::BareGz:
        // The raw format stores just the bytes of a single member. The name given to that member
        // does not reach the file, so a reader has to derive one from the archive's own file name.
        archive_write_set_format_raw(a);
        archive_write_add_filter_gzip(a);
        break;
    }
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK)
        << archive_error_string(a);
    for (const TMember& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.toUtf8().constData());
        switch (m.kind) {
        case TMember::File:
            archive_entry_set_filetype(e, AE_IFREG);
            // The size belongs to the header and has to be known before the data follows.
            archive_entry_set_size(e, m.bytes.size());
            break;
        case TMember::Link:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.linkTarget.toUtf8().constData());
            break;
        case TMember::Fifo:
            archive_entry_set_filetype(e, AE_IFIFO);
            break;
        case TMember::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            break;
        }
        archive_entry_set_perm(e, 0644);
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << m.name.toStdString() << archive_error_string(a);
        if (m.kind == TMember::File && !m.bytes.isEmpty()) {
            ASSERT_EQ(archive_write_data(a, m.bytes.constData(), size_t(m.bytes.size())), m.bytes.size());
        }
        archive_entry_free(e);
    }
    // Closing writes what ends the archive, such as the ZIP's central directory, so the file can
    // be read only after this.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK) << archive_error_string(a);
    archive_write_free(a);
}

// The relative paths of every file and link below the folder, sorted.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    // System makes the iterator report FIFOs and links that lead nowhere, and Hidden the dot
    // files; without them such leftovers would go unnoticed. Folders are not listed, so an empty
    // staging subfolder counts as nothing.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator's order depends on the file system; sorted lists can be compared with fixed
    // ones.
    files.sort();
    return files;
}

// The file's permission bits.
unsigned Mode(const QString& path)
{
    struct stat st {};
    // The mask drops the file type from st_mode and keeps the permission bits. A missing file
    // gives 0, which fails a comparison with 0644.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A stand-in relauncher that writes its arguments, one per line, to a file.
QString FakeRelauncher(const QString& dir, const QString& argsFile)
{
    const QString path = dir + "/zvrestart";
    ZvTest::WriteFile(path, ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + argsFile + "'\n").toUtf8());
    // Without the execute bit the script could not be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// Runs the dialog with each question it may ask replaced by a script. Message boxes, replace
// questions and passwords take their answers from queues and note what was asked, so a test sets
// the queues, calls Browse and Install, and then compares the notes, the install folder, the
// staging folder and the list of pending modules. Rescan stands for a new program start; files put
// into the install folder count as modules of the running program after it.
class InstallModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // The user data, the staging folder and the pending list are emptied before Rescan, so
        // neither modules nor deferred installs of an earlier test are picked up.
        QDir(GetUserDataFolder()).removeRecursively();
        QDir().mkpath(GetUserDataFolder());
        QDir(GetInstallStagingFolder()).removeRecursively();
        QFile::remove(PendingModulesListPath());
        Rescan();
        src = ZvTest::MakeTempDir("install src") + u'/';
        install = GetCommonDataFolder();
        // Each message box is noted with its text and the pointer shown at that moment, then takes
        // the next queued answer. Plain reports use up an answer too, so the queue has to follow
        // the order of all boxes. An empty queue answers No, which also declines an unexpected
        // restart question.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            const QCursor* cursor = QApplication::overrideCursor();
            boxPointers.append(cursor ? cursor->shape() : Qt::ArrowCursor);
            if (answers.empty())
                return int(IDNO);
            const int next = answers.front();
            answers.pop_front();
            return next;
        });
        questions.filesToInstall = [this](QWidget*, const QString& filter) {
            filters << filter;
            return chosen;
        };
        questions.replace = [this](QWidget*, const QString& text) {
            replaceQuestions << text;
            if (replaceAnswers.empty())
                return int(IDNO);
            const int next = replaceAnswers.front();
            replaceAnswers.pop_front();
            return next;
        };
        // Queued passwords go first, then the standing one, which may be given any number of
        // times. A null standing password with an empty queue acts as a cancelled prompt.
        questions.password = [this](QWidget*, const QString& title, const QString& prompt, QString& pw) {
            passwordPrompts << title + u'|' + prompt;
            if (!passwords.empty()) {
                pw = passwords.front();
                passwords.pop_front();
                return true;
            }
            if (password.isNull())
                return false;
            pw = password;
            return true;
        };
        dialog = TfrmInstallModules::EnsureCreated();
        dialog->PrepareShow();
        dialog->show();
    }
    void TearDown() override
    {
        TfrmInstallModules::FreeInstance();
        // The handler of SetUp points into this fixture, which is about to be destroyed, so one
        // that does not depend on it takes over.
        ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
            RenderTest::StartCore().append(r.text);
            return IDOK;
        });
        // Withdrawn before it is destroyed, so that nobody is handed a manager that no longer
        // exists. Rescan keeps the same order.
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
        SetRelauncherPath(QString());
        // Both limits are global and some tests lower them; left low, they would make later
        // installs fail or ask.
        ArchiveItemByteCap = kMaxArchiveItemBytes;
        TfrmInstallModules::AskAboveBytes = TfrmInstallModules::kAskAboveBytes;
    }

    // A new start: the module folders scanned again and the modules loaded.
    TModuleManager& Rescan()
    {
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
        // The file list is built anew first, because the module manager created after it loads the
        // modules from that list. The returned reference is valid until the next Rescan.
        TFileManager::Finalize();
        TFileManager::Initialize();
        manager = std::make_unique<TModuleManager>();
        ZvTest::Provide<TModuleManager>(manager.get());
        return *manager;
    }

    // The bytes of a module file of the kind ("type" row) with the id.
    QByteArray ModuleBytes(TModuleKind kind, int type, const QByteArray& id)
    {
        // Built in a fresh folder and read back as bytes, so the module can go into an archive or
        // under any name. The type numbers used here are 1 for a dictionary, 2 for a commentary, 3
        // for a book and 5 for a reading plan. Tests compare installed files with a second call,
        // which relies on equal arguments giving equal bytes.
        const QString path = ZvTest::MakeTempDir("module") + "/m.zvm";
        ModuleTest::CreateModuleFile(path, kind, {{"type", QByteArray::number(type)}, {"id", id}});
        return ZvTest::ReadFile(path);
    }
    // A whole Bible (".ont"): a line for each of its verses.
    QByteArray BibleBytes(const char* marker = "v")
    {
        Fixture::TBibleText text;
        text.Scope = tsWholeBible;
        // A verse's text is the marker and its index, so marker "z" and index 5 give "z5".
        // Different markers make Bibles that can be told apart after an install.
        text.Verse = [marker](int vi) { return QByteArray(marker) + QByteArray::number(vi); };
        return Fixture::BuildBibleText(text);
    }

    // The module's bytes after the statements ran on it.
    QByteArray AlteredModule(TModuleKind kind, int type, const char* sql)
    {
        const QString path = ZvTest::MakeTempDir("altered") + "/m.zvm";
        ModuleTest::CreateModuleFile(path, kind, {{"type", QByteArray::number(type)}, {"id", "altered"}});
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The bytes are read after the database is closed, when the statements' changes are in the
        // file.
        sqlite3_close(db);
        return ZvTest::ReadFile(path);
    }
    // An archive of the tests' data folder, copied into the source folder.
    QString DataArchive(const char* name)
    {
        const QString copy = src + QString::fromLatin1(name);
        // QFile::copy does not overwrite, so a copy left from before has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(ZvTest::TestDataDir() + "/archives/" + QString::fromLatin1(name), copy)) << name;
        return copy;
    }
    QString Written(const QString& path, const QByteArray& bytes)
    {
        ZvTest::WriteFile(path, bytes);
        return path;
    }
    // "Browse..." choosing the files.
    void Browse(const QStringList& files)
    {
        // The click opens the file question and returns when the files are listed, so the choice
        // must be in place before it.
        chosen = files;
        QTest::mouseClick(dialog->cmdBrowse, Qt::LeftButton);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < dialog->Files()->Count(); ++i)
            rows << dialog->Files()->Entry(i).Text;
        return rows;
    }
    // The click runs the whole installation, questions included, and returns when it is over.
    // Tests can look at the folders right after it.
    void Install() { QTest::mouseClick(dialog->cmdInstallSelected, Qt::LeftButton); }
    // The staging folder holds no file (emptied temporary folders may not even exist).
    QStringList Staged() const { return FilesBelow(GetInstallStagingFolder()); }
    QStringList PendingLines() const
    {
        // No list file and an empty one both give no lines. A line reads target=staged file.
        QStringList lines;
        if (QFileInfo::exists(PendingModulesListPath()))
            WideStringFile::Load(PendingModulesListPath(), lines);
        return lines;
    }

    TfrmInstallModules* dialog = nullptr;
    std::unique_ptr<TModuleManager> manager;
    QString src, install;
    QStringList boxes, filters, replaceQuestions, passwordPrompts, chosen;
    QList<Qt::CursorShape> boxPointers;  // the pointer each box showed
    // Used up from the front; once empty, both kinds of question are answered with No.
    std::deque<int> answers, replaceAnswers;
    // Null, the initial value, means that the user cancels the prompt.
    QString password;
    std::deque<QString> passwords;  // given first, in order
    TToolsAnswers questions;        // the scripted answers above
    TToolsQuestionDialogs program;  // the questions as the program asks them
};

} // namespace

TEST_F(InstallModules, EachSourceLandsInItsKindsFolderAndLoadsAtOnce)
{
    struct TCase {
        const char* name;
        QStringList folders;  // made in the install folder first
        std::function<QString()> source;
        QStringList rows;     // the list's texts ("" + path: the source itself)
        QStringList targets;  // relative to the install folder
        QStringList ids;      // modules the module manager then finds
        bool asksPassword = false;
    };
    // A file from disk is listed by its full path, written here as a star, and an archive's module
    // by its path inside the archive. A folder known to the program or any other folder in the
    // archive is kept; a module without one goes to its kind's folder if that exists, and to Books
    // otherwise.
    const TCase cases[] = {
        {"a Bible file from disk", {},
         [&] { return Written(src + "mine.ont", BibleBytes()); },
         {"*"}, {"Bibles/mine.ont"}, {}},
        {"a commentary without its folder goes with the books", {},
         [&] { return Written(src + "n.cmt.zvm", ModuleBytes(mkCommentary, 2, "notes")); },
         {"*"}, {"Books/n.cmt.zvm"}, {"notes"}},
        {"a ZIP of modules: kinds, a kept folder, a non-module skipped", {"Commentaries"},
         [&] {
             // Covers three ways to a target: n.cmt.zvm has no folder and goes to Commentaries,
             // which was made first; the Bible and the dictionary keep theirs, so "deep" appears
             // in the install folder. The text file gets no row.
             WriteArchive(src + "pack.zip", TArchiveKind::Zip,
                          {{"docs/readme.txt", "read me"},
                           {"n.cmt.zvm", ModuleBytes(mkCommentary, 2, "zipnotes")},
                           {"Bibles/zipped.ont", BibleBytes("z")},
                           {"deep/d.dct.zvm", ModuleBytes(mkDictionary, 1, "zipdict")}});
             return src + "pack.zip";
         },
         {"n.cmt.zvm", "Bibles/zipped.ont", "deep/d.dct.zvm"},
         {"Commentaries/n.cmt.zvm", "Bibles/zipped.ont", "deep/d.dct.zvm"}, {"zipnotes", "zipdict"}},
        {"a tar.gz with a reading plan", {"Reading Plans"},
         [&] {
             // The folder entry must not turn into a row of its own.
             WriteArchive(src + "plan.tar.gz", TArchiveKind::TarGz,
                          {{"plans/", {}, TMember::Folder}, {"p.rdp.zvm", ModuleBytes(mkBook, 5, "tarplan")}});
             return src + "plan.tar.gz";
         },
         {"p.rdp.zvm"}, {"Reading Plans/p.rdp.zvm"}, {"tarplan"}},
        {"a bare .gz of a book", {},
         [&] {
             // The member name "data" is lost in this format; the row and the target take the
             // archive's name without ".gz".
             WriteArchive(src + "b.gbk.zvm.gz", TArchiveKind::BareGz, {{"data", ModuleBytes(mkBook, 3, "gzbook")}});
             return src + "b.gbk.zvm.gz";
         },
         {"b.gbk.zvm"}, {"Books/b.gbk.zvm"}, {"gzbook"}},
        {"an encrypted ZIP asks for its password", {},
         [&] {
             WriteArchive(src + "locked.zip", TArchiveKind::EncryptedZip,
                          {{"locked.dct.zvm", ModuleBytes(mkDictionary, 1, "locked")}});
             return src + "locked.zip";
         },
         {"locked.dct.zvm"}, {"Books/locked.dct.zvm"}, {"locked"}, true},
        {"an NSIS installer shows its modules by file name", {},
         [&] { return DataArchive("sample-setup.exe"); },
         {"nsisdict.dct.zvm"}, {"Books/nsisdict.dct.zvm"}, {"nsisdict"}},
        {"a 7z with encrypted names asks for its password before listing", {},
         [&] { return DataArchive("locked-names.7z"); },
         {"lockeddict.dct.zvm"}, {"Books/lockeddict.dct.zvm"}, {"lockeddict"}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty install folder, and its folders are made before anything
        // is listed, as their presence decides the target.
        QDir(install).removeRecursively();
        for (const QString& f : c.folders)
            QDir().mkpath(install + f);
        boxes.clear();
        passwordPrompts.clear();
        password = QStringLiteral("secret");
        const QString source = c.source();
        dialog->PrepareShow();
        dialog->show();
        Browse({source});
        QStringList rows = c.rows;
        rows.replaceInStrings(QStringLiteral("*"), source);
        EXPECT_EQ(Rows(), rows);
        // The one argument fills both places of %1, since files are checked as soon as they are
        // listed.
        EXPECT_EQ(dialog->lblFiles->text(),
                  QStringLiteral("Modules found: %1, checked for installation: %1").arg(rows.size()));
        ASSERT_TRUE(dialog->cmdInstallSelected->isEnabled());
        Install();
        EXPECT_FALSE(dialog->isVisible()) << "the run closes the dialog";
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Modules installed: %1.").arg(rows.size())))
            << boxes.join(" / ").toStdString();
        EXPECT_FALSE(boxes.last().contains("no other instance")) << "nothing was deferred";
        // For the 7z the prompt comes while listing and for the ZIP while extracting. Either way
        // there is one prompt, so the password given for the listing has to serve the extraction
        // as well.
        EXPECT_EQ(passwordPrompts.size(), c.asksPassword ? 1 : 0) << "asked once, then remembered";
        for (const QString& t : c.targets) {
            EXPECT_TRUE(QFileInfo(install + t).isFile()) << t.toStdString();
            // The mode must be 0644 whether the source was a file on disk or a member of an
            // archive.
            EXPECT_EQ(Mode(install + t), 0644u) << t.toStdString();
        }
        EXPECT_EQ(Staged(), QStringList()) << "nothing stays in staging";
        EXPECT_TRUE(PendingLines().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(install + "readme.txt"));
        // Being in the right folder is not enough: a new scan has to find the modules by id. The
        // plain Bible has no id in the table and is looked up in the file list instead.
        TModuleManager& mm = Rescan();
        for (const QString& id : c.ids)
            EXPECT_TRUE(mm.FindById(id)) << id.toStdString();
        for (const QString& t : c.targets)
            EXPECT_TRUE(TFileManager::GetAllFiles().IndexOf(install + t) >= 0) << t.toStdString();
    }
    // Holds for the first call of the file question; the filter begins with the entry that covers
    // all supported types.
    EXPECT_TRUE(filters.first().startsWith("All supported files (*.ont *.ot *.nt *.zvm *.zip"));
}

TEST_F(InstallModules, AddingFilesReportsWhatCannotBeListed)
{
    // In the install folder and scanned, so the program is using this file when it is offered for
    // installation.
    ZvTest::WriteFile(install + "Books/used.gbk.zvm", ModuleBytes(mkBook, 3, "used"));
    Rescan();
    ZvTest::WriteFile(src + "new.cmt.zvm", ModuleBytes(mkCommentary, 2, "new"));
    ZvTest::WriteFile(src + "notes.txt", "plain text");
    WriteArchive(src + "empty1.zip", TArchiveKind::Zip, {{"readme.txt", "no modules"}});
    WriteArchive(src + "empty2.tar.gz", TArchiveKind::TarGz, {{"a.txt", "none"}});
    // The members hold one letter each and are listed nonetheless: listing goes by name, and
    // contents are examined during the install.
    WriteArchive(src + "two.zip", TArchiveKind::Zip, {{"a.dct.zvm", "a"}, {"b.ont", "b"}});

    Browse({install + "Books/used.gbk.zvm", src + "new.cmt.zvm", src + "new.cmt.zvm", src + "notes.txt",
            src + "empty1.zip", src + "two.zip", src + "empty2.tar.gz", src + "two.zip"});
    EXPECT_EQ(Rows(), QStringList({src + "new.cmt.zvm", "a.dct.zvm", "b.ont", "a.dct.zvm", "b.ont"}))
        << "a file is listed once, an archive's modules each time";
    // One message for each kind of trouble, in the order of the files. The first archive without
    // modules is named; further ones, here empty2.tar.gz, are summed up in a single closing
    // message instead of a box each.
    EXPECT_EQ(boxes,
              QStringList({
                  "File [" + install + "Books/used.gbk.zvm] is already in use by Zelvora.\r\n"
                                       "You don't need to install it.",
                  "File [" + src + "notes.txt] is not a known file type or archive.",
                  "The archive [" + src + "empty1.zip] does not seem to contain any modules.",
                  "There were more archive files that did not contain any modules.\r"
                  "The \"Files to install\" list contains all identified modules.",
              }));
    EXPECT_EQ(dialog->lblFiles->text(), "Modules found: 5, checked for installation: 5");

    // Space on a row takes its check away; the counts follow.
    dialog->lstFiles->setCurrentIndex(dialog->Files()->index(1));
    // Row 1 is the first a.dct.zvm; with it unchecked, five modules are still found but four are
    // counted for installation.
    QTest::keyClick(dialog->lstFiles, Qt::Key_Space);
    EXPECT_FALSE(dialog->Files()->Entry(1).Checked);
    EXPECT_EQ(dialog->lblFiles->text(), "Modules found: 5, checked for installation: 4");

    QTest::mouseClick(dialog->lblClearList, Qt::LeftButton);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(dialog->cmdInstallSelected->isEnabled());
    EXPECT_EQ(dialog->lblFiles->text(), "Modules found: 0, checked for installation: 0");
}

TEST_F(InstallModules, DroppedFilesKeepTheirFullPathsAndFoldersAreSkipped)
{
    // A path far beyond 255 characters must arrive whole.
    QString deep = src;
    // Each turn adds 42 characters, so eight folders alone give 336, above the 300 asserted below.
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("a folder with a rather long name number %1/").arg(i);
    const QString module = deep + "dropped.cmt.zvm";
    ZvTest::WriteFile(module, ModuleBytes(mkCommentary, 2, "dropped"));
    ASSERT_GT(module.size(), 300);
    QMimeData mime;
    // A folder, a file and a web address arrive together. The drop is accepted for the sake of the
    // file, and the other two must not become rows.
    mime.setUrls({QUrl::fromLocalFile(deep), QUrl::fromLocalFile(module), QUrl("https://example.org/x.zvm")});
    // Through the dialog's window, as the window system delivers it: over the list, which
    // must leave the drop to the dialog.
    QWindow* window = dialog->windowHandle();
    ASSERT_TRUE(window);
    const QPoint at = dialog->lstFiles->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Marked as refused beforehand, so an accepted event can only be the dialog's doing.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The window system offers the move accepted once the entry was.
    QDragMoveEvent move(at + QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    move.accept();
    QCoreApplication::sendEvent(window, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at + QPoint(2, 2)), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Lets work that the drop may have put off to the event loop finish before the rows are read.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), QStringList({module}));

    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/x.zvm")});
    QDragEnterEvent refused(at, Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(window, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "only local files may be dropped";
}

TEST_F(InstallModules, ModulesInUseAreDeferredAndTheRestartInstallsThem)
{
    // Two modules of the running program, replaced from a ZIP and from a file on disk.
    ZvTest::WriteFile(install + "Books/used.dct.zvm", ModuleBytes(mkDictionary, 1, "oldused"));
    ZvTest::WriteFile(install + "Bibles/b.ont", BibleBytes("old"));
    Rescan();
    // Kept for comparing: the installed file must differ from these bytes after the run and equal
    // them after the restart.
    const QByteArray newDict = ModuleBytes(mkDictionary, 1, "newused");
    WriteArchive(src + "update.zip", TArchiveKind::Zip, {{"used.dct.zvm", newDict}});
    ZvTest::WriteFile(src + "b.ont", BibleBytes("new"));
    // The order of the files is the order of the questions, so the dictionary is the one asked
    // about and the Bible is covered by that answer.
    Browse({src + "update.zip", src + "b.ont"});
    ASSERT_EQ(Rows().size(), 2);

    const QString dir = ZvTest::MakeTempDir("relauncher");
    SetRelauncherPath(FakeRelauncher(dir, dir + "/args.txt"));
    // Counts the requests to end the program, so the restart can be asked for without ending the
    // test run.
    ZvTest::TExitCounter ended;
    // A single answer is queued. A second question would be noted and answered with No, and the
    // Bible would then be missing from the pending list.
    replaceAnswers = {TfrmInstallModules::IdYesToAll};
    answers = {IDYES};  // restart now
    Install();

    EXPECT_EQ(replaceQuestions,
              QStringList({"Target file [" + install + "Books/used.dct.zvm] already exists.\rReplace file?"}))
        << "Yes to all is not asked again";
    EXPECT_NE(ZvTest::ReadFile(install + "Books/used.dct.zvm"), newDict) << "a file in use is not replaced now";
    EXPECT_EQ(ZvTest::ReadFile(install + "Bibles/b.ont"), BibleBytes("old"));
    const QStringList lines = PendingLines();
    ASSERT_EQ(lines.size(), 2);
    // The target comes before the equals sign and the staged copy after it. Both files wait in the
    // staging folder, so the install at the next start needs neither the archive nor the file on
    // disk.
    EXPECT_TRUE(lines[0].startsWith(install + "Books/used.dct.zvm=" + GetInstallStagingFolder()));
    EXPECT_TRUE(lines[1].startsWith(install + "Bibles/b.ont=" + GetInstallStagingFolder()))
        << "a file from disk is staged too";
    EXPECT_TRUE(boxes.last().contains("Modules installed: 2."));
    EXPECT_TRUE(boxes.last().contains("no other instance of Zelvora is running"));
    EXPECT_TRUE(boxes.last().endsWith("Would you like to restart Zelvora now?"));
    EXPECT_EQ(ended.Count, 1) << "the restart ends the program";
    // The script runs as a process of its own, so its output has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(dir + "/args.txt").size() > 0; }, 5000));
    // The first argument is the id of the running program.
    EXPECT_EQ(QString::fromUtf8(ZvTest::ReadFile(dir + "/args.txt")).split('\n', Qt::SkipEmptyParts).value(0),
              QString::number(QCoreApplication::applicationPid()));

    // The next start applies the list before any module opens.
    ZvTest::Provide<TModuleManager>(nullptr);
    // The old manager has to be gone before the pending files move into place, as at a real start,
    // where the list is applied ahead of the modules being opened.
    manager.reset();
    InstallPendingModules();
    EXPECT_EQ(ZvTest::ReadFile(install + "Books/used.dct.zvm"), newDict);
    EXPECT_EQ(ZvTest::ReadFile(install + "Bibles/b.ont"), BibleBytes("new"));
    // An applied list is deleted, so a further start does not try the same installs again.
    EXPECT_FALSE(QFileInfo::exists(PendingModulesListPath()));
    EXPECT_EQ(Staged(), QStringList());
    EXPECT_TRUE(Rescan().FindById("newused"));
}

TEST_F(InstallModules, OneFailedEntryIsReportedAndTheRunKeepsWhatWasDecided)
{
    ZvTest::WriteFile(install + "Books/a.dct.zvm", "old a");
    // The targets already exist, so replacing them needs a confirmation and is put off to the
    // restart.
    ZvTest::WriteFile(install + "Books/c.dct.zvm", "old c");
    Rescan();
    WriteArchive(src + "a.zip", TArchiveKind::Zip, {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")}});
    WriteArchive(src + "gone.zip", TArchiveKind::Zip, {{"g.dct.zvm", ModuleBytes(mkDictionary, 1, "g")}});
    WriteArchive(src + "c.zip", TArchiveKind::Zip, {{"c.dct.zvm", ModuleBytes(mkDictionary, 1, "c")}});
    ZvTest::WriteFile(src + "declined.ont", BibleBytes());
    ZvTest::WriteFile(install + "Bibles/declined.ont", "old bible");
    Browse({src + "a.zip", src + "gone.zip", src + "declined.ont", src + "c.zip"});
    ASSERT_EQ(Rows().size(), 4);
    // Removed after listing, so the row exists and the failure comes up in the middle of the run,
    // between confirmed entries.
    QFile::remove(src + "gone.zip");  // the archive vanished before the run
    // The answers belong to a, declined and c. No question is asked for g, since nothing exists at
    // its target; that makes three questions for four rows.
    replaceAnswers = {IDYES, IDNO, IDYES};
    Install();

    EXPECT_EQ(replaceQuestions.size(), 3);
    EXPECT_EQ(PendingLines().size(), 2) << "both confirmed replacements are kept";
    EXPECT_EQ(ZvTest::ReadFile(install + "Bibles/declined.ont"), "old bible");
    // The two deferred modules count as installed; the failed and the declined one do not.
    EXPECT_TRUE(boxes.last().startsWith("Modules installed: 2."));
    EXPECT_EQ(boxes.filter("g.dct.zvm").size(), 1)
        << "the failed entry is reported: " << boxes.join(" / ").toStdString();
    // Only the two deferred files stay staged.
    const QStringList staged = Staged();
    ASSERT_EQ(staged.size(), 2);
    EXPECT_TRUE(staged[0].endsWith("/a.dct.zvm") || staged[1].endsWith("/a.dct.zvm"));
}

TEST_F(InstallModules, AWrongPasswordMayBeRetriedOrGivenUp)
{
    WriteArchive(src + "locked.zip", TArchiveKind::EncryptedZip,
                 {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")}, {"b.dct.zvm", ModuleBytes(mkDictionary, 1, "b")}});
    // The script joins title and prompt with a bar, so both are compared at once.
    const QString prompt = "Archive is password protected|Please enter password for archive:";
    const QString failed = "Failed to extract file [a.dct.zvm] from archive.\rInstallation of module failed.";
    struct TCase {
        const char* name;
        std::deque<QString> passwords;  // empty: the prompt is cancelled
        std::deque<int> answers;        // to the retry question
        int prompts;
        QStringList retries;            // the items the retry question named
        QStringList installed;
    };
    // In the first case "wrong" fails on module a, Yes asks again and "secret" works; b then uses
    // the remembered password, which makes two prompts for two modules. In the last case the
    // prompt is cancelled at once, and a cancelled prompt leads to no retry question.
    const TCase cases[] = {
        {"wrong, retried, right: the right one serves the next module too", {"wrong", "secret"}, {IDYES}, 2,
         {"a.dct.zvm"}, {"Books/a.dct.zvm", "Books/b.dct.zvm"}},
        {"wrong and given up", {"wrong"}, {IDNO}, 1, {"a.dct.zvm"}, {}},
        {"cancelled: nothing to retry", {}, {}, 1, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        boxes.clear();
        passwordPrompts.clear();
        // Set anew for each case together with a null standing password, so an empty queue means
        // cancelling.
        passwords = c.passwords;
        answers = c.answers;
        password = QString();
        dialog->PrepareShow();
        dialog->show();
        Browse({src + "locked.zip"});
        ASSERT_EQ(Rows(), QStringList({"a.dct.zvm", "b.dct.zvm"}));
        if (c.installed.isEmpty())  // only the first module
            dialog->Files()->setData(dialog->Files()->index(1), Qt::Unchecked, Qt::CheckStateRole);
        // With the second row unchecked in the cases that give up, one failure report is expected
        // instead of one for each module.
        Install();
        // This constructor gives the prompt as many times as the case expects it.
        EXPECT_EQ(passwordPrompts, QStringList(c.prompts, prompt));
        QStringList retries;
        for (const QString& item : c.retries)
            retries << "Extract of file [" + item + "] failed. Retry?";
        EXPECT_EQ(boxes.filter("Retry?"), retries);
        EXPECT_EQ(boxes.filter(failed).size(), c.installed.isEmpty() ? 1 : 0) << boxes.join(" / ").toStdString();
        EXPECT_EQ(FilesBelow(install), c.installed);
        EXPECT_EQ(Staged(), QStringList());
    }
}

TEST_F(InstallModules, ThePasswordIsTypedMaskedAndTheReplaceQuestionOffersYesToAll)
{
    ZvTest::WriteFile(install + "Books/a.dct.zvm", "in use");
    WriteArchive(src + "locked.zip", TArchiveKind::EncryptedZip, {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")}});
    // Hands the question on to the dialogs the program itself uses, so this test meets real
    // widgets instead of scripted answers.
    questions.replace = [this](QWidget* parent, const QString& text) {
        return program.ReplaceInstalledFile(parent, text);
    };
    questions.password = [this](QWidget* parent, const QString& title, const QString& prompt, QString& pw) {
        return program.ArchivePassword(parent, title, prompt, pw);
    };
    Browse({src + "locked.zip"});
    ASSERT_EQ(Rows(), QStringList({"a.dct.zvm"}));

    // The user at the real widgets: types the password, then picks "Yes to All".
    QStringList met;
    QTimer user;
    // Install blocks in the dialogs' own event loops, and the timer keeps firing inside them. Each
    // tick looks at the dialog that is open at that moment, so the order of the notes is the order
    // of the dialogs.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            met << QStringLiteral("password, masked: %1").arg(input->textEchoMode() == QLineEdit::Password);
            input->setTextValue(QStringLiteral("secret"));
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The button is found by its text, so the test also fails if "Yes to All" is not
            // offered.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("Yes to All")) {
                    met << QStringLiteral("replace: ") + box->text();
                    b->click();
                }
        }
    });
    user.start(10);
    Install();
    user.stop();
    // The message is written with \r and the box shows it with \n.
    EXPECT_EQ(met, QStringList({"password, masked: 1",
                                "replace: Target file [" + install + "Books/a.dct.zvm] already exists.\nReplace file?"}));
    // The existing file is deferred although it was not scanned as a module: an occupied target is
    // enough for that.
    EXPECT_EQ(PendingLines().size(), 1);
    EXPECT_EQ(ZvTest::ReadFile(install + "Books/a.dct.zvm"), "in use");
}

TEST_F(InstallModules, HostileArchivesInstallNothingOutsideAndLeaveNothingStaged)
{
    // Lowered to 64 KB so that one megabyte is already too large. The real modules in the
    // duplicates case have to stay below it.
    ArchiveItemByteCap = 64 * 1024;
    const QString absolute = ZvTest::MakeTempDir("absolute") + "/abs.zvm";
    struct TCase {
        const char* name;
        TArchiveKind kind;
        std::vector<TMember> members;
        QStringList installed;  // what may land in the install folder
        QString told;           // what the user reads about it
    };
    const QString failed = QStringLiteral("Failed to extract file [");
    const QString noModules = QStringLiteral("does not seem to contain any modules");
    std::vector<TMember> junk;
    // Three hundred refused modules would mean three hundred boxes if they were reported one by
    // one; the check below accepts a single box.
    for (int i = 0; i < 300; ++i)
        junk.push_back({QStringLiteral("junk%1.dct.zvm").arg(i), "junk"});
    // Links and FIFOs are not listed at all, so their archives count as having no modules. Paths
    // that lead outside, by ".." or from the root, are listed but fail when extracted. The
    // duplicates case has to stay last, because the check after the loop reads what it installed.
    const TCase cases[] = {
        {"climbing out with ..", TArchiveKind::Zip, {{"../../evil.zvm", "evil"}, {"x/../../evil2.ont", "evil"}}, {},
         failed + "x/../../evil2.ont]"},
        {"an absolute path", TArchiveKind::TarGz, {{absolute, "evil"}}, {}, failed + absolute},
        {"a link to /etc/passwd", TArchiveKind::TarGz, {{"passwd.zvm", {}, TMember::Link, "/etc/passwd"}}, {},
         noModules},
        {"a FIFO", TArchiveKind::TarGz, {{"pipe.zvm", {}, TMember::Fifo}}, {}, noModules},
        {"a bomb bigger than the cap", TArchiveKind::Zip, {{"bomb.zvm", QByteArray(1024 * 1024, '\0')}}, {},
         failed + "bomb.zvm]"},
        {"hundreds of junk modules, listed in one report", TArchiveKind::Zip, junk, {},
         Translate("rc_instmod_refused")},
        {"duplicate names", TArchiveKind::Zip,
         {{"dup.dct.zvm", ModuleBytes(mkDictionary, 1, "first")}, {"dup.dct.zvm", ModuleBytes(mkDictionary, 1, "second")}},
         {"Books/dup.dct.zvm"}, "Modules installed: 1."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        QDir().mkpath(install);
        // The suffix follows the kind, as an archive goes by its file type when it is added.
        const QString archive = src + (c.kind == TArchiveKind::Zip ? "hostile.zip" : "hostile.tar.gz");
        QFile::remove(archive);
        WriteArchive(archive, c.kind, c.members);
        boxes.clear();
        dialog->PrepareShow();
        dialog->show();
        Browse({archive});
        // The button is disabled when nothing was listed, as with the link and the FIFO; the
        // report then comes from Browse alone.
        if (dialog->cmdInstallSelected->isEnabled())
            Install();
        // Exactly one box may tell about it, whether it comes from adding the archive or from the
        // run.
        EXPECT_EQ(boxes.filter(c.told).size(), 1) << boxes.join(" / ").toStdString();
        EXPECT_EQ(FilesBelow(install), c.installed);
        EXPECT_EQ(Staged(), QStringList());
        EXPECT_TRUE(PendingLines().isEmpty()) << "the second copy was declined";
        // Nowhere in this test's home, nor at the absolute path, did anything land.
        const QStringList everywhere = FilesBelow(ZvTest::HomeDir());
        EXPECT_TRUE(everywhere.filter("evil").isEmpty()) << everywhere.filter("evil").join(", ").toStdString();
        EXPECT_TRUE(everywhere.filter("passwd").isEmpty());
        EXPECT_TRUE(everywhere.filter("pipe").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(absolute));
    }
    // The second member of the same name met an existing target, and the empty answer queue
    // declined to replace it, so the first one's bytes remain.
    EXPECT_EQ(ZvTest::ReadFile(install + "Books/dup.dct.zvm"), ModuleBytes(mkDictionary, 1, "first"));
}

// Junk offered as modules (a file of zeros, a database that is no module, a Bible text
// that is no text or is cut short, a module carrying a trigger) is refused before it is
// installed, each with its reason, all in one report; the real module beside them installs.
TEST_F(InstallModules, FilesThatAreNoModulesOfTheirKindAreRefusedWithTheirReasons)
{
    Fixture::TBibleText shortText;
    shortText.Scope = tsWholeBible;
    shortText.Verse = [](int vi) { return QByteArray("v") + QByteArray::number(vi); };
    // The first 2000 bytes hold the beginning of a proper text but far fewer lines than a whole
    // Bible has.
    const QByteArray cut = Fixture::BuildBibleText(shortText).left(2000);
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* reason;  // the language file's key
    } cases[] = {
        {"zeros named as a module", "zeros.dct.zvm", QByteArray(4 * 1024 * 1024, '\0'), "rc_modfail_notdb"},
        {"text named as a module", "words.cmt.zvm", "not a database at all", "rc_modfail_notdb"},
        {"a database without module settings", "bare.dct.zvm",
         AlteredModule(mkDictionary, 1, "drop table config;"), "rc_modfail_noconfig"},
        {"settings naming no known kind", "odd.dct.zvm",
         AlteredModule(mkDictionary, 1, "update config set value = '9' where name = 'type';"), "rc_modfail_kind"},
        {"a dictionary without its topics", "half.dct.zvm", AlteredModule(mkDictionary, 1, "drop table topics;"),
         "rc_modfail_tables"},
        {"a module carrying a trigger", "trap.dct.zvm",
         AlteredModule(mkDictionary, 1, "create trigger t after insert on content begin select 1; end;"),
         "rc_modfail_views"},
        {"zeros named as a Bible", "zeros.ont", QByteArray(4 * 1024 * 1024, '\0'), "rc_modfail_nottext"},
        {"a Bible text cut short", "cut.ont", cut, "rc_modfail_fewlines"},
    };
    // One real module goes in ahead of the others, to show that the refusals do not stop or undo
    // its installation.
    std::vector<TMember> members{{"good.dct.zvm", ModuleBytes(mkDictionary, 1, "good")}};
    for (const auto& c : cases)
        members.push_back({QString::fromLatin1(c.file), c.bytes});
    WriteArchive(src + "mixed.zip", TArchiveKind::Zip, members);
    // A file from disk goes through the same examination as an archive's member, but is reported
    // by its full path.
    ZvTest::WriteFile(src + "disk junk.ont", QByteArray(1024, '\0'));
    Browse({src + "mixed.zip", src + "disk junk.ont"});
    // The cases, the good module and the file from disk: everything is listed, as the names alone
    // look like modules.
    ASSERT_EQ(Rows().size(), int(std::size(cases)) + 2);
    Install();

    EXPECT_EQ(FilesBelow(install), QStringList({"Books/good.dct.zvm"}));
    EXPECT_EQ(Staged(), QStringList());
    const QStringList reports = boxes.filter(Translate("rc_instmod_refused"));
    ASSERT_EQ(reports.size(), 1) << boxes.join(" / ").toStdString();
    const QStringList lines = reports[0].split('\r');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The report has one line for each refused file, separated by \r, beginning with the name
        // and a colon. Searching with the colon keeps zeros.dct.zvm and zeros.ont apart from other
        // mentions of their names.
        const QStringList line = lines.filter(QString::fromLatin1(c.file) + ": ");
        ASSERT_EQ(line.size(), 1) << reports[0].toStdString();
        EXPECT_TRUE(line[0].contains(Translate(c.reason))) << line[0].toStdString();
    }
    EXPECT_EQ(lines.filter(src + "disk junk.ont: " + Translate("rc_modfail_nottext")).size(), 1);
    EXPECT_TRUE(boxes.last().startsWith("Modules installed: 1.")) << boxes.join(" / ").toStdString();
}

// Cancel, Esc or the window's close while a module is extracted: that module is not
// installed, the ones after it are not started, nothing stays staged, and the dialog says so.
TEST_F(InstallModules, CancellingARunLeavesNothingHalfInstalled)
{
    // The archive is encrypted so that the run stops at a known point: the password prompt comes
    // up during the first extraction and gives the test a moment to act.
    WriteArchive(src + "three.zip", TArchiveKind::EncryptedZip,
                 {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")},
                  {"b.dct.zvm", ModuleBytes(mkDictionary, 1, "b")},
                  {"c.dct.zvm", ModuleBytes(mkDictionary, 1, "c")}});
    const struct {
        const char* name;
        std::function<void()> stop;
    } cases[] = {
        {"the Cancel button", [this] { QTest::mouseClick(dialog->cmdCancelInstall, Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"the window's close", [this] { dialog->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        boxes.clear();
        dialog->PrepareShow();
        dialog->show();
        Browse({src + "three.zip"});
        ASSERT_EQ(Rows().size(), 3);
        bool cancelShown = false, closeEnabled = true;
        // The password is asked while the first module is extracted: the user stops the run
        // there, then answers.
        questions.password = [&](QWidget*, const QString&, const QString&, QString& pw) {
            cancelShown = dialog->cmdCancelInstall->isVisible() && dialog->cmdCancelInstall->isEnabled();
            closeEnabled = dialog->cmdClose->isEnabled();
            // The run is still on the call stack here, so the stop can only be noted and takes
            // effect after this callback has returned.
            c.stop();
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays until the run has stopped";
            // The right password is given, so the module could be extracted; that it is missing
            // afterwards is due to the stop and not to a failed password.
            pw = QStringLiteral("secret");
            return true;
        };
        Install();
        EXPECT_TRUE(cancelShown);
        EXPECT_FALSE(closeEnabled) << "only Cancel may be pressed during the run";
        EXPECT_EQ(FilesBelow(install), QStringList());
        EXPECT_EQ(Staged(), QStringList());
        EXPECT_TRUE(PendingLines().isEmpty());
        EXPECT_EQ(boxes.filter(Translate("rc_instmod_cancelled")).size(), 1) << boxes.join(" / ").toStdString();
        // The message about the cancelled run takes the place of the usual count.
        EXPECT_TRUE(boxes.filter("Modules installed").isEmpty());
        EXPECT_FALSE(dialog->cmdCancelInstall->isVisible());
    }
}

TEST_F(InstallModules, TheKindProbeOnlyReadsAndFallsBackToBooks)
{
    // Made for the commentary case. No "Reading Plans" folder exists, so the plan shows the
    // fallback to Books.
    QDir().mkpath(install + "Commentaries");
    const QString cmt = src + "c.zvm";
    ZvTest::WriteFile(cmt, ModuleBytes(mkCommentary, 2, "c"));
    ZvTest::WriteFile(src + "junk.zvm", "not a database at all");
    const QString plan = src + "p.zvm";
    ZvTest::WriteFile(plan, ModuleBytes(mkBook, 5, "p"));
    QFile::setPermissions(cmt, QFile::ReadOwner);  // opening it for writing would fail
    // Compared after the probes: reading a module's kind must not change the file.
    const QDateTime before = QFileInfo(cmt).lastModified();
    struct TCase {
        const char* name;
        QString fileName, file, expected;
    };
    // For x.OT the file does not exist, which shows that a Bible is told by its extension without
    // being opened. The other kinds are read from the file, and one that cannot be read as a
    // database goes to Books.
    const TCase cases[] = {
        {"Bible by extension, any case", "x.OT", src + "missing", "Bibles/x.OT"},
        {"commentary with its folder", "c.zvm", cmt, "Commentaries/c.zvm"},
        {"reading plan without its folder", "p.zvm", plan, "Books/p.zvm"},
        {"no database", "junk.zvm", src + "junk.zvm", "Books/junk.zvm"},
        {"missing file", "gone.zvm", src + "gone.zvm", "Books/gone.zvm"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TfrmInstallModules::TargetSubfolderFor(c.fileName, install, c.file), c.expected) << c.name;
    EXPECT_EQ(QFileInfo(cmt).lastModified(), before);
    const QStringList besides = QDir(src).entryList(QDir::Files);
    // SQLite puts journal and write-ahead files beside a database it writes to, so their absence
    // is a further sign that the probe only read.
    EXPECT_TRUE(besides.filter("journal").isEmpty() && besides.filter("-wal").isEmpty()) << "nothing written beside";
    EXPECT_FALSE(QFileInfo::exists(src + "gone.zvm")) << "a missing file is not created";
}

TEST_F(InstallModules, CopiesNeverReplaceAFileThatAppeared)
{
    ZvTest::WriteFile(src + "a.zvm", "new");
    ZvTest::WriteFile(install + "a.zvm", "there first");
    // The target counts as taken even though the caller did not know about it. Both calls return
    // false and leave the source where it was, so a refused move loses nothing.
    EXPECT_FALSE(InstallCopy::CopyNoReplace(src + "a.zvm", install + "a.zvm"));
    EXPECT_FALSE(InstallCopy::MoveNoReplace(src + "a.zvm", install + "a.zvm"));
    EXPECT_EQ(ZvTest::ReadFile(install + "a.zvm"), "there first");
    EXPECT_EQ(ZvTest::ReadFile(src + "a.zvm"), "new");
    EXPECT_EQ(FilesBelow(install), QStringList({"a.zvm"})) << "no temporary copy is left beside the target";
    ASSERT_TRUE(InstallCopy::CopyNoReplace(src + "a.zvm", install + "b.zvm"));
    EXPECT_EQ(ZvTest::ReadFile(install + "b.zvm"), "new");
    EXPECT_EQ(Mode(install + "b.zvm"), 0644u);
}

TEST_F(InstallModules, ArchiveNamesShowAsWrittenAndTheReplaceQuestionSpeaksTheUsersLanguage)
{
    // An item whose name is an image tag: read as markup, it would load a local picture.
    const QString picture = ZvTest::MakeTempDir("picture") + "/big.png";
    // The picture is 400 pixels high, so a label that loaded it would be well above the limit of
    // 200 used below, while one showing the name as text stays under it.
    QImage(400, 400, QImage::Format_RGB32).save(picture);
    // The picture's path brings slashes into the name, so the item has folders of its own and its
    // target is that same path below the install folder.
    const QString item = "<img src=\"" + picture + "\">.dct.zvm";
    WriteArchive(src + "named.zip", TArchiveKind::EncryptedZip, {{item, ModuleBytes(mkDictionary, 1, "named")}});
    ZvTest::WriteFile(install + item, "in use");
    ZvTest::CaptionBoxes(
        [](TMsgDlgBtn b) {
            // Captions for three buttons. They must appear on the real box, which shows that the
            // question takes its button texts from the program's language and not from Qt.
            return b == TMsgDlgBtn::Yes ? QStringLiteral("&Ja")
                   : b == TMsgDlgBtn::No ? QStringLiteral("&Nein")
                   : b == TMsgDlgBtn::YesToAll ? QStringLiteral("Ja für &alle") : QString();
        },
        {});
    questions.replace = [this](QWidget* parent, const QString& text) {
        return program.ReplaceInstalledFile(parent, text);
    };
    int progressHeight = 0;
    questions.password = [&](QWidget*, const QString&, const QString&, QString& pw) {
        // Asked while the item is being extracted: its name is on show.
        EXPECT_TRUE(dialog->lblProgress->isVisible());
        EXPECT_EQ(dialog->lblProgress->text(), "Extracting [" + item + "]...");
        // The size hint is taken while the label shows the name; after the run it would tell
        // nothing.
        progressHeight = dialog->lblProgress->sizeHint().height();
        pw = QStringLiteral("secret");
        return true;
    };
    Browse({src + "named.zip"});
    ASSERT_EQ(Rows(), QStringList({item}));

    QString shown;
    QStringList buttons;
    int questionHeight = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks also come when no dialog or a different one is open, and those must be passed
        // over.
        if (!box || box->objectName() != "msgInstallReplace")
            return;
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        shown = label->text();
        questionHeight = label->sizeHint().height();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // No ends the box and lets Install go on, leaving the existing file as it was.
        box->button(QMessageBox::No)->click();
    });
    user.start(10);
    Install();
    user.stop();
    // The captions are global and would otherwise stay in force for the following tests.
    ZvTest::CaptionBoxes({}, {});

    EXPECT_GT(progressHeight, 0);
    EXPECT_LT(progressHeight, 200) << "the picture was loaded into the progress label";
    EXPECT_EQ(shown, "Target file [" + install + item + "] already exists.\nReplace file?");
    EXPECT_LT(questionHeight, 200) << "the picture was loaded into the question";
    // The order of buttons in a box depends on the platform's style, so the texts are compared
    // sorted.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"&Ja", "&Nein", "Ja für &alle"}));
    EXPECT_EQ(ZvTest::ReadFile(install + item), "in use");
    EXPECT_TRUE(PendingLines().isEmpty()) << "declined";
}

// Regression: an item name of 300 characters widened the dialog to over 5,000 pixels
// while it was extracted, its buttons off the screen.
TEST_F(InstallModules, ALongItemNameIsCutNotWideningTheDialog)
{
    QString item;
    // Five folders of 59 letters and a slash make 300 characters, and the file name's twelve bring
    // it to 312.
    for (int i = 0; i < 5; ++i)
        item += QString(59, QChar(u'a' + i)) + u'/';
    item += "long.dct.zvm";
    ASSERT_GT(item.size(), 300);
    WriteArchive(src + "long.zip", TArchiveKind::EncryptedZip, {{item, ModuleBytes(mkDictionary, 1, "long")}});
    Browse({src + "long.zip"});
    ASSERT_EQ(Rows().size(), 1);
    const int before = dialog->width();
    int during = 0, minimum = 0;
    // The standard password script is replaced to measure the dialog during the run, while the
    // archive is being read.
    questions.password = [&](QWidget*, const QString&, const QString&, QString& pw) {
        // Asked while the item is being extracted: its name is on show.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->lblProgress->text().contains(item));
        during = dialog->width();
        // The width alone could stay the same while the layout already asks for more; the minimum
        // shows whether the long name takes part in it.
        minimum = dialog->minimumSizeHint().width();
        pw = QStringLiteral("secret");
        return true;
    };
    Install();
    EXPECT_GT(during, 0);
    EXPECT_EQ(during, before);
    EXPECT_LT(minimum, 1000);
}

TEST_F(InstallModules, ReportsAndQuestionsShowTheNormalPointer)
{
    ZvTest::WriteFile(src + "notes.txt", "plain text");
    WriteArchive(src + "locked.zip", TArchiveKind::EncryptedZip, {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")}});
    // The text file gives the first box while files are added, and the archive gives two more
    // during the run, so both busy phases are covered.
    Browse({src + "notes.txt", src + "locked.zip"});
    ASSERT_EQ(Rows(), QStringList({"a.dct.zvm"}));
    passwords = {"wrong"};
    answers = {IDNO};  // no retry
    Install();
    ASSERT_EQ(boxes.size(), 3) << boxes.join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].contains("not a known file type"));
    EXPECT_TRUE(boxes[1].contains("Retry?"));
    EXPECT_TRUE(boxes[2].startsWith("Failed to extract file [a.dct.zvm]"));
    // The box script notes an arrow when no override pointer is set, so three arrows mean that no
    // busy pointer was on show in any of the boxes.
    EXPECT_EQ(boxPointers, QList<Qt::CursorShape>(3, Qt::ArrowCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone afterwards";
}

TEST_F(InstallModules, ADeferredModuleFromAnArchiveIsInstalledReadableByAll)
{
    ZvTest::WriteFile(install + "Books/used.dct.zvm", ModuleBytes(mkDictionary, 1, "oldused"));
    Rescan();
    const QByteArray newDict = ModuleBytes(mkDictionary, 1, "newused");
    WriteArchive(src + "update.zip", TArchiveKind::Zip, {{"used.dct.zvm", newDict}});
    Browse({src + "update.zip"});
    replaceAnswers = {IDYES};
    // Under this mask a new file would get 0600 unless its mode is set explicitly. The mask
    // belongs to the whole process, so it is put back right after the run.
    const mode_t before = ::umask(077);  // a user who keeps new files private
    Install();
    ::umask(before);
    ASSERT_EQ(PendingLines().size(), 1);

    ZvTest::Provide<TModuleManager>(nullptr);
    // Stands for the end of the program, so that the pending list is applied with no module open.
    manager.reset();
    InstallPendingModules();
    EXPECT_EQ(ZvTest::ReadFile(install + "Books/used.dct.zvm"), newDict);
    // The mode has to survive both steps, the staging under the strict mask and the move into
    // place.
    EXPECT_EQ(Mode(install + "Books/used.dct.zvm"), 0644u);
}

TEST_F(InstallModules, AnArchivesNameShowsAsWrittenInItsModulesTip)
{
    // A downloaded archive named like an image tag: read as markup, its tip would show a
    // local picture.
    const QString folder = ZvTest::MakeTempDir("picture");
    QImage(400, 400, QImage::Format_RGB32).save(folder + "/big.png");
    // The tag names a relative picture, since a slash cannot be part of a file name. It would be
    // looked for in the current folder, which is why that is changed before the tip is shown.
    const QString archive = src + "<img src=big.png>.zip";
    WriteArchive(archive, TArchiveKind::Zip, {{"a.dct.zvm", ModuleBytes(mkDictionary, 1, "a")}});
    Browse({archive});
    ASSERT_EQ(Rows(), QStringList({"a.dct.zvm"}));
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);  // where a relative picture would be looked for
    QWidget* viewport = dialog->lstFiles->viewport();
    const QPoint at = dialog->lstFiles->visualRect(dialog->Files()->index(0)).center();
    // Sent to the viewport at the middle of the row, as Qt does when the pointer rests there,
    // without waiting for the tip's delay.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    QLabel* tip = nullptr;
    // Qt shows tips in a top-level label of this name, which is the way to reach the text really
    // on show.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qtooltip_label" && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    QDir::setCurrent(before);
    ASSERT_TRUE(tip);
    // Reading the tip as rich text has to give back the archive's path unchanged, which holds if
    // the name was escaped.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(tip->text()).toPlainText(), archive);
    EXPECT_LT(tip->sizeHint().height(), 200) << "the picture was loaded into the tip";
    QToolTip::hideText();
}

TEST_F(InstallModules, AWrongPasswordForEncryptedNamesIsReportedAndAskedAgain)
{
    const QString archive = DataArchive("locked-names.7z");
    // One wrong password and no standing one: a second prompt within the same call would be
    // cancelled, and the count of one prompt shows that there is none.
    passwords = {"guess"};
    Browse({archive});
    EXPECT_EQ(Rows(), QStringList());
    // With encrypted names there is nothing to list without the password, so the error comes when
    // the archive is added, not at the install.
    EXPECT_EQ(boxes, QStringList{"The password for the archive [" + archive + "] is wrong."});
    EXPECT_EQ(passwordPrompts.size(), 1);
    // The wrong password is not kept: adding the archive again asks again.
    passwords = {"secret"};
    Browse({archive});
    EXPECT_EQ(passwordPrompts.size(), 2);
    EXPECT_EQ(Rows(), QStringList{"lockeddict.dct.zvm"});
    // The second attempt adds no message; the one box is still that of the wrong password.
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(InstallModules, ALargeTotalIsAskedAboutFirstAndNoInstallsNothing)
{
    const QString file = Written(src + "disk.dct.zvm", ModuleBytes(mkDictionary, 1, "disk"));
    const QByteArray zipped = ModuleBytes(mkDictionary, 1, "zipped");
    WriteArchive(src + "pack.zip", TArchiveKind::Zip, {{"zipped.dct.zvm", zipped}});
    // The archive's item counts with its unpacked size.
    const qint64 total = QFileInfo(file).size() + zipped.size();
    struct TCase {
        const char* name;
        qint64 askAbove;
        std::deque<int> answers;  // to the question, then the restart question
        bool asked;
        QStringList installed;
    };
    // The question comes when the total is above the limit, not when it equals it, so the same
    // total is tried with the limit at total and at total - 1. In the first case the queued No
    // goes to the closing report, where it changes nothing.
    const TCase cases[] = {
        {"at the threshold: not asked", total, {IDNO}, false, {"Books/disk.dct.zvm", "Books/zipped.dct.zvm"}},
        {"above, No: nothing installed", total - 1, {IDNO}, true, {}},
        {"above, Yes: installed", total - 1, {IDYES, IDNO}, true, {"Books/disk.dct.zvm", "Books/zipped.dct.zvm"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        boxes.clear();
        // Set after the last case's run, because a box that did not appear there would leave its
        // answer in the queue.
        answers = c.answers;
        TfrmInstallModules::AskAboveBytes = c.askAbove;
        dialog->PrepareShow();
        dialog->show();
        Browse({file, src + "pack.zip"});
        ASSERT_EQ(Rows().size(), 2);
        Install();
        // The size question is picked out by its wording, as the boxes also hold the report of the
        // run.
        const QStringList questions = boxes.filter("when unpacked");
        EXPECT_EQ(questions.size(), c.asked ? 1 : 0) << boxes.join(" / ").toStdString();
        if (c.asked) {
            // The size is shown with one decimal in the user's locale, so the expected text is
            // built the same way instead of being fixed.
            EXPECT_EQ(questions[0], "The checked modules take " + QLocale().formattedDataSize(total, 1, QLocale::DataSizeTraditionalFormat)
                                        + " when unpacked.\rInstall them?");
        }
        EXPECT_EQ(FilesBelow(install), c.installed);
        EXPECT_EQ(Staged(), QStringList());
        // Declining keeps the dialog and its list for another choice.
        EXPECT_EQ(dialog->isVisible(), c.installed.isEmpty());
        if (c.installed.isEmpty()) {
            EXPECT_EQ(Rows().size(), 2);
        }
    }
}
