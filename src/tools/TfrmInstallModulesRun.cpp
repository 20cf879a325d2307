// The install run: every checked module is copied (a file on disk) or extracted into a
// fresh staging folder and moved (a module inside an archive) to its place in the install
// folder. An existing module is never replaced while the program runs: with the user's
// consent the new file stays staged and a line of install.modules.list defers the
// replacement to the next start. One failed module is reported and the run goes on.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <sqlite3.h>
#include "IToolsQuestions.h"
#include "TfrmInstallModules.h"
#include "TfrmInstallModulesCopy.h"
#include "zvLinkLabel.h"
#include "zvAccess.h"
#include "zvAppContext.h"
#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleChecks.h"
#include "zvModuleFiles.h"
#include "zvPendingInstalls.h"
#include "zvRestart.h"
#include "zvSafeFormat.h"
#include "zvSqlite.h"
#include "zvStartup.h"
#include "zvSystem.h"
#include "zvZipUtils.h"

namespace {

struct TWaitCursor {
    explicit TWaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Raised from the extraction's progress once the user pressed Cancel: the extraction stops
// and removes what it wrote, and the run ends.
struct TInstallCancelled : std::exception {
    const char* what() const noexcept override { return "installation cancelled"; }
};

// Raised from the extraction's progress when the first bytes written show the file is no
// module of its kind: the extraction stops and removes what it wrote.
struct TInstallRefused : std::exception {
    explicit TInstallRefused(QString reason) : Reason(std::move(reason)) {}
    const char* what() const noexcept override { return "refused"; }
    QString Reason;
};

// Deletes a temporary installation folder (and all in it), only when it is one.
void RemoveStagingFolder(const QString& folder)
{
    if (!folder.isEmpty() && IsTempInstallPath(folder))
        QDir(folder).removeRecursively();
}

// The temporary installation folder a staged file lies in (its first folder below the
// staging folder), or empty.
QString StagingRootOf(const QString& path)
{
    const QString staging = GetInstallStagingFolder();
    if (!path.startsWith(staging))
        return {};
    const QString first = path.mid(staging.size()).section(u'/', 0, 0);
    return first.isEmpty() ? QString() : staging + first + u'/';
}

// A staging folder that goes when the scope ends, unless its file was handed on to a
// deferred installation.
class TStagedFolder {
public:
    ~TStagedFolder() { RemoveStagingFolder(Folder); }
    void Keep() { Folder.clear(); }
    QString Folder;
};

// An archive item's path as a path below the install folder: "\" separates as "/" does;
// absolute paths and empty, "." and ".." components are refused (empty result).
QString SafeRelativePath(const QString& itemPath)
{
    QString path = itemPath;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/') || (path.size() > 1 && path.at(1) == u':'))
        return {};
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    return path;
}

// The module kind in the file's config table: 0 without the row; false when the file
// cannot be opened or read as a database. The file is only looked at, never changed:
// it is opened read-only, so no journal is played back and nothing is written beside it.
bool ReadModuleType(const QString& file, int& type)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        try {
            type = sql_scalar_int(db, "select value from config where name = ?", 0, {QByteArray("type")});
        } catch (const std::exception&) {
            ok = false;
        }
    }
    sqlite3_close(db);
    return ok;
}

QString FileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString TfrmInstallModules::TargetSubfolderFor(const QString& fileName, const QString& installFolder,
                                               const QString& file)
{
    // Bibles by their extension; every other module by the kind its database states.
    // Commentaries and reading plans get folders of their own only where the user made
    // them; anything else, or a file that is no readable module, goes with the books.
    if (TFileManager::IsBibleTextExt(QLatin1Char('.') + QFileInfo(fileName).suffix()))
        return QStringLiteral("Bibles/") + fileName;
    int type = 0;
    if (!ReadModuleType(file, type))
        return QStringLiteral("Books/") + fileName;
    const QString base = installFolder.endsWith(u'/') ? installFolder : installFolder + u'/';
    if (type == 2 && QFileInfo(base + QStringLiteral("Commentaries")).isDir())
        return QStringLiteral("Commentaries/") + fileName;
    if (type == 5 && QFileInfo(base + QStringLiteral("Reading Plans")).isDir())
        return QStringLiteral("Reading Plans/") + fileName;
    return QStringLiteral("Books/") + fileName;
}

