// The Skin menu of the main window: built at its first opening, it previews a skin
// while the pointer rests on its item, applies and stores the clicked one, undoes a
// preview when the menu closes without a click, and switches the window's own title
// bar ("Use skinned window border").
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include "TMainReaderForm.h"
#include "zvDockGuide.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"
#include "zvSkins.h"
#include "zvStartup.h"
#include "zvWindowFrame.h"

namespace {
const QString General = QStringLiteral("general");

int TagOf(const QAction* item)
{
    return item && item->data().isValid() ? item->data().toInt() : -1;
}

void WriteGeneral(const char* key, const QString& value)
{
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteString(General, QString::fromLatin1(key), value);
}

void WriteGeneralBool(const char* key, bool value)
{
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteBool(General, QString::fromLatin1(key), value);
}

QString SkinFileOf(const QStringList& skinFiles, const QString& name)
{
    for (const QString& entry : skinFiles)
        if (entry.section(u'=', 0, 0) == name)
            return entry.section(u'=', 1);
    return {};
}
}

void TMainReaderForm::CreateSkinCommands()
{
    actMaximizeView = new QAction(this);
    actMaximizeView->setObjectName(QStringLiteral("actMaximizeView"));
    actMaximizeView->setText(QStringLiteral("Maximize current view"));
    actMaximizeView->setStatusTip(QStringLiteral("Click to maximize the current view (the last view you clicked on)."));
    actMaximizeView->setToolTip(actMaximizeView->text());
    actMaximizeView->setCheckable(true);
    actMaximizeView->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    // The check shows the state; the command decides from the state, not from the
    // check that a click has already flipped.
    connect(actMaximizeView, &QAction::triggered, this, [this] { actMaximizeViewExecute(actMaximizeView); });
    addAction(actMaximizeView);
    tlbxApp->addAction(actMaximizeView);

    cmdSkin->setStatusTip(QStringLiteral("Click to change the skin (appearance) of the program"));
    connect(cmdSkin, &QMenu::aboutToShow, this, [this] { cmdSkinPopup(); });
    connect(cmdSkin, &QMenu::aboutToHide, this, [this] { cmdSkinClosePopup(); });
    connect(cmdSkin, &QMenu::hovered, this, [this](QAction* item) { SkinItemHover(item); });
    connect(cmdSkin, &QMenu::triggered, this, [this](QAction* item) { SkinItemClick(item); });
    SkinPreviewTimer = new QTimer(this);
    SkinPreviewTimer->setObjectName(QStringLiteral("SkinPreviewTimer"));
    SkinPreviewTimer->setSingleShot(true);
    SkinPreviewTimer->setInterval(SkinPreviewDelay);
    connect(SkinPreviewTimer, &QTimer::timeout, this, [this] { PreviewSkin(); });

    spTB = new TSpTbxTitleBarEx(this);
    spTB->setObjectName(QStringLiteral("spTB"));
    OwnFrame = new TOwnWindowFrame(this, spTB);
    // Before the window shows, a palette and a style reach no widget that was polished
    // already: the saved skin costs next to nothing here.
    ApplySavedSkin();
}

void TMainReaderForm::ApplySavedSkin()
{
    TSkinManager& skins = TSkinManager::Instance();
    const QString name = ReadConfigString(QStringLiteral("skin"), General, Skins::InitialSkin);
    if (skins.IndexOf(name) < 0 && name.compare(Skins::DefaultSkin, Qt::CaseInsensitive) != 0) {
        const QString path = ReadConfigString(QStringLiteral("skin.path"), General, QString());
        if (!path.isEmpty()) {
            const QString file = QDir(GetProgramFolder()).absoluteFilePath(path);
            QString why;
            const int index = skins.AddSkinFromFile(file, &why);
            if (const TSkin* skin = skins.Skin(index))
                SkinFiles.append(skin->Name + u'=' + skin->File);
            else
                DebugLog(QStringLiteral("Skin file refused, the platform's look is used: ") + file
                         + QStringLiteral(": ") + why);
        }
    }
    // A skin that is gone leaves the platform's look.
    if (!skins.ChooseSkin(name))
        skins.ChooseSkin(Skins::DefaultSkin);
    UpdateOwnTitleBar();
    DebugLog(QStringLiteral("Activated custom window border"));
}

void TMainReaderForm::UpdateOwnTitleBar()
{
    // The skin reaches the title bar too unless the user turned that off.
    const bool active = ReadConfigBool("skin.caption", "general", true)
                        && TSkinManager::Instance().CurrentSkin() != Skins::DefaultSkin;
    OwnFrame->SetActive(active);
}

QAction* TMainReaderForm::AddSkinItem(int tag, const QString& caption, const QString& name)
{
    QAction* item = cmdSkin->addAction(caption);
    item->setObjectName(name);
    item->setData(tag);
    item->setCheckable(true);
    return item;
}

