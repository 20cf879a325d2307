// The installation dialog's window: its controls, the list of modules found in the files
// the user chose or dropped, and the archive access's callbacks. The install run itself
// lives in TfrmInstallModulesRun.cpp.
#include "TfrmInstallModules.h"
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <climits>
#include "DockCaptionBar.h"
#include "IToolsQuestions.h"
#include "TLangManager.h"
#include "zvAppContext.h"
#include "zvErrors.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSafeFormat.h"
#include "zvZipUtils.h"

// Keyed by the absolute archive path that AddFiles passes on. An entry spares a second prompt for
// the same archive and lasts until the dialog is closed or prepared again.
QHash<QString, QString> TfrmInstallModules::s_passwords;
bool TfrmInstallModules::s_yesToAll = false;

namespace {

// The one dialog of the program, handed out by EnsureCreated and deleted by FreeInstance.
TfrmInstallModules* g_instance = nullptr;

// Qt keeps override cursors on a stack, so an arrow set inside a wait gives way to the wait cursor
// again when its scope ends. A copy would restore twice and upset that stack, hence the deleted
// copy operations.
struct TWaitCursor {
    explicit TWaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Rows as high as the text "W" plus 4 pixels (never lower than the check box needs).
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With a "W" 13 pixels high and a row that needs 20 for its check box, this gives max(20,
        // 17) = 20; a needed height of 15 gives 17.
        size.setHeight(qMax(size.height(), option.fontMetrics.boundingRect(QStringLiteral("W")).height() + 4));
        return size;
    }
};

// The last component of an archive item's path ("\" separates as well as "/").
QString ItemFileName(const QString& itemPath)
{
    // For "a/b\c.ont" the later separator is at 3 and the name "c.ont" starts at 4. Without a
    // separator both searches give -1, so the text is taken from 0, that is whole.
    const qsizetype cut = qMax(itemPath.lastIndexOf(u'/'), itemPath.lastIndexOf(u'\\'));
    return itemPath.mid(cut + 1);
}

// The known module files (canonical paths), read when first needed in one AddFiles call.
class TKnownFiles {
public:
    bool Holds(const QString& path)
    {
        // A flag of its own rather than a test for an empty set: with no module files known, the
        // list would otherwise be read again for each file.
        if (!m_loaded) {
            const TTntStringListWin9x& all = TFileManager::GetAllFiles();
            for (int i = 0; i < all.Count(); ++i)
                m_paths.insert(Canonical(all.Strings(i)));
            m_loaded = true;
        }
        return m_paths.contains(Canonical(path));
    }

private:
    static QString Canonical(const QString& path)
    {
        // Resolves links and relative parts, so the same file reached by another path is still
        // recognised. The result is empty for a file that does not exist; the tidied path is
        // compared then.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    }
    QSet<QString> m_paths;
    bool m_loaded = false;
};

} // namespace

TfrmInstallModules* TfrmInstallModules::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmInstallModules; });
}

void TfrmInstallModules::FreeInstance()
{
    // Deleting null does nothing, so this may be called when no dialog was made. The pointer is
    // reset so that it does not keep the address of the deleted dialog.
    delete g_instance;
    g_instance = nullptr;
}