QString TfrmInstallModules::Refusal(const QString& file)
{
    try {
        ModuleChecks::CheckInstallable(file);
        return {};
    } catch (const std::exception& e) {
        return ModuleChecks::DescribeFailure(e);
    }
}

void TfrmInstallModules::RunOffGui(const std::function<void()>& work)
{
    std::exception_ptr failure;
    QEventLoop loop;
    QThread* thread = QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The end reaches the loop as a posted call, so it is not missed when the work ends
    // before the loop runs.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    if (failure)
        std::rethrow_exception(failure);
}

void TfrmInstallModules::SetRunning(bool on)
{
    m_installing = on;
    if (on)
        m_cancelRequested = false;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowse, cmdInstallSelected, cmdClose, lstFiles, lblClearList})
        w->setEnabled(!on);
    setAcceptDrops(!on);
    cmdCancelInstall->setEnabled(on);
    cmdCancelInstall->setVisible(on);
    lblProgress->setVisible(on);
    ProgressBar->setVisible(on);
    if (on)
        cmdCancelInstall->setFocus();
}

void TfrmInstallModules::cmdCancelInstallClick()
{
    if (!m_installing)
        return;
    m_cancelRequested = true;
    cmdCancelInstall->setEnabled(false);
    lblProgress->setText(Translate("rc_instmod_cancelling"));
}

qint64 TfrmInstallModules::CheckedUnpackedBytes() const
{
    qint64 total = 0;
    for (int i = 0; i < m_files->Count(); ++i) {
        const TInstallEntry& entry = m_files->Entry(i);
        if (entry.Checked)
            total += entry.Extract ? qMax<qint64>(0, entry.Extract->Size) : QFileInfo(entry.Text).size();
    }
    return total;
}

