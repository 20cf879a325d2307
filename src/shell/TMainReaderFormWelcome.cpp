// The main window's welcome screens: the layout chooser after the first show of a new
// installation and from the Help menu, and the content welcome page at every start (unless
// the user turned it off) and from its own menu item.
#include <QMenu>
#include "DockMultiDock.h"
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TUserDataManager.h"
#include "TfmBookView.h"
#include "uFrmCustomWelcome.h"
#include "uFrmWelcome.h"
#include "zvDockGuide.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"
#include "zvWelcomeSettings.h"

namespace {
const QString General = QStringLiteral("general");

bool HasPredefinedLayouts()
{
    return UserDataManager() && UserDataManager()->DefaultLayouts();
}

// The topic a welcome page shows: the one asked for, else (0) the first one with content.
int32_t WelcomeTopic(TModule& module, int32_t topicId)
{
    if (topicId != 0)
        return topicId;
    topicId = module.GetFirstTopicId();
    while (topicId != 0 && !module.TopicHasContent(topicId))
        topicId = module.GetNextTopicId(topicId, true);
    return topicId;
}
}  // namespace

void TMainReaderForm::CreateWelcomeCommands()
{
    OnFirstRunWelcome = [this] { FirstRunWelcome(); };
    connect(cmdWelcomeScreen, &QAction::triggered, this, [this] { ShowWelcomeScreen(); });
    // The chooser offers the predefined layouts: without them it has nothing to offer.
    cmdWelcomeScreen->setVisible(HasPredefinedLayouts());
    // The source of the welcome settings belongs to this run.
    connect(this, &QObject::destroyed, [] { FreeWelcomeSettingsSource(); });
}

void TMainReaderForm::FirstRunWelcome()
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!HasPredefinedLayouts() || !ini)
        return;
    const bool firstRun = ConfigUpgraded || ini->ReadBool(General, QStringLiteral("first.run"), false);
    if (!firstRun || ini->ReadBool(General, QStringLiteral("welcome.screen.displayed"), false))
        return;
    {
        TfrmWelcome welcome(this);
        welcome.SetFirstRunMode(true);
        welcome.exec();
    }
    ini->WriteBool(General, QStringLiteral("welcome.screen.displayed"), true);
}

void TMainReaderForm::ShowWelcomeScreen()
{
    if (!HasPredefinedLayouts())
        return;
    TfrmWelcome welcome(this);
    welcome.exec();
}

void TMainReaderForm::ShowCustomWelcome(bool forced)
{
    TTntMemIniFile* source = WelcomeSettingsSource();
    const QString menu = source ? source->ReadString(WelcomeSection, QStringLiteral("menu"), QString()) : QString();
    mnuCustomWelcome->setText(menu);
    mnuCustomWelcome->setVisible(!menu.isEmpty());
    sepCustomWelcome->setVisible(!menu.isEmpty());
    if (!ModuleManager())
        return;

    TModulePtr module;
    int32_t topicId = 0;
    if (source && source->SectionExists(WelcomeSection)) {
        if (source->ReadBool(WelcomeSection, QStringLiteral("hide"), false) && !forced)
            return;
        const QString id = source->ReadString(WelcomeSection, QStringLiteral("module.id"), QString());
        if (!id.isEmpty())
            module = ModuleManager()->FindById(id, mkAny);
        topicId = source->ReadInteger(WelcomeSection, QStringLiteral("topic.id"), 0);
    }
    if (!module)
        module = ModuleManager()->FindById(QStringLiteral("welcome"), mkAny);
    // A module or topic that is not there shows nothing, and says nothing.
    if (!module)
        return;
    try {
        topicId = WelcomeTopic(*module, topicId);
        if (topicId == 0 || !module->TopicExists(topicId))
            return;
    } catch (const std::exception&) {
        return;
    }

    if (!m_customWelcome)
        m_customWelcome = new TfrmCustomWelcome(this);
    TfrmCustomWelcome* window = m_customWelcome;
    const bool shade = !source || source->ReadBool(WelcomeSection, QStringLiteral("shade.main.window"), true);
    TfmBookView* pane = nullptr;
    // The shade goes and the pane closes however the page ends.
    struct TCleanUp {
        TMainReaderForm* main;
        bool shade;
        TfmBookView*& pane;
        ~TCleanUp()
        {
            if (shade)
                TfrmDockGuide::HideGuide();
            if (pane)
                main->CloseWelcomePane(pane);
            main->WelcomePane = nullptr;
        }
    } cleanUp{this, shade, pane};

    pane = qobject_cast<TfmBookView*>(NewPane(StudyPaneFamily(), QString(), false));
    if (!pane)
        return;
    WelcomePane = pane;
    TTbxDockablePanelEx* panel = PanelOf(pane);
    if (panel)
        panel->DockInto(window->mdck, 0, 0);
    window->setGeometry(geometry());
    window->Prepare(pane, panel, module, topicId);
    if (shade) {
        TfrmDockGuide* guide = TfrmDockGuide::EnsureCreated();
        guide->ResetAppearance();
        guide->SetColor(clGray);
        guide->ShowAt(frameGeometry());
    }
    window->exec();
}

void TMainReaderForm::CloseWelcomePane(TfmBookView* pane)
{
    // The page's pane is no pane of the user's: closing it leaves neither its settings
    // nor a template for the next new pane behind, as a layout's closing does not.
    const bool applying = ApplyingLayout;
    ApplyingLayout = true;
    ClosePane(pane);
    ApplyingLayout = applying;
}
