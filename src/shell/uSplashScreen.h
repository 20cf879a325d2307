#pragma once
// The About box: the program's title and version, the SQLite version, the about and
// copyright texts, the module files that were disabled at start (no write access to
// their folder), credits, and a page of the folders and files the program uses, each
// with a button that opens its folder. The about and copyright texts are the program's
// own resources; the maker's web address comes from the build (hidden without one).
#include <QDialog>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTabWidget;
class QTreeView;
class RvReader;
class TAboutFilesModel;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    // The one About box of the run, made on first use; owner is the window it centres on.
    static TfrmSplash* EnsureCreated(QWidget* owner = nullptr);
    static TfrmSplash* Instance();
    static void FreeInstance();

    // The keys held while the box opens (Ctrl and Shift show the disabled modules page)
    // come from the run's ISystemInput; the disabled modules and the module files are the
    // file manager's.

    // The sort column of the file list and its direction, kept for the whole run
    // (-1: the order the list was filled in).
    static int SortColumn;
    static bool SortDescending;

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblQuote = nullptr;
    QLabel* lblWebSite = nullptr;
    QLabel* lblMail = nullptr;
    QPushButton* cmdOK = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget* tabAbout = nullptr;
    QWidget* tabCopyright = nullptr;
    QWidget* tabDisabledModules = nullptr;
    QWidget* tabCredits = nullptr;
    QWidget* tabFiles = nullptr;
    RvReader* reader = nullptr;
    QListView* lvDisabledFiles = nullptr;
    QLabel* lblDisabledFix = nullptr;
    QLabel* lblSQLiteVer = nullptr;
    QLabel* lblCompact = nullptr;
    QTreeView* lstFiles = nullptr;
    // The read-only paths of the file locations page and their "..." buttons.
    QLineEdit* txtProgram = nullptr;
    QLineEdit* txtSQLite = nullptr;
    QLineEdit* txtUserData = nullptr;
    QLineEdit* txtCache = nullptr;
    QLineEdit* txtLangs = nullptr;
    QLineEdit* txtCommon = nullptr;

    // The about and copyright texts, read from the program's resources when the box is
    // made (HTML or RTF about text, RTF copyright text).
    QByteArray AboutText;
    QByteArray CopyrightText;
    // Sorts the file list as a click on the column's header does.
    void SortFilesBy(int column);
    // The file list's model (File, Type, Path).
    QAbstractItemModel* FilesModel() const;
    // What a double click on the row opens: the folder of its file.
    QString FolderOfRow(int row) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit TfrmSplash(QWidget* owner);
    QWidget* MakeFilesPage();
    QWidget* MakeCreditsPage();
    QWidget* MakeDisabledPage();
    QLineEdit* AddPathRow(class QGridLayout* grid, int row, const char* labelName, const QString& caption,
                          const char* boxName, const char* buttonName);
    void PageChanged(int index);
    void FillFilesPage();
    void AfterTranslate();
    QString m_fixFormat;
    QStringListModel* m_disabled = nullptr;
    TAboutFilesModel* m_files = nullptr;
};
