/*
 * Converts the personal notes in an old store file into the user's present data. Choosing a file
 * counts its items, and the counts decide which kinds can be ticked and whether migration can
 * start. Migration then runs the ticked kinds one after another on the calling thread: verse lists
 * and highlights go into existing or newly made user files, while each note kind fills a module of
 * its own that is kept only if it received notes. Each kind handles its own exceptions, so a
 * failure in one does not stop the next. Callers find the new modules in CreatedModules after the
 * dialog closes.
 */
#include "TfrmMigrateV2Notes.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "TCommentary.h"
#include "TDictionary.h"
#include "TLangManager.h"
#include "TUserDataManager.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSafeFormat.h"
#include "zvErrors.h"
#include "zvSystem.h"
#include "zvToolsFileAsk.h"

namespace {

TfrmMigrateV2Notes* g_instance = nullptr;

// Shows the wait cursor for the lifetime of a local object. The destructor restores the old cursor
// on early returns and exceptions too, and since Qt stacks override cursors, each one set needs
// exactly one restore.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Delivers the message synchronously: sendEvent returns only after the event was handled, which is
// why the event may live on the stack. Without a main window nothing is sent.
void TellMainWindow(QEvent::Type message)
{
    if (QObject* main = MainForm()) {
        TZvMessageEvent e(message, 0, 0);
        QApplication::sendEvent(main, &e);
    }
}

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// What one of the three note kinds becomes: its file pattern and texts.
struct TNoteTarget {
    // Still holds its %s when it goes to MakeUniqueFileName, which produces the final path.
    const char* pattern;
    // True creates a TBook, false a TCommentary.
    bool book;
    const char* progress;
    const char* about;
    const char* description;
    const char* title;
    const char* error;
};

// Indexed directly by TNoteKind, so the rows must stay in the order of that enum: Footnotes is 0,
// VerseNotes 1 and SubjectNotes 2. A new kind needs a row at the matching position.
const TNoteTarget kTargets[] = {
    {"Foot-notes%s.cmt.zvm", false, "rc_v2notes_fns", "rc_v2notes_fns_about", "rc_v2notes_fns_descr",
     "rc_v2notes_fns_title", "rc_v2notes_fns_err"},
    {"Verse-notes%s.cmt.zvm", false, "rc_v2notes_vns", "rc_v2notes_vns_about", "rc_v2notes_vns_descr",
     "rc_v2notes_vns_title", "rc_v2notes_vns_err"},
    {"Subject-notes%s.gbk.zvm", true, "rc_v2notes_sns", "rc_v2notes_sns_about", "rc_v2notes_sns_descr",
     "rc_v2notes_sns_title", "rc_v2notes_sns_err"},
};

} // namespace

TfrmMigrateV2Notes* TfrmMigrateV2Notes::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmMigrateV2Notes; });
}

void TfrmMigrateV2Notes::FreeInstance()
{
    delete g_instance;
    // Deleting null does nothing, so a repeated call is harmless.
    g_instance = nullptr;
}

