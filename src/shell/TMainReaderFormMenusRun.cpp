// What the main window's menus, toolbars and status bar do while the program runs: the
// submenus built when they open (Window > Close, Bible info), the toolbar items, the
// web pages, the status texts and the copy of the current verse from the status bar.
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QUrlQuery>
#include "StartupWindow.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfrmStartup.h"
#include "zvAutoUpdate.h"
#include "zvDockAreas.h"
#include "zvDockGuide.h"
#include "zvHtmlClipboard.h"
#include "zvMessages.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"

namespace {
// Where each family's panes stand in Window > Close and the key that closes the active
// one there (shown only; the key itself is the window's). A family not listed follows
// the others without a key.
struct TCloseMenuPlace {
    // Held as a function and called only when the table is searched, so the table does not depend
    // on the order in which static objects of different files are constructed.
    const TPaneFamily& (*Family)();
    const char* KeyText;
};
// The order of the rows is the order of the families in the menu, because CloseMenuRank returns
// the row's index.
const TCloseMenuPlace CloseMenuPlaces[] = {
    {BiblePaneFamily, "Shift+Ctrl+F11"},
    {StudyPaneFamily, "Shift+Ctrl+F12"},
    {BibleSearchPaneFamily, "Shift+Ctrl+F10"},
    {BookSearchPaneFamily, "Shift+Ctrl+F9"},
};

// Gives the family's place in the menu and, through keyText, its key. The study family, for
// example, gets 1 and "Shift+Ctrl+F12"; an unlisted family gets 4, one past the last row, and an
// empty text. Families are matched by Key, not by address.
int CloseMenuRank(const TPaneFamily& family, QString& keyText)
{
    int rank = 0;
    for (const TCloseMenuPlace& place : CloseMenuPlaces) {
        if (place.Family().Key == family.Key) {
            keyText = QString::fromLatin1(place.KeyText);
            return rank;
        }
        ++rank;
    }
    keyText.clear();
    return rank;
}

// Calls back on a left click (press and release inside the widget), with the modifiers.
class TClickFilter : public QObject {
public:
    // The target becomes the filter's parent, so the filter lives exactly as long as the widget
    // and the caller keeps no pointer to it.
    TClickFilter(QWidget* target, std::function<void(Qt::KeyboardModifiers)> onClick)
        : QObject(target), m_onClick(std::move(onClick))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(watched);
            // The widget that took the press also receives the release, wherever the cursor is by
            // then. The rectangle test therefore drops a press that was dragged off the widget.
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
                m_onClick(me->modifiers());
        }
        // The event is only watched: returning false lets the widget handle it as usual.
        return false;
    }

private:
    std::function<void(Qt::KeyboardModifiers)> m_onClick;
};

// Accepts only http and https addresses that name a host, so a file path, another scheme or a bare
// "https:" is refused. It is asked when addresses are set, when a page address is built and again
// when one is opened.
bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}
}

// The owner deletes the item. The data pointer is only carried along for the click handler and is
// not owned, so what it points to must outlive the item.
QAction* TMainReaderForm::NewMenuItem(QObject* owner, const QString& caption, const QString& name, void* data,
                                      std::function<void(QAction* item)> onClick, bool enabled, bool checked)
{
    auto* item = new QAction(caption, owner);
    item->setObjectName(name);
    item->setData(QVariant::fromValue(data));
    item->setEnabled(enabled);
    // An item that starts unchecked is not checkable either, so a click on it sets no mark.
    item->setCheckable(checked);
    item->setChecked(checked);
    // The item is also the connection's context, so the captured pointer cannot be used after the
    // item is deleted.
    if (onClick)
        QObject::connect(item, &QAction::triggered, item, [item, onClick] { onClick(item); });
    return item;
}

void TMainReaderForm::UpdateSearchCheck()
{
    bool shown = false;
    for (TfmBibleSearch* pane : m_panes.PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()))
        shown = shown || pane->isVisible();
    actSearch->setChecked(shown);
}

void TMainReaderForm::UpdateToolbarItems()
{
    // isVisibleTo(this) tells whether the toolbar would show if the window did, so the checks are
    // right even while the window itself is hidden.
    cmdViewTlbVerseRef->setChecked(tlbxVerseRef && tlbxVerseRef->isVisibleTo(this));
    cmdViewTlbOptions->setChecked(tlbxApp->isVisibleTo(this));
    // The bookmarks toolbar is another feature's; its item shows only when it exists.
    QWidget* bookmarks = findChild<QWidget*>(QStringLiteral("tlbxBkm"));
    cmdViewTlbBkms->setVisible(bookmarks != nullptr);
    cmdViewTlbBkms->setChecked(bookmarks && bookmarks->isVisibleTo(this));
}

