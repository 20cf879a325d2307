/*
 * Runs a modal dialog that lists the cross-reference files in use and lets the user add one or
 * stop using one. Execute refills the list model on each showing, so the rows come from
 * XrefFileRows and not from the last showing. Adding and stopping go to the user data manager
 * first and to the model second, which keeps the list in step with it. A single instance is held
 * in g_instance until FreeInstance.
 */
#include "TfrmManageXrefsFiles.h"
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "TUserDataManager.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvPathCompare.h"
#include "zvSafeFormat.h"
#include "zvToolsFileAsk.h"

namespace {
TfrmManageXrefsFiles* g_instance = nullptr;
}

TfrmManageXrefsFiles* TfrmManageXrefsFiles::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmManageXrefsFiles; });
}

void TfrmManageXrefsFiles::FreeInstance()
{
    // Clearing the pointer makes a second call harmless, because deleting null does nothing.
    delete g_instance;
    g_instance = nullptr;
}

TfrmManageXrefsFiles::TfrmManageXrefsFiles()
{
    setObjectName(QStringLiteral("frmManageXrefsFiles"));
    setWindowTitle(QStringLiteral("Manage cross-references files"));
    lstPaths = new QListView(this);
    lstPaths->setObjectName(QStringLiteral("lstPaths"));
    m_paths = new TXrefRowsModel(lstPaths);
    lstPaths->setModel(m_paths);
    lstPaths->setItemDelegate(new TXrefRowsDelegate(lstPaths));
    lstPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdAdd = FormUtils::MakeButton(this, "cmdAdd", QStringLiteral("Add new file..."));
    cmdStop = FormUtils::MakeButton(this, "cmdStop", QStringLiteral("Stop using file..."));
    cmdClose = FormUtils::MakeButton(this, "cmdClose", QStringLiteral("Close"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdStop);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstPaths, 1);
    layout->addLayout(buttons);
    resize(560, 300);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStopClick(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The selection model is created by setModel above, so this connection has to come after it.
    // Another setModel later would bring a new selection model, and the Stop button would no
    // longer follow the list.
    connect(lstPaths->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cmdStop->setEnabled(current.isValid()); });
    connect(lstPaths, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const TXrefRow* row = m_paths->Row(index.row()))
            AppMessageBox(row->Text, MB_OK | MB_ICONINFORMATION, this);
    });
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmManageXrefsFiles::FillList()
{
    m_paths->SetRows(XrefFileRows());
    lstPaths->setCurrentIndex({});
    // Set by hand because currentChanged is not emitted when there was no current row to begin
    // with.
    cmdStop->setEnabled(false);
}

void TfrmManageXrefsFiles::Execute()
{
    FillList();
    exec();
}

void TfrmManageXrefsFiles::cmdAddClick()
{
    TFileAsk ask;
    ask.Caption = windowTitle();
    ask.Folder = GetUserDataFolder();
    ask.Filter = Translate("rc_xrefs_files") + QStringLiteral(" (*.xrefs.zvm)|*.xrefs.zvm|All files (*.*)|*.*");
    ask.DefaultExt = QStringLiteral("xrefs.zvm");
    const QString path = ToolsFiles::AskFile(this, ask);
    if (!path.isEmpty())
        AddFile(path);
}

void TfrmManageXrefsFiles::AddFile(const QString& path)
{
    // A path that is already listed is dropped without a message, so it gets no second row.
    if (m_paths->FindPath(path) >= 0 || !UserDataManager())
        return;
    if (!TUserDataManager::IsXrefsFile(path)) {
        AppMessageBox(TranslateFormat("rc_xref_invalid_file", {path}), MB_OK | MB_ICONWARNING, this);
        return;
    }
    try {
        UserDataManager()->OpenXrefsFile(path, true);
        // Reached only when OpenXrefsFile did not throw, so a file that failed to open gets no
        // row.
        m_paths->Append({TXrefRow::Path, path, nullptr, nullptr});
    } catch (const std::exception& e) {
        AppMessageBox(Translate("rc_xrefs_op_failed") + QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, this);
    }
}

void TfrmManageXrefsFiles::cmdStopClick()
{
    // With nothing selected the index is invalid and its row is -1; the null test below covers
    // that case.
    const int row = lstPaths->currentIndex().row();
    const TXrefRow* item = m_paths->Row(row);
    if (!item || !UserDataManager())
        return;
    // Copied because the path is still needed after the message boxes, while the row belongs to
    // the model.
    const QString path = item->Text;
    const QString folder = GetUserDataFolder();
    // The default folder's files are found again at every start: they cannot be left out.
    if (PathCompare::IsDirectlyIn(path, folder)) {
        AppMessageBox(TranslateFormat("rc_xref_cannot_stop_using", {folder}), MB_OK | MB_ICONWARNING, this);
        return;
    }
    const QString question = Translate("rc_xref_stop_using_confirm") + u'\r' + path + QStringLiteral(" ?\r\r")
                             + Translate("rc_xref_stop_using_note");
    // The second button, Cancel, is the default, so pressing Enter at once keeps the file.
    if (AppMessageBox(question, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDOK)
        return;
    UserDataManager()->RemoveXrefsFile(path);
    m_paths->Remove(row);
    // Removing the row may have moved the current row to a neighbour or left none, so the button
    // is set from what is current now.
    cmdStop->setEnabled(lstPaths->currentIndex().isValid());
}