TfrmMigrateV2Notes::TfrmMigrateV2Notes()
{
    setObjectName(QStringLiteral("frmMigrateV2Notes"));
    setWindowTitle(QStringLiteral("Import personal notes from previous versions"));
    lblGeneral = FormUtils::MakeLabel(this, "lblGeneral",
        QStringLiteral("Use this dialog to import all your personal notes from previous versions of the program."), true);
    lblStep1 = FormUtils::MakeLabel(this, "lblStep1", QStringLiteral("Select the file with your personal notes"), false, true);
    lblFilename = FormUtils::MakeLabel(this, "lblFilename", {});
    // Keeps a path with characters that look like markup from being rendered as rich text.
    lblFilename->setTextFormat(Qt::PlainText);
    lblQuickHelp = FormUtils::MakeLabel(this, "lblQuickHelp",
        QStringLiteral("Version 2 kept your notes in the file \"user.edb\" in the folder where the program was "
                       "installed. If your file is elsewhere, click Browse to select it."), true);
    cmdBrowse = FormUtils::MakeButton(this, "cmdBrowse", QStringLiteral("Browse..."));
    lblStep2 = FormUtils::MakeLabel(this, "lblStep2",
        QStringLiteral("The file you have selected will be converted as follows (check the ones you want to migrat):"),
        true, true);
    // Builds the three widgets of one kind. The count label starts out showing the raw format with
    // its %d, so that this text can be translated like other captions; the end of the constructor
    // then reads it back into Format.
    auto makeRow = [this](const char* check, const QString& checkText, const char* count, const QString& format,
                          const char* help, const QString& helpText) {
        TKindRow row;
        row.Check = new QCheckBox(checkText, this);
        row.Check->setObjectName(QString::fromLatin1(check));
        row.Count = FormUtils::MakeLabel(this, count, format);
        row.Count->setTextFormat(Qt::PlainText);
        row.Help = FormUtils::MakeLabel(this, help, helpText, true);
        row.Format = format;
        return row;
    };
    m_vls = makeRow("chkVLs", QStringLiteral("Verse lists"), "lblVLs",
                    QStringLiteral("There are %d verse lists in the selected file"), "lblVLsHelp",
                    QStringLiteral("You verse lists will be merged withe the ones you currently have"));
    m_bhls = makeRow("chkBHLs", QStringLiteral("Bible formatting (highlighting)"), "lblBHLs",
                     QStringLiteral("There are %d instances of Bible formatting"), "lblBHLsHelp",
                     QStringLiteral("All Bible formatting will be added on top of the ones you currently have"));
    m_fns = makeRow("chkFNs", QStringLiteral("Footnotes"), "lblFNs",
                    QStringLiteral("There are footnotes for %d verses in the selected file"), "lblFNsHelp",
                    QStringLiteral("Your footnotes will be converted to a new commentary module"));
    m_vns = makeRow("chkVNs", QStringLiteral("\"Personal notes\" on Verses, Chapter, Books"), "lblVNs",
                    QStringLiteral("There are verse notes for %d verses in the selected file"), "lblVNsHelp",
                    QStringLiteral("Your notes on individual verses will be converted to a new commentary module"));
    m_sns = makeRow("chkSNs", QStringLiteral("\"Personal notes\" on Subjects"), "lblSNs",
                    QStringLiteral("There are %d notes on generic subject in the selected file"), "lblSNsHelp",
                    QStringLiteral("Your subject notes will be converted to a general book module. Your categories "
                                   "will be used to create the index of the book"));
    // These public pointers name the same widgets as the rows, not second ones. A change made
    // through either is seen by both.
    chkVLs = m_vls.Check, chkBHLs = m_bhls.Check, chkFNs = m_fns.Check, chkVNs = m_vns.Check, chkSNs = m_sns.Check;
    lblVLs = m_vls.Count, lblBHLs = m_bhls.Count, lblFNs = m_fns.Count, lblVNs = m_vns.Count, lblSNs = m_sns.Count;
    lblVLsHelp = m_vls.Help, lblBHLsHelp = m_bhls.Help, lblFNsHelp = m_fns.Help, lblVNsHelp = m_vns.Help,
    lblSNsHelp = m_sns.Help;
    lblMsg = FormUtils::MakeLabel(this, "lblMsg", {}, false, true);
    cmdMigrate = FormUtils::MakeButton(this, "cmdMigrate", QStringLiteral("Start migration..."));
    cmdMigrate->setDefault(true);
    // Stays off until ShowCounts finds at least one item to convert.
    cmdMigrate->setEnabled(false);
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblGeneral);
    layout->addWidget(lblStep1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblFilename, 1);
    fileRow->addWidget(cmdBrowse);
    layout->addLayout(fileRow);
    layout->addWidget(lblQuickHelp);
    layout->addWidget(lblStep2);
    auto* grid = new QGridLayout;
    int r = 0;
    // Each kind takes two grid rows, with the help text under its count. Verse lists use rows 0
    // and 1, highlights 2 and 3, and so on to subject notes in 8 and 9.
    for (TKindRow* row : {&m_vls, &m_bhls, &m_fns, &m_vns, &m_sns}) {
        grid->addWidget(row->Check, r, 0);
        grid->addWidget(row->Count, r, 1);
        grid->addWidget(row->Help, r + 1, 1);
        r += 2;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblMsg, 1);
    buttons->addWidget(cmdMigrate);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(cmdMigrate, &QPushButton::clicked, this, [this] { cmdMigrateClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (LangManager())
        LangManager()->AddForm(this);
    // The translated captions of the count labels are their formats from now on.
    for (TKindRow* row : {&m_vls, &m_bhls, &m_fns, &m_vns, &m_sns})
        row->Format = row->Count->text();
}

int TfrmMigrateV2Notes::Execute()
{
    PrepareShow();
    return exec();
}

void TfrmMigrateV2Notes::PrepareShow()
{
    // Cleared at each showing as well as at each migration, so that a cancelled dialog does not
    // leave the modules of an earlier run for the caller to find.
    CreatedModules.clear();
    const QString inProgram = GetProgramFolder() + QStringLiteral("user.edb");
    // The isFile test also turns down a folder of that name. An empty CurrentFile means that no
    // store is chosen.
    CurrentFile = QFileInfo(inProgram).isFile() ? inProgram : QString();
    lblFilename->setText(CurrentFile);
    lblMsg->clear();
    ShowCounts();
}

void TfrmMigrateV2Notes::SetCurrentFile(const QString& path)
{
    CurrentFile = path;
    lblFilename->setText(path);
    ShowCounts();
}

// Shows a count and derives the state of the whole row from it. A count of 12 verse lists gives
// "There are 12 verse lists in the selected file" with a ticked, bold check box; a count of 0
// unticks and greys the row. Any choice the user made before is overwritten, so this belongs to a
// change of file only.
void TfrmMigrateV2Notes::SetKind(TKindRow& row, int count)
{
    // Formats from row.Format and not from the label, whose %d is gone after the first count.
    row.Count->setText(FormatText(row.Format, {count}));
    const bool any = count > 0;
    row.Check->setChecked(any);
    row.Check->setEnabled(any);
    QFont f = row.Check->font();
    f.setBold(any);
    row.Check->setFont(f);
    row.Count->setEnabled(any);
    row.Help->setEnabled(any);
}

void TfrmMigrateV2Notes::ShowCounts()
{
    TWaitCursor wait;
    OldStoreImport::TOldStoreCounts counts;
    // A missing or unreadable store counts nothing.
    if (CurrentFile.isEmpty() || !OldStoreImport::CountOldStoreItems(CurrentFile, counts))
        counts = {};
    SetKind(m_vls, counts.VerseLists);
    SetKind(m_bhls, counts.Highlights);
    SetKind(m_fns, counts.Footnotes);
    SetKind(m_vns, counts.VerseNotes);
    SetKind(m_sns, counts.SubjectNotes);
    // SetKind has just enabled exactly the boxes with a count above zero, so their enabled state
    // stands for "something to convert". The ticks are not looked at here, and later unticking
    // does not switch the button off.
    cmdMigrate->setEnabled(chkVLs->isEnabled() || chkBHLs->isEnabled() || chkFNs->isEnabled() || chkVNs->isEnabled()
                           || chkSNs->isEnabled());
}

void TfrmMigrateV2Notes::cmdBrowseClick()
{
    TFileAsk ask;
    ask.Caption = windowTitle();
    // Starts beside the current file if there is one, otherwise in the user data folder.
    ask.Folder = CurrentFile.isEmpty() ? GetUserDataFolder() : QFileInfo(CurrentFile).absolutePath();
    ask.Filter = Translate("rc_v2notes_browsefilter");
    ask.DefaultExt = QStringLiteral("edb");
    const QString path = ToolsFiles::AskFile(this, ask);
    // Only an existing file is taken.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        SetCurrentFile(path);
}

bool TfrmMigrateV2Notes::Wanted(const TKindRow& row) const
{
    return row.Check->isEnabled() && row.Check->isChecked();
}

void TfrmMigrateV2Notes::Progress(const char* key)
{
    lblMsg->setText(Translate(key));
    // setText only schedules a paint, and the import that follows keeps the event loop from
    // running. Without the immediate repaint the text would not show until the work was over.
    lblMsg->repaint();
}

void TfrmMigrateV2Notes::cmdMigrateClick()
{
    // The method is public and can be called without the button, so it checks the same conditions
    // itself.
    if (!cmdMigrate->isEnabled() || CurrentFile.isEmpty())
        return;
    {
        // The enclosing block ends the wait cursor before the dialog is accepted.
        TWaitCursor wait;
        CreatedModules.clear();
        if (Wanted(m_vls))
            MigrateVerseLists();
        if (Wanted(m_bhls))
            MigrateHighlights();
        if (Wanted(m_fns))
            MigrateNotes(Footnotes);
        if (Wanted(m_vns))
            MigrateNotes(VerseNotes);
        if (Wanted(m_sns))
            MigrateNotes(SubjectNotes);
        lblMsg->clear();
    }
    // Accepted even if some kinds failed, since their errors were already shown. The result code
    // therefore says that the migration was run, not that everything was converted.
    accept();
}

void TfrmMigrateV2Notes::MigrateVerseLists()
{
    Progress("rc_v2notes_verselists");
    try {
        // Thrown into the catch below, so that missing user data is reported like any other
        // failure of this step.
        if (!UserDataManager())
            throw EZvError(QStringLiteral("No personal data"));
        // The import goes into the first verse list file; one is created only when the user has
        // none.
        TVerseLists* lists = UserDataManager()->VerseListsCount() > 0 ? UserDataManager()->GetVerseLists(0)
                                                                    : UserDataManager()->CreateVerseListsFile();
        OldStoreImport::ImportOldVerseLists(CurrentFile, lists->Db(), "verselists_master", "verselists");
        // Sent only after the import returned without throwing, so the main window is not told of
        // a change that failed.
        TellMainWindow(ZvMessages::WM_VERSE_LISTS_CHANGED);
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_v2notes_verselists_err") + ErrorText(e), MB_OK | MB_ICONERROR, this);
    }
}

void TfrmMigrateV2Notes::MigrateHighlights()
{
    Progress("rc_v2notes_bhls");
    try {
        if (!UserDataManager())
            throw EZvError(QStringLiteral("No personal data"));
        // As with verse lists, the first file takes the import and a new one is made only if there
        // is none.
        TBibleHL* hl = UserDataManager()->HighlightsCount() > 0 ? UserDataManager()->GetHighlights(0)
                                                              : UserDataManager()->CreateHighlightsFile();
        // Reported, not swallowed: the user must learn that nothing was added.
        OldStoreImport::ImportOldHighlightsChecked(CurrentFile, hl->Db(), true, "highlight", "highlight_master");
        TellMainWindow(ZvMessages::WM_OPTIONS_CHANGED);
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_v2notes_bhls_err") + ErrorText(e), MB_OK | MB_ICONERROR, this);
    }
}

// Creates a module for one kind of note, fills it from the store and keeps it only if notes
// arrived. The module has to exist first because the importers write straight into its database.
void TfrmMigrateV2Notes::MigrateNotes(TNoteKind kind)
{
    const TNoteTarget& target = kTargets[kind];
    Progress(target.progress);
    // Path and module are declared outside the try block so that the catch can release and delete
    // what was already created.
    QString path;
    TModulePtr module;
    try {
        path = GlobalUtils::MakeUniqueFileName(GetUserDataFolder() + QString::fromLatin1(target.pattern), QStringLiteral("(%s)"));
        const TNewModuleInfo info{.Title = Translate(target.title),
                                  .Description = Translate(target.description),
                                  .About = Translate(target.about),
                                  .ContentType = "rtf"};
        // Both branches are turned into TModulePtr because the conditional operator needs one
        // common type.
        module = target.book ? TModulePtr(TBook::CreateNew(path, info)) : TModulePtr(TCommentary::CreateNew(path, info));
        int count = 0;
        bool converted = false;
        if (kind == Footnotes)
            converted = OldStoreImport::ImportOldFootnotes(CurrentFile, module->Db, count);
        else if (kind == VerseNotes)
            converted = OldStoreImport::ImportOldVerseNotes(CurrentFile, module->Db, count, true);
        else
            converted = OldStoreImport::ImportOldSubjectNotes(CurrentFile, module->Db, count);
        // A false result is reported but does not end the method; the count alone decides below
        // whether the module stays.
        if (!converted)
            AppMessageBox(Translate(target.error), MB_OK | MB_ICONERROR, this);
        // Built after the import, so that the index covers the notes just written.
        if (count > 0)
            module->BuildSearchIndex(true, true);
        if (count == 0) {
            // With a count of 0 the empty module is dropped. The pointer is released before the
            // file is removed, because Windows normally refuses to delete a file that is still
            // open.
            module.reset();
            QFile::remove(path);
            return;
        }
        CreatedModules.push_back(module);
    } catch (const std::exception& e) {
        AppMessageBox(Translate(target.error) + u'\r' + ErrorText(e), MB_OK | MB_ICONERROR, this);
        // A module cut short holds part of the notes at best: it goes, file and all.
        module.reset();
        // The path is still empty if making the unique name was what failed, and then there is no
        // file to remove.
        if (!path.isEmpty())
            QFile::remove(path);
    }
}