TfrmInstallModules::TfrmInstallModules()
{
    setObjectName(QStringLiteral("frmInstallModules"));
    setWindowTitle(QStringLiteral("Install Modules"));
    // Files may be dropped on the dialog from its creation on.
    setAcceptDrops(true);

    lblTitle = FormUtils::MakeLabel(this, "lblTitle", QStringLiteral("Install new modules"), false, true);
    lblSubtitle = FormUtils::MakeLabel(
        this, "lblSubtitle", QStringLiteral("Click 'Browse' to select or drag-n-drop files to install them."), true);
    lblBrowse = FormUtils::MakeLabel(this, "lblBrowse", QStringLiteral("Select files to install:"));
    cmdBrowse = FormUtils::MakeButton(this, "cmdBrowse", QStringLiteral("Browse..."));
    lblInstallDirLabel = FormUtils::MakeLabel(this, "lblInstallDirLabel", QStringLiteral("Install location:"));
    txtInstallDir = new QLineEdit(this);
    txtInstallDir->setObjectName(QStringLiteral("txtInstallDir"));
    txtInstallDir->setReadOnly(true);
    lblFilesToInstall = FormUtils::MakeLabel(this, "lblFilesToInstall", QStringLiteral("Files to install:"));
    lstFiles = new QListView(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    // The model belongs to the list view and goes with it; m_files is only a second pointer to it.
    m_files = new TInstallFilesModel(lstFiles);
    lstFiles->setModel(m_files);
    lstFiles->setItemDelegate(new TRowHeightDelegate(lstFiles));
    // Lets the view measure one row and use the result for the others, which keeps long lists
    // quick.
    lstFiles->setUniformItemSizes(true);
    lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblFiles = FormUtils::MakeLabel(this, "lblFiles", QStringLiteral("0 modules, 0 selected"));
    lblClearList = new TLinkLabel(QStringLiteral("Clear list"), this, "lblClearList");
    // It names archive items: their names are shown as written, never read as markup
    // (an image tag would load a local file), and a long one is cut with an ellipsis
    // rather than widening the dialog past the screen.
    lblProgress = new TElidedLabel(QStringLiteral("Working hard..."), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setTextFormat(Qt::PlainText);
    lblProgress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // The progress controls and the Cancel button exist from the start but stay hidden, as they
    // matter only while files are being installed.
    lblProgress->hide();
    ProgressBar->hide();
    cmdInstallSelected =
        FormUtils::MakeButton(this, "cmdInstallSelected", QStringLiteral("Install selected modules..."));
    cmdCancelInstall = FormUtils::MakeButton(this, "cmdCancelInstall", QStringLiteral("Cancel"));
    cmdCancelInstall->hide();
    cmdClose = FormUtils::MakeButton(this, "cmdClose", QStringLiteral("Close"));

    auto* browseRow = new QHBoxLayout;
    browseRow->addWidget(lblBrowse, 1);
    browseRow->addWidget(cmdBrowse);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(lblInstallDirLabel);
    dirRow->addWidget(txtInstallDir, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(lblFiles, 1);
    countRow->addWidget(lblClearList);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(lblProgress, 1);
    progressRow->addWidget(ProgressBar, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInstallSelected);
    buttons->addWidget(cmdCancelInstall);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblSubtitle);
    layout->addSpacing(8);
    layout->addLayout(browseRow);
    layout->addLayout(dirRow);
    layout->addWidget(lblFilesToInstall);
    layout->addWidget(lstFiles, 1);
    layout->addLayout(countRow);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(cmdInstallSelected, &QPushButton::clicked, this, [this] { cmdInstallSelectedClick(); });
    connect(cmdCancelInstall, &QPushButton::clicked, this, [this] { cmdCancelInstallClick(); });
    // Close takes the same way as Esc, through reject, so during an installation it asks the run
    // to stop instead of closing the dialog.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing does not go through AddFiles, which otherwise sets the button's state, so the
    // button is disabled here by hand.
    connect(lblClearList, &TLinkLabel::clicked, this, [this] {
        ClearList();
        cmdInstallSelected->setEnabled(false);
    });
    connect(m_files, &TInstallFilesModel::CountsChanged, this, [this] { UpdateCounts(); });

    // The filter is built once now and again from the callback, because it and the count label are
    // put together from translations in code rather than being fixed captions.
    BuildFilter();
    if (LangManager())
        LangManager()->AddForm(this, [this] {
            BuildFilter();
            UpdateCounts();
        });
}

void TfrmInstallModules::BuildFilter()
{
    // Each caption ends in its pattern list for Qt, which shows only the caption.
    auto entry = [](const QString& caption, const char* patterns) {
        // Qt wants the patterns in brackets and separated by spaces: "Modules" with "*.ont;*.ot"
        // becomes "Modules (*.ont *.ot)".
        return caption + QStringLiteral(" (") + QString::fromLatin1(patterns).replace(u';', u' ') + u')';
    };
    // The entries are joined with ";;", Qt's separator between file filters. The first one covers
    // modules and archives together.
    m_filter = QStringList{
        entry(Translate("rc_instmod_browsefilter_allsupported"),
              "*.ont;*.ot;*.nt;*.zvm;*.zip;*.7z;*.rar;*.gz;*.tar;*.iso;*.rpm;*.deb;*.cab;*.exe"),
        entry(Translate("rc_instmod_filter_zvmods") + QStringLiteral(" (*.ont, *.ot, *.nt, *.zvm)"),
              "*.ont;*.ot;*.nt;*.zvm"),
        entry(Translate("rc_instmod_filter_allarch")
                  + QStringLiteral(" (*.zip, *.7z, *.rar, *.gz, *.tar, *.iso, *.rpm, *.deb, *.cab, exe installers)"),
              "*.zip;*.7z;*.rar;*.bz2;*.gz;*.tar;*.iso;*.rpm;*.deb;*.cab;*.exe"),
        entry(Translate("rc_instmod_browsefilter_all") + QStringLiteral(" (*.*)"), "*"),
    }.join(QStringLiteral(";;"));
}

QString TfrmInstallModules::InstallFolder() const
{
    return GetCommonDataFolder();
}

void TfrmInstallModules::PrepareShow()
{
    // The dialog object is used again for later showings, so whatever the last one left is dropped
    // here: passwords, list entries and visible progress.
    s_passwords.clear();
    ClearList();
    txtInstallDir->setText(QDir::toNativeSeparators(InstallFolder()));
    // Nothing is listed yet; AddFiles enables the button once there is an entry.
    cmdInstallSelected->setEnabled(false);
    lblProgress->hide();
    ProgressBar->hide();
}

int TfrmInstallModules::Execute()
{
    // Has to come before exec, which returns only when the dialog is closed.
    PrepareShow();
    return exec();
}

void TfrmInstallModules::reject()
{
    // Esc or the window's close while files are installed: the run stops, the dialog stays
    // until it has.
    if (m_installing) {
        cmdCancelInstallClick();
        return;
    }
    QDialog::reject();
}

void TfrmInstallModules::done(int result)
{
    // QDialog leads both accepting and rejecting through done, so the list and the passwords are
    // dropped however the dialog ends. During an installation reject returns early and this is not
    // reached.
    ClearList();
    s_passwords.clear();
    QDialog::done(result);
}

void TfrmInstallModules::ClearList()
{
    m_files->Clear();
}

void TfrmInstallModules::UpdateCounts()
{
    lblFiles->setText(TranslateFormat("rc_instmod_lblfiles", {m_files->Count(), m_files->CheckedCount()}));
}

void TfrmInstallModules::cmdBrowseClick()
{
    IToolsQuestions* questions = FindService<IToolsQuestions>();
    // Without a questions service the list is empty, just as when the user chooses nothing, and
    // the dialog stays as it was.
    const QStringList files = questions ? questions->FilesToInstall(this, m_filter) : QStringList();
    if (!files.isEmpty())
        AddFiles(files);
}

void TfrmInstallModules::AddFiles(const QStringList& files)
{
    // Lasts for the whole call. Messages and the password prompt put an arrow on top of it for as
    // long as they are open.
    TWaitCursor wait;
    // Made anew for each call, so modules installed since the last one are taken into account, yet
    // the list is read once at most.
    TKnownFiles known;
    // Only the first archive without modules is named in a message of its own; later ones just set
    // moreEmpty, which gives one closing message. Three such archives thus cause two messages, not
    // three.
    bool reportedEmpty = false, moreEmpty = false;
    for (const QString& file : files) {
        // One absolute form for each file, so that the search for duplicates and the stored
        // passwords do not depend on how the path was written.
        const QString path = QFileInfo(file).absoluteFilePath();
        if (TFileManager::IsModuleFile(path)) {
            // A module file that is already known is reported, one that is already in the list is
            // passed over silently, and any other is appended.
            if (known.Holds(path))
                Tell(TranslateFormat("rc_instmod_inuse", {QDir::toNativeSeparators(path)}),
                      MB_OK | MB_ICONINFORMATION, this);
            else if (!m_files->HasDiskFile(path))
                m_files->Append(TInstallEntry{path, std::nullopt, true});
            continue;
        }
        try {
            AddArchive(path, reportedEmpty, moreEmpty);
        } catch (const EZvError& e) {
            // The archive access could not work at all: the files after this one would
            // fail the same way, the entries added so far stay.
            Tell(e.Message(), MB_OK | MB_ICONERROR, this);
            break;
        }
    }
    if (moreEmpty)
        Tell(Translate("rc_instmod_nomodsinarch_more"), MB_OK | MB_ICONINFORMATION, this);
    // Judged by the whole list, not by this call: entries added earlier keep the button enabled
    // even when nothing new was found.
    cmdInstallSelected->setEnabled(m_files->Count() > 0);
}

void TfrmInstallModules::AddArchive(const QString& path, bool& reportedEmpty, bool& moreEmpty)
{
    QStringList items;
    QUuid format;
    // Passed as a callback because only reading the archive shows whether a password is needed;
    // archives without one cause no prompt.
    const TArchivePasswordCallback askPassword = [this](const QString& archive, QString& password) {
        return ArchivePasswordCallback(archive, password);
    };
    bool wrongPassword = false;
    QList<qint64> sizes;
    ListArchiveModules(path, items, askPassword, format, &wrongPassword, &sizes);
    // Tested before the format and the items, so a wrong password gets its own message and is not
    // mistaken for an unknown or empty archive.
    if (wrongPassword) {
        // Asked again when the archive is added again.
        ForgetPassword(path);
        Tell(TranslateFormat("rc_instmod_wrongpassword", {QDir::toNativeSeparators(path)}),
             MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (!HasArchiveFormat(format)) {
        Tell(TranslateFormat("rc_instmod_unknowntype", {QDir::toNativeSeparators(path)}),
              MB_OK | MB_ICONWARNING, this);
        return;
    }
    // Installers keep their files under folders of their own making: only the name counts.
    const bool installer = format == ArchiveFormatId(0x09);
    int added = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        // Other contents of the archive, such as documents, are skipped without a word; only the
        // module files count in added.
        if (!TFileManager::IsModuleFile(ItemFileName(item)))
            continue;
        // In an installer "folder\x.ont" is listed as "x.ont", in other archives with its path.
        // The entry keeps the real item path as well, since the shown name alone would not find
        // the item again.
        const QString shown = installer ? ItemFileName(item) : item;
        // A size missing from the list is recorded as -1, which sets it apart from a true size of
        // 0.
        m_files->Append(TInstallEntry{shown, TExtractInfo{path, item, shown, format, sizes.value(i, -1)}, true});
        ++added;
    }
    if (added > 0)
        return;
    if (reportedEmpty) {
        moreEmpty = true;
        return;
    }
    reportedEmpty = true;
    Tell(TranslateFormat("rc_instmod_nomodsinarch", {QDir::toNativeSeparators(path)}),
          MB_OK | MB_ICONWARNING, this);
}

bool TfrmInstallModules::ArchivePasswordCallback(const QString& archivePath, QString& password)
{
    // A stored password is returned without asking and without testing it. That is why AddArchive
    // has to forget a wrong one: it would be used again each time the archive is added.
    const auto stored = s_passwords.constFind(archivePath);
    if (stored != s_passwords.constEnd()) {
        password = *stored;
        return true;
    }
    QString entered;
    {
        // The prompt shows the normal pointer even inside a busy stretch.
        TWaitCursor arrow(Qt::ArrowCursor);
        // With no service to ask, or when the prompt is refused, the result is false; nothing is
        // stored and the caller's password stays untouched.
        IToolsQuestions* questions = FindService<IToolsQuestions>();
        if (!questions
            || !questions->ArchivePassword(this, Translate("rc_instmod_passmsgtitle"), Translate("rc_instmod_passmsg"),
                                           entered))
            return false;
    }
    // Stored before anyone knows whether it fits, since this method only passes on what was
    // entered.
    s_passwords.insert(archivePath, entered);
    password = entered;
    return true;
}

int TfrmInstallModules::Tell(const QString& text, uint32_t type, QObject* owner)
{
    // Messages often appear while AddFiles shows the wait cursor; the arrow lasts until the box is
    // closed and its answer returned.
    TWaitCursor arrow(Qt::ArrowCursor);
    return AppMessageBox(text, type, owner);
}

void TfrmInstallModules::ForgetPassword(const QString& archivePath)
{
    s_passwords.remove(archivePath);
}

void TfrmInstallModules::ExtractProgressCallback(bool total, qint64 value)
{
    // A call with total set gives the full size and must come first: it fixes the range and the
    // scale by which later positions are divided.
    if (total) {
        // The bar counts in int: large totals are scaled down to fit.
        m_progressScale = 1;
        // A total of 5,000,000,000 is above INT_MAX, so the scale becomes 1024 and the range ends
        // at 4,882,812. A position of 2,500,000,000 then stands at 2,441,406, about half.
        while (value / m_progressScale > INT_MAX)
            m_progressScale *= 1024;
        // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar without a position.
        ProgressBar->setRange(0, int(qMax<qint64>(0, value / m_progressScale)));
        ProgressBar->setValue(0);
    } else {
        // Held within the range, so a position beyond the announced total leaves the bar full.
        ProgressBar->setValue(int(qBound(qint64(0), value / m_progressScale, qint64(ProgressBar->maximum()))));
    }
    // Paints at once. A mere update() would wait for the event loop, which may not get its turn
    // while the work reporting the progress is still going on.
    ProgressBar->repaint();
}

void TfrmInstallModules::dragEnterEvent(QDragEnterEvent* e)
{
    // One local file among the dragged items is enough to accept the drag; dropEvent sorts out the
    // rest. Folders still pass here, since only the kind of address is looked at.
    const QList<QUrl> urls = e->mimeData()->hasUrls() ? e->mimeData()->urls() : QList<QUrl>();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        e->acceptProposedAction();
}

void TfrmInstallModules::dropEvent(QDropEvent* e)
{
    QStringList paths;
    if (e->mimeData()->hasUrls())
        for (const QUrl& url : e->mimeData()->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            // Folders are left out without a message and are not searched for modules.
            if (!QFileInfo(path).isDir())
                paths << path;
        }
    // Accepted even when no path is left. The queued call holds its own copy of the paths, as it
    // runs after this method has returned, and Qt drops it if the dialog is destroyed first.
    e->acceptProposedAction();
    // The drop is released first: the questions AddFiles may ask must not hold the
    // source of the drag.
    if (!paths.isEmpty())
        QMetaObject::invokeMethod(this, [this, paths] { AddFiles(paths); }, Qt::QueuedConnection);
}