void TfrmInstallModules::cmdInstallSelectedClick()
{
    // A large total is asked about first: an archive may unpack to far more than its size
    // on disk suggests.
    if (const qint64 total = CheckedUnpackedBytes(); total > AskAboveBytes) {
        const QString size = QLocale().formattedDataSize(total, 1, QLocale::DataSizeTraditionalFormat);
        if (Tell(TranslateFormat("rc_instmod_asktotalsize", {size}), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
            return;
    }
    int installed = 0;
    bool deferred = false;
    bool cancelled = false;
    m_refused.clear();
    SetRunning(true);
    {
        // Busy, yet Cancel may be clicked.
        TWaitCursor wait(Qt::BusyCursor);
        s_yesToAll = false;
        const int total = m_files->CheckedCount();
        int number = 0;
        for (int i = 0; i < m_files->Count(); ++i) {
            if (m_cancelRequested) {
                cancelled = true;
                break;
            }
            if (!m_files->Entry(i).Checked)
                continue;
            const TInstallEntry& shown = m_files->Entry(i);
            lblProgress->setText(TranslateFormat(
                "rc_instmod_installing",
                {++number, total, QDir::toNativeSeparators(shown.Extract ? shown.Extract->DisplayPath : shown.Text)}));
            QString target, source;
            bool done = false;
            try {
                done = InstallOneModule(i, target, source);
            } catch (const TInstallCancelled&) {
                cancelled = true;
                break;
            } catch (const std::exception& e) {
                // One archive that cannot be opened costs that module only; the report
                // names the module and gives the reason.
                const auto* zv = dynamic_cast<const EZvError*>(&e);
                const TInstallEntry& entry = m_files->Entry(i);
                const QString item = entry.Extract ? entry.Extract->ItemPath : entry.Text;
                const QString reason = zv ? zv->Message() : QString::fromUtf8(e.what());
                Tell(TranslateFormat("rc_instmod_extractfail", {item}) + QStringLiteral("\r\r") + reason,
                      MB_OK | MB_ICONERROR, this);
                continue;
            }
            if (m_cancelRequested && !done) {
                cancelled = true;
                break;
            }
            if (!done)
                continue;
            if (!target.isEmpty()) {
                // Written as soon as it is decided: a later failure keeps this replacement.
                if (!AddPendingModuleInstall(target, source)) {
                    RemoveStagingFolder(StagingRootOf(source));
                    Tell(TranslateFormat("rc_instmod_copyfailed", {FileNameOf(target)}), MB_OK | MB_ICONERROR,
                          this);
                    continue;
                }
                deferred = true;
            }
            ++installed;
        }
    }
    SetRunning(false);
    if (!m_refused.isEmpty())
        Tell(Translate("rc_instmod_refused") + QStringLiteral("\r\r") + m_refused.join(u'\r'), MB_OK | MB_ICONWARNING,
             this);
    if (cancelled)
        Tell(Translate("rc_instmod_cancelled"), MB_OK | MB_ICONINFORMATION, this);
    bool restart = false;
    if (installed > 0) {
        QString text = TranslateFormat("rc_instmod_instsuccess", {installed});
        if (deferred)
            text += Translate("rc_instmod_instsuccess_more");
        text += Translate("rc_instmod_askrestart");
        restart = AppMessageBox(text, MB_YESNO | MB_ICONQUESTION, this) == IDYES;
    }
    if (restart)
        Utils::RestartProgram();
    accept();
}

bool TfrmInstallModules::InstallOneModule(int index, QString& target, QString& source)
{
    target.clear();
    source.clear();
    const TInstallEntry entry = m_files->Entry(index);
    TStagedFolder staged;
    QString from, relative;
    if (!entry.Extract) {
        from = entry.Text;
        relative = FileNameOf(from);
    } else {
        relative = SafeRelativePath(entry.Extract->DisplayPath);
        if (relative.isEmpty() || SafeRelativePath(entry.Extract->ItemPath).isEmpty()) {
            Tell(TranslateFormat("rc_instmod_extractfail", {entry.Extract->ItemPath}) + QStringLiteral("\r\r")
                     + Translate("rc_instmod_why_path"),
                 MB_OK | MB_ICONERROR, this);
            return false;
        }
        if (!ExtractEntry(*entry.Extract, staged.Folder, from))
            return false;
    }

    // Junk is refused before it goes anywhere near the module folders.
    QString refusal;
    RunOffGui([&refusal, &from] { refusal = Refusal(from); });
    if (m_cancelRequested)
        throw TInstallCancelled();
    if (!refusal.isEmpty()) {
        m_refused << QDir::toNativeSeparators(entry.Extract ? entry.Extract->DisplayPath : entry.Text)
                         + QStringLiteral(": ") + refusal;
        return false;
    }

    if (!relative.contains(u'/'))
        relative = TargetSubfolderFor(relative, InstallFolder(), from);
    const QString to = GlobalUtils::MergePaths(InstallFolder(), relative);
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
        Tell(TranslateFormat("rc_instmod_copyfailed", {FileNameOf(to)}), MB_OK | MB_ICONERROR, this);
        return false;
    }

    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
        int answer = IDYES;
        if (!s_yesToAll) {
            TWaitCursor arrow(Qt::ArrowCursor);
            IToolsQuestions* questions = FindService<IToolsQuestions>();
            answer = questions ? questions->ReplaceInstalledFile(
                                     this, TranslateFormat("rc_instmod_targetexists", {QDir::toNativeSeparators(to)}))
                               : int(IDNO);
        }
        if (answer == IdYesToAll)
            s_yesToAll = true;
        if (answer != IDYES && answer != IdYesToAll)
            return false;
        if (!entry.Extract) {
            // The deferred source must lie in the program's own staging folder: a file
            // elsewhere could change or vanish before the next start.
            staged.Folder = CreateTempInstallFolder();
            if (staged.Folder.isEmpty()) {
                Tell(Translate("rc_instmod_tmpdirfail"), MB_OK | MB_ICONERROR, this);
                return false;
            }
            const QString copy = staged.Folder + FileNameOf(from);
            bool copied = false;
            RunOffGui([&] { copied = InstallCopy::CopyNoReplace(from, copy); });
            if (m_cancelRequested)
                throw TInstallCancelled();
            if (!copied) {
                Tell(TranslateFormat("rc_instmod_copyfailed", {FileNameOf(to)}), MB_OK | MB_ICONERROR, this);
                return false;
            }
            from = copy;
        } else {
            // The next start moves the extracted file as it is: it must already have
            // the mode of an installed module, not what the umask left of it.
            InstallCopy::SetInstalledPermissions(from);
        }
        staged.Keep();
        target = to;
        source = from;
        return true;
    }

    // Placing is one step: a Cancel pressed meanwhile leaves the module whole, installed.
    bool placed = false;
    RunOffGui([&] {
        placed = entry.Extract ? InstallCopy::MoveNoReplace(from, to) : InstallCopy::CopyNoReplace(from, to);
    });
    if (!placed) {
        Tell(TranslateFormat("rc_instmod_copyfailed", {FileNameOf(to)}), MB_OK | MB_ICONERROR, this);
        return false;
    }
    GrantEveryoneAccess(to);
    DebugLog(QStringLiteral("Installed module ") + to);
    return true;
}