// Rebuilds the submenu from the panes that exist now. The items belong to the menu, so clear()
// deletes them together with their connections and a refill leaves nothing behind.
void TMainReaderForm::FillWindowCloseMenu()
{
    cmdWindowClose->clear();
    // Families in their place in the menu, each family's panes in creation order.
    QList<const TPaneFamily*> families = m_panes.Families();
    // The sort must be stable: unlisted families all share the rank 4 and would otherwise lose the
    // order in which the pane manager gives them.
    std::stable_sort(families.begin(), families.end(), [](const TPaneFamily* a, const TPaneFamily* b) {
        QString unused;
        return CloseMenuRank(*a, unused) < CloseMenuRank(*b, unused);
    });
    bool anyPane = false;
    for (const TPaneFamily* family : families) {
        QString keyText;
        CloseMenuRank(*family, keyText);
        for (QWidget* pane : m_panes.Panes(*family)) {
            TTbxDockablePanelEx* panel = PanelOf(pane);
            if (!panel)
                continue;
            QString caption = panel->Caption();
            // QMenu draws the text after a tab in the shortcut column. No shortcut is registered
            // by it.
            if (!keyText.isEmpty())
                caption += u'\t' + keyText;
            // Guarded pointers, because the pane or its panel may be gone by the time the item is
            // clicked or hovered.
            QPointer<QWidget> target(pane);
            QPointer<TTbxDockablePanelEx> guideOver(panel);
            QAction* item = NewMenuItem(
                cmdWindowClose, caption, QString(), pane,
                [this, target](QAction*) {
                    TfrmDockGuide::HideGuide();
                    if (target)
                        ClosePane(target);
                },
                true, false);
            connect(item, &QAction::hovered, item, [guideOver] {
                if (guideOver && guideOver->isVisible())
                    TfrmDockGuide::EnsureCreated()->ShowAt(
                        QRect(guideOver->mapToGlobal(QPoint(0, 0)), guideOver->size()));
            });
            cmdWindowClose->addAction(item);
            anyPane = true;
        }
        // Added for a family without panes too: QMenu folds neighbouring, leading and trailing
        // separators by default, so no empty gap shows.
        cmdWindowClose->addSeparator();
    }
    // A submenu with no pane to close would open empty: it is offered greyed instead.
    cmdWindowClose->setEnabled(anyPane);
    // The property marks the menu as hooked. Without it each refill would add one more aboutToHide
    // connection, as the menu itself is kept.
    if (!cmdWindowClose->property("zvGuideHook").toBool()) {
        cmdWindowClose->setProperty("zvGuideHook", true);
        connect(cmdWindowClose, &QMenu::aboutToHide, this, [] { TfrmDockGuide::HideGuide(); });
    }
}

void TMainReaderForm::SetBibleInfoViewer(std::function<void(TVolume* bible)> viewer)
{
    m_bibleInfoViewer = std::move(viewer);
    FillBibleInfoMenu();
}

void TMainReaderForm::FillBibleInfoMenu()
{
    // Made once: the Bibles do not change while the program runs.
    if (mnuBibleInfo->actions().isEmpty() && m_volumes) {
        int position = 0;
        for (TVolume* bible : m_volumes->GetVisibleSortedByTitle()) {
            QAction* item = NewMenuItem(
                mnuBibleInfo, bible->ShortTitle + QStringLiteral("..."),
                QStringLiteral("mnuBibleInfo") + QString::number(position), bible,
                [this](QAction* clicked) {
                    // The viewer is looked up at the click, not when the item is made, so
                    // SetBibleInfoViewer can replace it without rebuilding the menu.
                    if (m_bibleInfoViewer)
                        m_bibleInfoViewer(MenuItemData<TVolume>(clicked));
                },
                true, false);
            item->setStatusTip(QString::number(position));
            mnuBibleInfo->addAction(item);
            ++position;
        }
    }
    // Worked out on each call, also when the items already exist: setting an empty viewer hides
    // the submenu and a later one brings it back.
    mnuBibleInfo->menuAction()->setVisible(m_bibleInfoViewer && !mnuBibleInfo->actions().isEmpty());
}

