#pragma once
// "Install Modules": the user picks module files and archives ("Browse..." or a drop), the
// dialog lists the modules found in them, and installs the checked ones into the common
// data folder, each into the subfolder that suits its kind. A module whose file already
// exists is never overwritten while the program runs: with the user's consent it is staged
// and noted in install.modules.list, which the next start applies before any module
// opens; the dialog then offers to restart at once. Made once and kept for the run.
#include <QDialog>
#include <QHash>
#include <atomic>
#include <cstdint>
#include <functional>
#include "TfrmInstallModulesModel.h"

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class TLinkLabel;

class TfrmInstallModules : public QDialog {
    Q_OBJECT
public:
    static TfrmInstallModules* EnsureCreated();
    static void FreeInstance();

    // Prepares the dialog (empty list, install folder shown) and shows it modally.
    int Execute();
    void PrepareShow();

    // Examines the files in order and lists the modules they are or hold; files in use,
    // archives without modules and unknown files are reported.
    void AddFiles(const QStringList& files);
    // "Browse...": the chosen files go to AddFiles.
    void cmdBrowseClick();
    // "Install selected modules...": when the checked modules together take more than
    // AskAboveBytes unpacked, asks first (No installs nothing and keeps the list); then
    // installs every checked entry, reports, offers the
    // restart when something was deferred or installed, and closes the dialog. The
    // extraction, the check of each file and its copy run on a worker thread while the
    // dialog shows the progress and "Cancel" (Esc and the window's close do the same):
    // a cancelled entry leaves nothing installed and nothing staged, and the entries after
    // it are not started. A file that is not a module of its kind is refused, and every
    // refusal is listed, with its reason, in one report at the end.
    void cmdInstallSelectedClick();
    // While an installation runs: stops it after the step under way.
    void cmdCancelInstallClick();
    bool Installing() const { return m_installing; }
    // One entry. True when it was installed or its installation deferred; a deferred one
    // gives its target and staged source (both empty otherwise).
    bool InstallOneModule(int index, QString& target, QString& source);
    // The target of a module relative to the install folder: its kind's subfolder (see the
    // .cpp) followed by the file name. file is the module file to inspect.
    static QString TargetSubfolderFor(const QString& fileName, const QString& installFolder, const QString& file);

    // The archive access's callbacks: a password remembered for the archive, or asked;
    // the progress bar's maximum and position.
    bool ArchivePasswordCallback(const QString& archivePath, QString& password);
    void ExtractProgressCallback(bool total, qint64 value);

    // The install folder (the common data folder).
    QString InstallFolder() const;
    TInstallFilesModel* Files() const { return m_files; }
    // The open dialog's filter in Qt's form (rebuilt after each translation).
    QString BrowseFilter() const { return m_filter; }

    // The files to install, an existing target's replacement and an archive's password are
    // asked through IToolsQuestions; "Yes to All" answers the replacement like this.
    static constexpr int IdYesToAll = 10;
    // The unpacked total above which the run asks first; lowered by tests.
    static constexpr qint64 kAskAboveBytes = qint64(1024) * 1024 * 1024;
    static inline qint64 AskAboveBytes = kAskAboveBytes;
    // The checked modules' unpacked size: files on disk by their length, archive items by
    // what the archive declares (an item that declares nothing counts nothing).
    qint64 CheckedUnpackedBytes() const;

    QLabel* lblTitle = nullptr;
    QLabel* lblSubtitle = nullptr;
    QLabel* lblBrowse = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblInstallDirLabel = nullptr;
    QLineEdit* txtInstallDir = nullptr;
    QLabel* lblFilesToInstall = nullptr;
    QListView* lstFiles = nullptr;
    QLabel* lblFiles = nullptr;
    TLinkLabel* lblClearList = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* cmdInstallSelected = nullptr;
    QPushButton* cmdCancelInstall = nullptr;  // shown while an installation runs
    QPushButton* cmdClose = nullptr;

    // Esc, the window's close and "Close": while an installation runs they cancel it and the
    // dialog stays.
    void reject() override;

protected:
    void done(int result) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    TfrmInstallModules();
    void BuildFilter();
    void UpdateCounts();
    void ClearList();
    void AddArchive(const QString& path, bool& reportedEmpty, bool& moreEmpty);
    bool ExtractEntry(const TExtractInfo& info, QString& folder, QString& source);
    void ForgetPassword(const QString& archivePath);
    // A message box of the program; inside the busy stretches of adding and installing
    // it shows the normal pointer, as the other questions do.
    int Tell(const QString& text, uint32_t type, QObject* owner);
    // Runs the work on a thread of its own while the dialog's events go on (Cancel stays
    // clickable, the progress paints); an exception of the work is raised again here.
    void RunOffGui(const std::function<void()>& work);
    // Turns the dialog's controls off for a run (all but Cancel), and on again.
    void SetRunning(bool on);
    // Whether the file may be installed: empty, or the reason it is refused.
    static QString Refusal(const QString& file);

    TInstallFilesModel* m_files = nullptr;
    QString m_filter;
    qint64 m_progressScale = 1;
    // Passwords by archive path, kept from the dialog's showing to its closing.
    static QHash<QString, QString> s_passwords;
    // "Yes to all" was answered to the replace question in this install run.
    static bool s_yesToAll;
    bool m_installing = false;
    std::atomic<bool> m_cancelRequested{false};
    // Files of this run that are no modules of their kind: "name: reason".
    QStringList m_refused;
    // The extraction's progress as last handed to the bar (worker side).
    qint64 m_progressTotal = 0;
    qint64 m_progressPosted = 0;
};
