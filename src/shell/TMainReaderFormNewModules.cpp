// Placing modules that come into existence while the program runs (a new user module, the
// modules of an import of older notes, new modules found at start) in the study panes,
// and the commands that create them: "New user module..." and "Import personal notes...".
// A module is always registered; the user is shown where it appears, or offered a new
// study pane when no pane's tab layout can show it.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include "TCommentary.h"
#include "TDictionary.h"
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBookView.h"
#include "TfrmMigrateV2Notes.h"
#include "TfrmNewModule.h"
#include "zvDockGuide.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvOldStoreImport.h"
#include "zvSafeFormat.h"

bool TMainReaderForm::YesToAllNewModules = false;

namespace {

// The question with the three answers, as a message box of the information kind.
int AskWithYesToAll(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, Translate("rc_app_message_title"), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("msgNewModuleContinue"));
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    QPushButton* all = box.addButton(QMessageBox::YesToAll);
    all->setText(QStringLiteral("Yes to &All"));
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == all)
        return TMainReaderForm::IdYesToAll;
    return box.clickedButton() == no ? IDNO : IDYES;
}

QString Paragraphs(const QString& text, const char* key)
{
    return text + QStringLiteral("\r\r") + Translate(key);
}

} // namespace

void TMainReaderForm::CreateXrefAndModuleCommands()
{
    AskContinuePlacing = [this](const QString& text) { return AskWithYesToAll(this, text); };
    connect(actOrganizeXRefs, &QAction::triggered, this, [this] { actOrganizeXRefsExecute(); });
    actOrganizeXRefs->setVisible(true);
    connect(cmdNewCmt, &QAction::triggered, this, [this] { cmdNewCmtClick(); });
    cmdNewCmt->setVisible(bool(ModuleManager()));
    connect(actImportNotes, &QAction::triggered, this, [this] { actImportNotesExecute(); });
    // Without a reader of the older store there is nothing it could import.
    actImportNotes->setVisible(OldStoreImport::ImportAvailable());
    OnResetPlaceAnswers = [] { YesToAllNewModules = false; };
    OnPlaceNewModule = [this](const TModulePtr& module, bool moreFollow) {
        return PlaceNewModule(module, moreFollow);
    };
}

bool TMainReaderForm::PlaceNewModule(const TModulePtr& module, bool askToContinue)
{
    TfmBookView* pane = nullptr;
    return PlaceNewModuleIn(module, pane, askToContinue);
}

bool TMainReaderForm::PlaceNewModuleIn(const TModulePtr& module, TfmBookView*& pane, bool askToContinue)
{
    pane = nullptr;
    if (!module)
        return true;
    if (ModuleManager() && !ModuleManager()->ContainsModule(module.get()))
        ModuleManager()->AddModule(module);
    TfmBookView* active = GetActiveStudyPane();
    if (!active) {
        actNewBookView->trigger();
        active = GetActiveStudyPane();
    }
    if (!active)
        return true;
    if (active->EnsureModuleTab(module))
        pane = active;
    if (!pane) {
        // Every automatic layout that covers the module's kind shows it, not only the first.
        for (TfmBookView* other : GetStudyPanes())
            if (other != active && other->RefreshAutoTabs(module) && !pane)
                pane = other;
    }
    if (!pane) {
        for (TfmBookView* other : GetStudyPanes())
            if (other != active && other->EnsureModuleTab(module)) {
                pane = other;
                break;
            }
    }
    QString text = TranslateFormat("rc_new_mod_details", {module->Abbrev, module->Title, module->FileName});
    if (pane) {
        if (QWidget* panel = PanelOf(pane); panel && panel->isVisible())
            TfrmDockGuide::EnsureCreated()->ShowAt(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
        text = Paragraphs(text, "rc_new_mod_view");
        bool goOn = true;
        if (askToContinue) {
            text = Paragraphs(text, "rc_new_mod_continue");
            if (!YesToAllNewModules) {
                const int answer = AskContinuePlacing(text);
                if (answer == IdYesToAll)
                    YesToAllNewModules = true;
                else if (answer != IDYES)
                    goOn = false;
            }
        } else {
            AppMessageBox(text, MB_OK | MB_ICONINFORMATION, this);
        }
        TfrmDockGuide::HideGuide();
        return goOn;
    }
    text = Paragraphs(text, "rc_new_mod_noview");
    if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return true;
    actNewBookView->trigger();
    TfmBookView* fresh = GetActiveStudyPane();
    if (!fresh || fresh == active)
        return true;
    fresh->SetSingleModuleLayout(module);
    fresh->TryShowTopic(module, 0, false, true);
    fresh->SelectTab(module.get());
    pane = fresh;
    return true;
}

void TMainReaderForm::cmdNewCmtClick()
{
    TfrmNewModule* dialog = TfrmNewModule::EnsureCreated();
    if (dialog->Execute() != QDialog::Accepted)
        return;
    const QString path = dialog->Path();
    const TNewModuleInfo info{.Title = dialog->Title(), .Description = dialog->Description(),
                              .About = dialog->Description(), .ContentType = "rvf"};
    TModulePtr module;
    try {
        switch (dialog->Kind()) {
        case TfrmNewModule::Commentary:
            module = TCommentary::CreateNew(path, info);
            break;
        case TfrmNewModule::Dictionary:
            module = TDictionary::CreateNew(path, info);
            break;
        case TfrmNewModule::GenericBook:
            module = TBook::CreateNew(path, info);
            break;
        case TfrmNewModule::Map:
            module = TMedia::CreateNew(path, info);
            break;
        }
        module->SetAbbrev(dialog->Abbrev());
    } catch (const std::exception& e) {
        // Nothing half-made stays registered: the user is told and can try again.
        AppMessageBox(Translate("rc_xrefs_op_failed") + QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, this);
        return;
    }
    TFileManager::AddFile(path);
    PlaceNewModule(module, false);
}

void TMainReaderForm::actImportNotesExecute()
{
    TfrmMigrateV2Notes* dialog = TfrmMigrateV2Notes::EnsureCreated();
    if (dialog->Execute() != QDialog::Accepted || dialog->CreatedModules.empty())
        return;
    const TModules created = dialog->CreatedModules;
    AppMessageBox(TranslateFormat("rc_v2notes_result", {int(created.size())}), MB_OK | MB_ICONINFORMATION, this);
    YesToAllNewModules = false;
    for (const TModulePtr& module : created) {
        TFileManager::AddFile(module->FileName);
        PlaceNewModule(module, false);
    }
}