// An address that IsWebAddress refuses is stored as an empty text, and an empty text hides the
// commands that depend on it.
void TMainReaderForm::SetWebAddresses(const QString& site, const QString& forum)
{
    m_webSite = IsWebAddress(QUrl(site, QUrl::StrictMode)) ? site : QString();
    m_forum = IsWebAddress(QUrl(forum, QUrl::StrictMode)) ? forum : QString();
    for (QAction* command : {actInternetHelp, actInternetBibles, cmdHomePage})
        command->setVisible(!m_webSite.isEmpty());
    cmdForum->setVisible(!m_forum.isEmpty());
    SetUpdateWebSite(m_webSite);
    actWebUpdate->setVisible(!UpdateCheckAddress().isEmpty());
    cmdCheckForUpdatesOnModules->setVisible(!m_webSite.isEmpty());
}

// Puts path below the site's path and replaces the site's own query and fragment. A site path of
// "/app//" with the path "/help" gives "/app/help". The path must begin with a slash, since the
// base has lost its trailing ones. An unusable site gives an empty URL, which OpenWebPage ignores.
QUrl TMainReaderForm::WebPageUrl(const QString& site, const QString& path, const QString& language,
                                 const QString& version)
{
    QUrl url(site, QUrl::StrictMode);
    if (!IsWebAddress(url))
        return {};
    // The page's path goes below the site's own path, whatever the site ends with.
    QString base = url.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), language);
    query.addQueryItem(QStringLiteral("ver"), version);
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

void TMainReaderForm::OpenWebPage(const QUrl& url)
{
    if (IsWebAddress(url))
        QDesktopServices::openUrl(url);
}

void TMainReaderForm::WireStatusCells()
{
    // The label exists only from here on, and StatusTextMessage and the verse box write to it
    // without a test, so this must run before them.
    stBarMain = new QLabel(m_docks->stBar);
    stBarMain->setObjectName(QStringLiteral("stBarMain"));
    stBarMain->setTextFormat(Qt::PlainText);  // statuses quote module texts
    QFont bold = stBarMain->font();
    bold.setBold(true);
    stBarMain->setFont(bold);
    m_docks->stBar->addWidget(stBarMain, 1);
    stBarCurVerse->setToolTip(QStringLiteral("Click to copy. Hold CTRL to exclude Bible abbreviation."));
    new TClickFilter(stBarCurVerse, [this](Qt::KeyboardModifiers modifiers) {
        CopyCurrentVerseCell(modifiers.testFlag(Qt::ControlModifier));
    });
}

// Cuts at the first dash, the one BibleViewChanged puts between verse and Bible title: "John
// 3:16-ABC" becomes "John 3:16". A caption without a dash, as in the parallel view, is returned
// whole.
QString TMainReaderForm::VerseCellCopyText(const QString& caption, bool ctrl)
{
    if (!ctrl)
        return caption;
    const qsizetype dash = caption.indexOf(u'-');
    return dash < 0 ? caption : caption.left(dash);
}

void TMainReaderForm::CopyCurrentVerseCell(bool ctrl)
{
    const QString text = VerseCellCopyText(stBarCurVerse->text(), ctrl);
    // With nothing to copy, the clipboard keeps what it has.
    if (text.isEmpty())
        return;
    Utils2::CopyLinesToClipboard({text}, true);
}

// A WParam of 1 shows the text, 2 is ignored and other values end the message. LParam points to
// UTF-8 text that is read here, so it must stay valid until the event is handled.
void TMainReaderForm::StatusTextMessage(QEvent* e)
{
    const auto* message = static_cast<TZvMessageEvent*>(e);
    if (message->WParam == 2)
        return;
    // While the start-up window shows, the status belongs to it.
    if (IStartupWindow* startup = StartupWindow(); startup && startup->IsShowing()) {
        HandleStatusMessage(e, nullptr);
        return;
    }
    if (message->WParam == 1) {
        // Only the first message of a series saves the usual text. With "Ready" on show, "Loading"
        // and then "Sorting" may follow, and the end still brings back "Ready", not "Loading".
        if (!m_statusShowing)
            m_usualStatus = stBarMain->text();
        m_statusShowing = true;
        const auto* utf8 = reinterpret_cast<const char*>(message->LParam);
        stBarMain->setText(utf8 ? QString::fromUtf8(utf8) : QString());
    } else if (m_statusShowing) {
        // Reached only while a message shows, so a second end in a row cannot overwrite a status
        // set since.
        m_statusShowing = false;
        stBarMain->setText(m_usualStatus);
    }
}
