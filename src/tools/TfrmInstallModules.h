#pragma once
// "Install Modules": the user picks module files and archives ("Browse..." or a drop), the
// dialog lists the modules found in them, and installs the checked ones into the common
// data folder, each into the subfolder that suits its kind. A module whose file already
// exists is never overwritten while the program runs: with the user's consent it is staged
// and noted in install.modules.list, which the next start applies before any module
// opens; the dialog then offers to restart at once. Made once and kept for the run.
#include <QDialog>
#include <QHash>
#include <cstdint>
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
    // "Install selected modules...": installs every checked entry, reports, offers the
    // restart when something was deferred or installed, and closes the dialog.
    void cmdInstallSelectedClick();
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
    QPushButton* cmdClose = nullptr;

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

    TInstallFilesModel* m_files = nullptr;
    QString m_filter;
    qint64 m_progressScale = 1;
    // Passwords by archive path, kept from the dialog's showing to its closing.
    static QHash<QString, QString> s_passwords;
    // "Yes to all" was answered to the replace question in this install run.
    static bool s_yesToAll;
};
