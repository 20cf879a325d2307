// The toolbars of the main window and of the panes show pictures from the icon theme,
// each with its command's text as the tooltip, while the menus keep every caption.
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include "ShellFixture.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvPaneFamilies.h"
#include "zvThemeIcons.h"

namespace {

// What the button of the action shows: true when it draws its caption.
bool ShowsCaption(QToolBar* bar, QAction* action)
{
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (!button)
        return false;
    Qt::ToolButtonStyle style = button->toolButtonStyle();
    // "Follow style" only says that the widget style decides, so the real value is fetched from
    // it. Compared as it stands, it would differ from icon-only and count as a caption.
    if (style == Qt::ToolButtonFollowStyle)
        style = Qt::ToolButtonStyle(button->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, button));
    // A button without an icon falls back to its text even when set to icon-only.
    return button->icon().isNull() || style != Qt::ToolButtonIconOnly;
}

class ToolbarIcons : public PortableProgram {};

TEST_F(ToolbarIcons, EveryCommandOnTheBarsHasAPictureAndItsTextAsTooltip)
{
    TMainReaderForm* main = StartShown();
    // Opens a study pane, so that its toolbar is there to be checked along with the other two.
    main->actNewBookView->trigger();
    QCoreApplication::processEvents();
    TfmBibleView* bible = main->GetActiveBiblePane();
    ASSERT_NE(bible, nullptr);
    const QList<TfmBookView*> studies = main->Panes().PanesOf<TfmBookView>(StudyPaneFamily());
    ASSERT_FALSE(studies.isEmpty());
    const struct {
        const char* name;
        QToolBar* bar;
    } bars[] = {
        {"main window", main->tlbxApp},
        {"Bible pane", bible->tlbxBible},
        {"study pane", studies.first()->tlbxMain},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        int pictures = 0;
        for (QAction* action : b.bar->actions()) {
            // Separators, hidden commands and embedded widgets such as boxes have no picture of
            // their own to check.
            if (action->isSeparator() || !action->isVisible() || qobject_cast<QWidgetAction*>(action))
                continue;
            SCOPED_TRACE(action->objectName().toStdString());
            // Two separate faults are told apart here: a command with no icon name assigned, and a
            // name that yields no icon.
            EXPECT_FALSE(ThemeIcons::IconNameFor(action->objectName()).isEmpty()) << "a command without a picture";
            EXPECT_FALSE(action->icon().isNull());
            EXPECT_FALSE(ShowsCaption(b.bar, action));
            EXPECT_FALSE(action->toolTip().trimmed().isEmpty());
            pictures += !action->icon().isNull();
        }
        // Guards against an empty pass: if the loop skipped everything, no check above would fail.
        // At least four pictures are required on each bar.
        EXPECT_GT(pictures, 3);
    }
    // The Bible pane's own history buttons carry their commands' pictures too.
    for (const char* name : {"cmdBibleHistoryBack", "cmdBibleHistoryNext"}) {
        // Found by object name among the bar's children, because buttons put on a toolbar as
        // widgets are passed over by the loop above.
        auto* button = bible->tlbxBible->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    }
}

TEST_F(ToolbarIcons, TheMenusKeepEveryCaption)
{
    TMainReaderForm* main = StartShown();
    int withPicture = 0;
    for (QAction* top : main->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        // Sent by hand so that whatever a menu updates just before opening is done without showing
        // it; aboutToHide below completes the pair.
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible() || qobject_cast<QWidgetAction*>(item))
                continue;
            EXPECT_FALSE(item->text().isEmpty()) << top->text().toStdString() << " / " << item->objectName().toStdString();
            withPicture += !item->icon().isNull();
        }
        Q_EMIT menu->aboutToHide();
    }
    EXPECT_GT(withPicture, 0) << "commands shared with the bars show their pictures in the menus as well";
}

TEST(ThemeIconNames, EveryNamedPictureIsInTheInstalledTheme)
{
    // The icon theme and its search paths are global to the application, so both are saved here
    // and put back at the end for the tests that follow.
    const QString saved = QIcon::themeName();
    const QStringList savedPaths = QIcon::themeSearchPaths();
    ThemeIcons::SetUpTheme();
    // Selected after the set-up, so the names are looked up with the fallback theme as the current
    // one, whatever theme the desktop uses.
    QIcon::setThemeName(ThemeIcons::FallbackTheme);
    for (const QString& command : ThemeIcons::CommandsWithPictures()) {
        const QString name = ThemeIcons::IconNameFor(command);
        // EXPECT and not ASSERT: one run lists all the missing pictures, and the lines that
        // restore the theme are still reached.
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << command.toStdString() << ": " << name.toStdString();
    }
    QIcon::setThemeName(saved);
    QIcon::setThemeSearchPaths(savedPaths);
}

}  // namespace