void TMainReaderForm::cmdSkinPopup()
{
    TSkinManager& skins = TSkinManager::Instance();
    SkinChosen = false;
    SkinAtMenuOpen = skins.CurrentSkin();
    if (!cmdSkin->actions().isEmpty() && m_skinBorderItem) {
        m_skinBorderItem->setChecked(OwnFrame->Active());
        return;
    }
    // Emptied by a language switch: built again in the new language.
    cmdSkin->clear();
    for (QActionGroup* old : cmdSkin->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete old;

    m_skinBorderItem = AddSkinItem(-1, Translate("rc_skin_border"), QStringLiteral("cmd_skin_border_x1"));
    m_skinBorderItem->setChecked(OwnFrame->Active());
    cmdSkin->addSeparator();
    auto* hint = new QWidgetAction(cmdSkin);
    auto* label = new QLabel(Translate("rc_skin_hint"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(23);
    SetSkyBlueGlow(label);
    hint->setDefaultWidget(label);
    hint->setText(label->text());
    hint->setData(-1);
    cmdSkin->addAction(hint);
    QAction* beforeNone = cmdSkin->addSeparator();

    auto* group = new QActionGroup(cmdSkin);
    const QString current = skins.CurrentSkin();
    QAction* none = AddSkinItem(NoSkinTag, Translate("rc_skin_none"), QStringLiteral("cmd_skin_default_x2"));
    QFont bold = none->font();
    bold.setBold(true);
    none->setFont(bold);
    none->setChecked(current == Skins::DefaultSkin);
    group->addAction(none);

    // Skin files among the known files join the list; one that fails is left out.
    QStringList found;
    TFileManager::GetFilesByExt(QStringLiteral(".skn"), found);
    for (const QString& file : std::as_const(found))
        if (const TSkin* skin = skins.Skin(skins.AddSkinFromFile(file)))
            if (SkinFileOf(SkinFiles, skin->Name).isEmpty())
                SkinFiles.append(skin->Name + u'=' + skin->File);

    const int builtIn = int(Skins::BuiltInSkins().size());
    const QStringList names = skins.SkinList();
    for (int i = 0; i < names.size(); ++i) {
        const bool fromFile = i >= builtIn;
        const QString name = (fromFile ? QStringLiteral("cmd_skin_xtra_%1_%1") : QStringLiteral("cmd_skin_%1_%1")).arg(i);
        const bool theme = names.at(i) == Skins::InitialSkin;
        QAction* item = AddSkinItem(i, theme ? Translate("rc_skin_zv3default") : names.at(i), name);
        item->setChecked(names.at(i) == current);
        group->addAction(item);
        if (theme) {
            // The program's own theme stands first, right under the hint.
            item->setFont(bold);
            cmdSkin->removeAction(item);
            cmdSkin->insertAction(beforeNone, item);
        }
    }
}

void TMainReaderForm::SkinItemHover(QAction* item)
{
    SkinPreviewTimer->stop();
    const int tag = TagOf(item);
    SkinPreviewTimer->setProperty("tag", tag);
    if (tag >= 0 && item != m_skinBorderItem)
        SkinPreviewTimer->start();
}

void TMainReaderForm::PreviewSkin()
{
    if (!cmdSkin->isVisible())
        return;
    ChooseSkinByTag(SkinPreviewTimer->property("tag").toInt());
    cmdSkin->update();
    menuBar()->update();
}

void TMainReaderForm::ChooseSkinByTag(int tag)
{
    TSkinManager& skins = TSkinManager::Instance();
    if (tag == NoSkinTag)
        skins.ChooseSkin(Skins::DefaultSkin);
    else
        skins.ChooseSkin(tag);
}

void TMainReaderForm::SkinItemClick(QAction* item)
{
    if (item && item == m_skinBorderItem) {
        WriteGeneralBool("skin.caption", item->isChecked());
        UpdateOwnTitleBar();
        return;
    }
    const int tag = TagOf(item);
    if (tag < 0)
        return;
    SkinPreviewTimer->stop();
    SkinChosen = true;
    TSkinManager& skins = TSkinManager::Instance();
    ChooseSkinByTag(tag);
    const QString name = skins.CurrentSkin();
    WriteGeneral("skin", name);
    const QString file = SkinFileOf(SkinFiles, name);
    WriteGeneral("skin.path", file.isEmpty() ? QString() : QDir(GetProgramFolder()).relativeFilePath(file));
    item->setChecked(true);
    WriteGeneralBool("skin.user", false);
    UpdateOwnTitleBar();
}

void TMainReaderForm::cmdSkinClosePopup()
{
    SkinPreviewTimer->stop();
    // The menu closes before the clicked item reports: the undo waits until then.
    QTimer::singleShot(0, this, [this] {
        if (!SkinChosen)
            TSkinManager::Instance().ChooseSkin(SkinAtMenuOpen);
    });
}
