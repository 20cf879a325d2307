#include "zvThemeIcons.h"
#include <QActionEvent>
#include <QHash>
#include <QIcon>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

// The forms library's pictures live in a static library: they are registered on first use.
static void InitFormsResources()
{
    Q_INIT_RESOURCE(zvForms);
}

namespace ThemeIcons {
namespace {

// Commands by object name (the same name means the same command in every pane) and the
// freedesktop names of their pictures.
const QHash<QString, QString>& Names()
{
    static const QHash<QString, QString> names = [] {
        const std::pair<const char*, const char*> table[] = {
            // The main window's bar.
            {"actCopyVerses", "edit-copy"},
            {"actOptions", "configure"},
            {"actViewBibleTree", "view-list-tree"},
            {"actSearch", "edit-find"},
            {"actBookSearch", "system-search"},
            {"cmdNewViewAction", "window-new"},
            {"cmdLayoutAction", "view-split-left-right"},
            {"actShowHideDockCaptions", "view-list-details"},
            {"actMaximizeView", "view-fullscreen"},
            // Going about in a text.
            {"actBibleHistoryBack", "go-previous"},
            {"actBibleHistoryNext", "go-next"},
            {"cmdHistoryPrev", "go-previous"},
            {"cmdHistoryNext", "go-next"},
            {"actBiblePrevBook", "go-up-skip"},
            {"actBibleNextBook", "go-down-skip"},
            {"actBiblePrevChapter", "go-up"},
            {"actBibleNextChapter", "go-down"},
            {"actBiblePrevVerse", "arrow-up"},
            {"actBibleNextVerse", "arrow-down"},
            {"cmdPrevEntry", "go-up"},
            {"cmdNextEntry", "go-down"},
            {"cmdNavSearchMatch", "go-down-search"},
            {"cmdFirst", "go-first"},
            {"cmdPrev", "go-previous"},
            {"cmdNext", "go-next"},
            {"cmdLast", "go-last"},
            // Size and look.
            {"cmdZoomIn", "zoom-in"},
            {"cmdZoomOut", "zoom-out"},
            {"cmdVLZoomIn", "zoom-in"},
            {"cmdVLZoomOut", "zoom-out"},
            {"cmdZoom100", "zoom-original"},
            {"cmdZoomPageWidth", "zoom-fit-width"},
            {"cmdZoomWholePage", "zoom-fit-best"},
            {"cmdAutoResizeImagesAction", "zoom-fit-best"},
            {"cmdGrabMode", "transform-browse"},
            {"actGrabMode", "transform-browse"},
            {"actParHorizontal", "view-split-left-right"},
            {"actParVertical", "view-split-top-bottom"},
            {"cmdParallelSelect", "view-list-details"},
            {"cmdViewOptionsAction", "configure"},
            {"actVerseTarget", "crosshairs"},
            {"actSync", "link"},
            // The study pane's bar.
            {"cmdEditModuleAction", "document-edit"},
            {"cmdToggleEntries", "view-sidetree"},
            {"cmdNewWindow", "window-new"},
            {"cmdLinkAction", "insert-link"},
            {"cmdTreeOptions", "configure"},
            // Lists, searches, printing.
            {"cmdVLContents", "view-list-text"},
            {"cmdVLAdd", "list-add"},
            {"cmdVLNew", "document-new"},
            {"cmdVLSave", "document-save"},
            {"cmdVLRename", "edit-rename"},
            {"cmdCopy", "edit-copy"},
            {"cmdVLClear", "edit-clear-list"},
            {"cmdHistory", "view-history"},
            {"cmdExpandAll", "expand-all"},
            {"cmdShowText", "view-list-text"},
            {"cmdOptions", "configure"},
            {"cmdPrint", "document-print"},
            {"cmdPageSetup", "document-properties"},
            {"cmdClose", "window-close"},
        };
        QHash<QString, QString> h;
        for (const auto& [command, icon] : table)
            h.insert(QString::fromLatin1(command), QString::fromLatin1(icon));
        return h;
    }();
    return names;
}

void GivePicture(QAction* action)
{
    if (!action || !action->icon().isNull())
        return;
    const QString name = IconNameFor(action->objectName());
    if (name.isEmpty())
        return;
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return;
    action->setIcon(icon);
    // The caption stays for menus; on the bar it becomes the tooltip.
    if (action->toolTip().isEmpty())
        action->setToolTip(action->iconText());
}

// Pictures for the commands a bar gets after it was set up.
class TActionWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded)
            GivePicture(static_cast<QActionEvent*>(event)->action());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void SetUpTheme()
{
    // Some platforms (the offscreen one, a bare X server) name no icon folders: the
    // system's data folders hold the installed themes.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(FallbackTheme);
    // A desktop without a theme of its own leaves "hicolor", which has no commands.
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current.compare(QLatin1String("hicolor"), Qt::CaseInsensitive) == 0)
        QIcon::setThemeName(FallbackTheme);
}

void FollowPalette(bool dark)
{
    const QString darkTheme = FallbackTheme + QStringLiteral("-dark");
    const QString current = QIcon::themeName();
    if (current != FallbackTheme && current != darkTheme)
        return;  // the desktop's own theme knows its colours
    const QString wanted = dark ? darkTheme : FallbackTheme;
    if (current != wanted)
        QIcon::setThemeName(wanted);
}

QString IconNameFor(const QString& objectName) { return Names().value(objectName); }

QStringList CommandsWithPictures() { return Names().keys(); }

void Apply(QToolBar* bar)
{
    if (!bar)
        return;
    for (QAction* action : bar->actions())
        GivePicture(action);
    // Buttons the owner placed on the bar itself (with a drop-down beside them).
    for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        GivePicture(button->defaultAction());
        if (button->toolButtonStyle() == Qt::ToolButtonTextOnly && !button->icon().isNull())
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // A bar of captions becomes a bar of pictures; a button without a picture draws
    // its caption whatever the style says. A bar whose look the user chose keeps it.
    if (bar->toolButtonStyle() == Qt::ToolButtonTextOnly)
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (!bar->findChild<TActionWatcher*>(QString(), Qt::FindDirectChildrenOnly))
        bar->installEventFilter(new TActionWatcher(bar));
}

QIcon TestamentIcon(int book)
{
    if (book < 1 || book > 66)
        return {};
    static const bool registered = [] {
        InitFormsResources();
        return true;
    }();
    (void)registered;
    static const QIcon oldTestament(QStringLiteral(":/forms/testament-old.svg"));
    static const QIcon newTestament(QStringLiteral(":/forms/testament-new.svg"));
    return book > 39 ? newTestament : oldTestament;
}

} // namespace ThemeIcons