bool TfrmInstallModules::ExtractEntry(const TExtractInfo& info, QString& folder, QString& source)
{
    // The extraction runs on a worker: the password is asked on the dialog's thread, which
    // waits in its event loop meanwhile; the progress goes to the bar about every half
    // percent; a Cancel stops the extraction at its next block.
    const TArchivePasswordCallback password = [this](const QString& archive, QString& text) {
        bool given = false;
        QMetaObject::invokeMethod(
            this, [&] { given = ArchivePasswordCallback(archive, text); }, Qt::BlockingQueuedConnection);
        return given;
    };
    bool headChecked = false;
    const TArchiveProgressCallback progress = [this, &source, &headChecked](bool total, qint64 value) {
        if (m_cancelRequested)
            throw TInstallCancelled();
        if (!total && !headChecked && value >= ModuleChecks::HeadSize) {
            headChecked = true;
            QFile written(source);
            try {
                ModuleChecks::CheckInstallableHead(
                    source, written.open(QIODevice::ReadOnly) ? written.read(ModuleChecks::HeadSize) : QByteArray());
            } catch (const std::exception& e) {
                throw TInstallRefused(ModuleChecks::DescribeFailure(e));
            }
        }
        if (total) {
            m_progressTotal = value;
            m_progressPosted = 0;
        } else if (value - m_progressPosted < m_progressTotal / 200 + 1) {
            return;
        } else {
            m_progressPosted = value;
        }
        QMetaObject::invokeMethod(
            this, [this, total, value] { ExtractProgressCallback(total, value); }, Qt::QueuedConnection);
    };
    const QString relative = SafeRelativePath(info.ItemPath);
    for (;;) {
        folder = CreateTempInstallFolder();
        if (folder.isEmpty()) {
            Tell(Translate("rc_instmod_tmpdirfail"), MB_OK | MB_ICONERROR, this);
            return false;
        }
        source = folder + relative;
        headChecked = false;
        lblProgress->setText(TranslateFormat("rc_instmod_extracting", {QDir::toNativeSeparators(info.DisplayPath)}));
        ProgressBar->setValue(0);
        bool ok = false;
        QString why;
        try {
            RunOffGui([&] {
                ok = ExtractArchiveItem(info.ArchivePath, info.FormatId, info.ItemPath, password, progress, true,
                                        folder, &why);
            });
        } catch (const TInstallRefused& refused) {
            RemoveStagingFolder(folder);
            folder.clear();
            m_refused << QDir::toNativeSeparators(info.DisplayPath) + QStringLiteral(": ") + refused.Reason;
            return false;
        } catch (...) {
            RemoveStagingFolder(folder);
            folder.clear();
            throw;
        }
        if (m_cancelRequested) {
            RemoveStagingFolder(folder);
            folder.clear();
            throw TInstallCancelled();
        }
        const QFileInfo written(source);
        ok = ok && written.isFile() && !written.isSymLink();
        // A file left behind or a password that may have been wrong: worth another try
        // (the password is asked again).
        const bool retryable = !ok && (written.exists() || s_passwords.contains(info.ArchivePath));
        if (retryable) {
            RemoveStagingFolder(folder);
            folder.clear();
            ForgetPassword(info.ArchivePath);
            if (Tell(TranslateFormat("rc_instmod_extractretry", {info.ItemPath}), MB_YESNO | MB_ICONQUESTION, this)
                == IDYES)
                continue;
        }
        if (!ok) {
            RemoveStagingFolder(folder);
            folder.clear();
            if (why.isEmpty())
                why = Translate("rc_instmod_why_damaged");
            Tell(TranslateFormat("rc_instmod_extractfail", {info.ItemPath}) + QStringLiteral("\r\r") + why,
                 MB_OK | MB_ICONERROR, this);
            return false;
        }
        return true;
    }
}
