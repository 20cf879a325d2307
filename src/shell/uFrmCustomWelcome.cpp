// The content welcome page: preparing the hosted study pane and keeping "hide".
#include "uFrmCustomWelcome.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "TfmBookView.h"
#include "zvLanguage.h"
#include "zvWelcomeSettings.h"

// Builds only the frame: an empty dock area above a row with the box and the closing label. The
// study pane comes later, through Prepare, which also sets the title and the state of the box.
TfrmCustomWelcome::TfrmCustomWelcome(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCustomWelcome"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    mdck = new TMultiDock(QStringLiteral("mdck"), Qt::Vertical, this);
    layout->addWidget(mdck, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    chkShowOnStartup = new QCheckBox(QStringLiteral("Show this welcome screen on startup"), this);
    chkShowOnStartup->setObjectName(QStringLiteral("chkShowOnStartup"));
    lblClose = new QLabel(QStringLiteral("Close and continue"), this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->setStyleSheet(QStringLiteral("color: #2246A4; text-decoration: underline;"));
    // A QLabel has no clicked signal, so its mouse events go through eventFilter below.
    lblClose->installEventFilter(this);
    bottom->addWidget(chkShowOnStartup);
    bottom->addStretch(1);
    bottom->addWidget(lblClose);
    layout->addLayout(bottom);
    if (LangManager())
        LangManager()->AddForm(this);
}

TfrmCustomWelcome::~TfrmCustomWelcome()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

QRect TfrmCustomWelcome::InnerBounds(const QRect& bounds, int xMargin, int yMargin)
{
    int x = xMargin;
    int y = yMargin;
    // With a margin of 100, a width of 240 is under 300, so x becomes 60 and 120 remain; a width
    // of 1200 keeps 100 and leaves 1000.
    if (bounds.width() < 3 * x)
        x = bounds.width() / 4;
    if (bounds.height() < 3 * y)
        y = bounds.height() / 4;
    return QRect(bounds.left() + x, bounds.top() + y, bounds.width() - 2 * x, bounds.height() - 2 * y);
}

// The pane and the module must not be null, while the panel may be. Without a settings source the
// defaults given here apply.
void TfrmCustomWelcome::Prepare(TfmBookView* pane, TDockablePanel* panel, const TModulePtr& module, int32_t topicId)
{
    TTntMemIniFile* source = WelcomeSettingsSource();
    const bool showToc = source && source->ReadBool(WelcomeSection, QStringLiteral("bkv.show.toc"), false);
    // Loaded before the visibility calls below, so that those have the last word over whatever the
    // pane's settings bring.
    if (source)
        pane->LoadSettings(*source, WelcomeSection);
    // A page, not a working pane: no captions, no module tabs, no commands that lead
    // out of it.
    if (pane->dckPnlBookContents) {
        pane->dckPnlBookContents->setVisible(showToc);
        pane->dckPnlBookContents->SetShowCaptionWhenDocked(false);
        pane->dckPnlBookContents->SetCaptionBarVisible(false);
    }
    if (panel) {
        panel->SetShowCaptionWhenDocked(false);
        panel->SetCaptionBarVisible(false);
    }
    pane->tlbxModules->setVisible(false);
    for (QAction* command : {pane->cmdEditModule ? pane->cmdEditModule->menuAction() : nullptr, pane->cmdNewWindow,
                             pane->cmdLink ? pane->cmdLink->menuAction() : nullptr, pane->cmdNavSearchMatch})
        if (command)
            command->setVisible(false);
    pane->TryShowTopic(module, topicId, false, true);

    QString title;
    try {
        title = module->GetTopicSubject(topicId);
    } catch (const std::exception&) {
        // The module's title stands in for a subject that cannot be read.
    }
    // The topic's subject is only the default here: a title in the settings wins. If the result is
    // blank, even from a blank setting, the module's title is used.
    if (source)
        title = source->ReadString(WelcomeSection, QStringLiteral("title"), title);
    if (title.trimmed().isEmpty())
        title = module->Title;
    setWindowTitle(title);

    const int xMargin = source ? source->ReadInteger(WelcomeSection, QStringLiteral("xmargin"), 100) : 100;
    const int yMargin = source ? source->ReadInteger(WelcomeSection, QStringLiteral("ymargin"), 50) : 50;
    // Reads the current geometry and shrinks it, so a second call without restoring the main
    // window's bounds would take the margins twice.
    setGeometry(InnerBounds(geometry(), xMargin, yMargin));
    pane->tlbxMain->setVisible(source && source->ReadBool(WelcomeSection, QStringLiteral("show.modules.toolbar"), false));
    // A stored "hide" overrides "show.on.startup.checked". Without a source the box is unchecked.
    chkShowOnStartup->setChecked(source
                                 && source->ReadBool(WelcomeSection, QStringLiteral("show.on.startup.checked"), true)
                                 && !source->ReadBool(WelcomeSection, QStringLiteral("hide"), false));
}

void TfrmCustomWelcome::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // A spontaneous hide comes from the window system, such as minimizing, and is not the end of
    // the showing, so nothing is stored.
    if (e->spontaneous())
        return;
    // Stores the inverse of the box, which Prepare reads back at the next showing.
    if (TTntMemIniFile* source = WelcomeSettingsSource())
        source->WriteBool(WelcomeSection, QStringLiteral("hide"), !chkShowOnStartup->isChecked());
}

bool TfrmCustomWelcome::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblClose && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // Accepting hides the dialog, so this way out also reaches hideEvent and stores the
        // choice.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
