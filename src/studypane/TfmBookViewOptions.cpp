// The Options button at the head of the module tab bar: the saved module sets (listed
// anew each time the menu opens), "Organize...", and the pane's options — matching, the
// tab bar's look, the topic box and tree, the reader's background colour and picture.
// Also the reader's grab mode, the reset of the zoom by a right click, and the pane's
// dock panel that keeps floating.
#include <iterator>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include "DockPanel.h"
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TTabsLayout.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TfmBookViewSetSwitch.h"
#include "TfrmCustomizeBookTabs.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvSettings.h"
#include "zvWindowPos.h"

namespace {

// The raw name of a module set, kept on its menu item as a property. The caption cannot serve for
// this, because its ampersands are doubled for display; cmbLayoutsItemClick builds the settings
// section from this property instead.
const char* const LayoutNameProperty = "zvLayoutName";

// The colours of the background palette, row by row.
const TColor kPalette[] = {
    RGBToColor(0, 0, 0),       RGBToColor(153, 51, 0),    RGBToColor(51, 51, 0),     RGBToColor(0, 51, 0),
    RGBToColor(0, 51, 102),    RGBToColor(0, 0, 128),     RGBToColor(51, 51, 153),   RGBToColor(51, 51, 51),
    RGBToColor(128, 0, 0),     RGBToColor(255, 102, 0),   RGBToColor(128, 128, 0),   RGBToColor(0, 128, 0),
    RGBToColor(0, 128, 128),   RGBToColor(0, 0, 255),     RGBToColor(102, 102, 153), RGBToColor(128, 128, 128),
    RGBToColor(255, 0, 0),     RGBToColor(255, 153, 0),   RGBToColor(153, 204, 0),   RGBToColor(51, 153, 102),
    RGBToColor(51, 204, 204),  RGBToColor(51, 102, 255),  RGBToColor(128, 0, 128),   RGBToColor(153, 153, 153),
    RGBToColor(255, 0, 255),   RGBToColor(255, 204, 0),   RGBToColor(255, 255, 0),   RGBToColor(0, 255, 0),
    RGBToColor(0, 255, 255),   RGBToColor(0, 204, 255),   RGBToColor(153, 51, 102),  RGBToColor(192, 192, 192),
    RGBToColor(255, 153, 204), RGBToColor(255, 204, 153), RGBToColor(255, 255, 153), RGBToColor(204, 255, 204),
    RGBToColor(204, 255, 255), RGBToColor(153, 204, 255), RGBToColor(204, 153, 255), RGBToColor(255, 255, 255),
};
// The forty colours over eight columns make five rows, so two source lines of the table form one
// row on screen. Entry 10, for example, lands in row 10 / 8 = 1, column 10 % 8 = 2, both counted
// from zero.
constexpr int kPaletteColumns = 8;

// Turns the pane's placement number into the reader's own style. Zero and unknown numbers give
// None, so a number that means nothing here draws no picture.
RvBackgroundStyle ReaderStyle(int style)
{
    switch (style) {
    case 1:
        return RvBackgroundStyle::Stretched;
    case 2:
    case 3:  // tiled and scrolled: the reader's tiles always scroll with the text
        return RvBackgroundStyle::Tiled;
    case 4:
        return RvBackgroundStyle::Centered;
    default:
        return RvBackgroundStyle::None;
    }
}

// Built from the formats Qt can read at run time, since ApplyBackground loads the file with the
// same QImageReader. With only png and jpg present the result would be "Pictures (*.png *.jpg)".
QString ImageFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(u' '));
}

// The folder the picture dialog opened last in this run.
QString& LastBackgroundFolder()
{
    // One string shared by all panes, empty until a picture has been picked. It is handed out by
    // reference so that cmdBackgroundSelectClick can assign to it.
    static QString folder;
    return folder;
}

} // namespace

// Builds the menu and wires it up. The toolbars, the reader, the topic frame, Tabs, and the
// actions used but not made here (cmdFuzzyMatching, cmdShowBCVButtons, cmdShowTreePopup,
// cmdAutoExpand, cmdGrabMode and the zoom pair) must exist before the call.
void TfmBookView::CreateOptionsMenu()
{
    mnuOptions = new QMenu(this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    // The command is the menu's own action, so the toolbar button made from it further down opens
    // this menu without any click handler.
    cmdOptions = mnuOptions->menuAction();
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    cmdOptions->setText(QStringLiteral("Options"));
    // The menu's head: a label, the saved sets after it (filled on opening), a separator.
    lblLayouts = AddAction("lblLayouts", QStringLiteral("Module sets"));
    // Disabled because it is only a heading; the bold font is reused for the picture placement
    // heading.
    lblLayouts->setEnabled(false);
    QFont bold = lblLayouts->font();
    bold.setBold(true);
    lblLayouts->setFont(bold);
    mnuOptions->addAction(lblLayouts);
    // Together with lblLayouts this separator bounds the stretch that cmdOptionsPopup empties and
    // refills. Any other action put between the two would be removed at the next opening.
    sepLayouts = mnuOptions->addSeparator();
    sepLayouts->setObjectName(QStringLiteral("sepLayouts"));
    cmdOrganize = AddAction("cmdOrganize", QStringLiteral("Organize..."), &TfmBookView::cmdOrganizeClick);
    mnuOptions->addAction(cmdOrganize);
    mnuOptions->addSeparator();
    // aboutToShow comes before the menu is laid out, so the sets inserted by the handler already
    // appear in this opening.
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] { cmdOptionsPopup(); });

    mnuPaneOptions = new QMenu(this);
    mnuPaneOptions->setObjectName(QStringLiteral("mnuPaneOptions"));
    mnuPaneOptions->menuAction()->setText(QStringLiteral("Options"));
    mnuOptions->addMenu(mnuPaneOptions);

    // The starting state is set here, before the toggled connections below exist. It therefore
    // does not reach Tabs; only later changes are passed on.
    auto check = [this](const char* name, const QString& caption, bool checked) {
        QAction* a = AddAction(name, caption);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    cmdHighlightButtons = check("cmdHighlightButtons", QStringLiteral("Highlight buttons' background for matching modules"), true);
    cmdTabsInMultipleRows = check("cmdTabsInMultipleRows", QStringLiteral("Tabs in multiple rows"), false);
    cmdMoveChevronItems = check("cmdMoveChevronItems", QStringLiteral("Move used items (when in single row)"), true);
    connect(cmdHighlightButtons, &QAction::toggled, this, [this](bool on) { Tabs->SetHighlightButtons(on); });
    connect(cmdTabsInMultipleRows, &QAction::toggled, this, [this](bool on) { Tabs->SetMultipleRows(on); });
    connect(cmdMoveChevronItems, &QAction::toggled, this, [this](bool on) { Tabs->SetMoveUsedItems(on); });
    mnuPaneOptions->addActions({cmdFuzzyMatching, cmdHighlightButtons});
    mnuPaneOptions->addSeparator();
    mnuPaneOptions->addActions({cmdTabsInMultipleRows, cmdMoveChevronItems});
    mnuPaneOptions->addSeparator();
    mnuPaneOptions->addActions({cmdShowBCVButtons, cmdShowTreePopup, cmdAutoExpand});
    mnuPaneOptions->addSeparator();

    // The reader's background colour: a palette, the colour dialog, or none.
    mnuReaderBackColor = new QMenu(this);
    mnuReaderBackColor->setObjectName(QStringLiteral("mnuReaderBackColor"));
    mnuReaderBackColor->menuAction()->setText(QStringLiteral("Reader's background color"));
    clrPalReaderBackColor = new QWidget(mnuReaderBackColor);
    clrPalReaderBackColor->setObjectName(QStringLiteral("clrPalReaderBackColor"));
    auto* grid = new QGridLayout(clrPalReaderBackColor);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    // The squares have a fixed size, so it is scaled by the screen's resolution to keep them
    // usable on dense displays.
    const int cell = GlobalUtils::ScaleByDpi(14);
    for (int i = 0; i < int(std::size(kPalette)); ++i) {
        const TColor color = kPalette[i];
        auto* b = new QToolButton(clrPalReaderBackColor);
        b->setFixedSize(cell, cell);
        b->setAutoRaise(true);
        b->setToolTip(ToQColor(color).name());
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }").arg(ToQColor(color).name()));
        // A click on a widget embedded in a menu does not close the menu as choosing an ordinary
        // action would, so both open levels are closed by hand. The colour is captured by value
        // because the loop variable is gone by the time of the click.
        connect(b, &QToolButton::clicked, this, [this, color] {
            mnuReaderBackColor->close();
            mnuOptions->close();
            SetReaderColor(color);
        });
        grid->addWidget(b, i / kPaletteColumns, i % kPaletteColumns);
    }
    // A menu holds actions, not widgets; the widget action carries the palette grid into it and
    // takes ownership of the grid.
    auto* palette = new QWidgetAction(mnuReaderBackColor);
    palette->setDefaultWidget(clrPalReaderBackColor);
    mnuReaderBackColor->addAction(palette);
    mnuReaderBackColor->addSeparator();
    cmdReaderBackcolorOther = AddAction("cmdReaderBackcolorOther", QStringLiteral("Other..."),
                                        &TfmBookView::cmdReaderBackcolorOtherClick);
    cmdReaderBackcolorNone = AddAction("cmdReaderBackcolorNone", QStringLiteral("None"));
    // clNone goes the same way as a real colour, so the topic tree and the picture are refreshed
    // with it too.
    connect(cmdReaderBackcolorNone, &QAction::triggered, this, [this] { SetReaderColor(clNone); });
    mnuReaderBackColor->addActions({cmdReaderBackcolorOther, cmdReaderBackcolorNone});
    mnuPaneOptions->addMenu(mnuReaderBackColor);

    // The reader's background picture and its placement.
    cmdBackgroundImage = new QMenu(this);
    cmdBackgroundImage->setObjectName(QStringLiteral("cmdBackgroundImage"));
    cmdBackgroundImage->menuAction()->setText(QStringLiteral("Reader's background image"));
    cmdBackgroundSelect = AddAction("cmdBackgroundSelect", QStringLiteral("Select..."), &TfmBookView::cmdBackgroundSelectClick);
    lblBackgroundStyle = AddAction("lblBackgroundStyle", QStringLiteral("Background image placement"));
    lblBackgroundStyle->setEnabled(false);
    lblBackgroundStyle->setFont(bold);
    cmdBackgroundCentered = check("cmdBackgroundCentered", QStringLiteral("Centered"), false);
    cmdBackgroundStretched = check("cmdBackgroundStretched", QStringLiteral("Stretched"), false);
    cmdBackgroundTiled = check("cmdBackgroundTiled", QStringLiteral("Tiled"), false);
    cmdBackgroundNone = check("cmdBackgroundNone", QStringLiteral("No image (remove)"), true);
    // The group is exclusive by default: ticking one placement unticks the others, which
    // cmdBackgroundImagePopup relies on.
    auto* placements = new QActionGroup(this);
    const std::pair<QAction*, int> styles[] = {
        {cmdBackgroundCentered, 4}, {cmdBackgroundStretched, 1}, {cmdBackgroundTiled, 2}, {cmdBackgroundNone, 0}};
    // The handlers hang on triggered, which fires for a user's choice but not for setChecked. With
    // toggled, merely opening the submenu could apply a placement, and the one for "No image"
    // would clear the stored file name.
    for (const auto& [a, style] : styles) {
        placements->addAction(a);
        connect(a, &QAction::triggered, this, [this, style = style] { SetBackgroundStyle(style); });
    }
    cmdBackgroundImage->addAction(cmdBackgroundSelect);
    cmdBackgroundImage->addSeparator();
    cmdBackgroundImage->addActions({lblBackgroundStyle, cmdBackgroundCentered, cmdBackgroundStretched,
                                    cmdBackgroundTiled, cmdBackgroundNone});
    connect(cmdBackgroundImage, &QMenu::aboutToShow, this, [this] { cmdBackgroundImagePopup(); });
    mnuPaneOptions->addMenu(cmdBackgroundImage);

    // The button stands first in the tab bar, before the module picker.
    const QList<QAction*> items = tlbxModules->actions();
    // On an empty toolbar there is no first action; insertAction with a null position then
    // appends.
    tlbxModules->insertAction(items.isEmpty() ? nullptr : items.first(), cmdOptions);
    if (auto* button = qobject_cast<QToolButton*>(tlbxModules->widgetForAction(cmdOptions))) {
        button->setObjectName(QStringLiteral("btnOptions"));
        // Opens the menu at once on a press; the default mode would need the button to be held
        // down.
        button->setPopupMode(QToolButton::InstantPopup);
    }

    // Listening to triggered means that only the user's use of the command switches the mode, not
    // a setChecked from code.
    connect(cmdGrabMode, &QAction::triggered, this, [this] { cmdGrabModeClick(); });
    // An action does not report right clicks, so the pane watches the zoom buttons themselves
    // through an event filter.
    for (QAction* a : {cmdZoomIn, cmdZoomOut})
        if (QWidget* button = tlbxMain->widgetForAction(a))
            button->installEventFilter(this);
    // Trees come up expanded or collapsed as "Expand tree" says, however they were loaded.
    connect(fmTopics->Model(), &QAbstractItemModel::modelReset, this, [this] { ApplyTreeExpansion(); });
    // Brings the topic tree in line with the colour the reader has already; later changes go
    // through SetReaderColor.
    ApplyTreeColor();
    // "Module properties..." closes the options submenu (TBookModuleTabsCommands.cpp).
    InitModuleCommands();
}

// Rebuilds the part of the menu that lists the saved sets: the old items go first, then the
// visible sets are inserted anew. Every early return after the removal leaves the list empty
// rather than stale.
void TfmBookView::cmdOptionsPopup()
{
    QList<QAction*> items = mnuOptions->actions();
    const qsizetype from = items.indexOf(lblLayouts), to = items.indexOf(sepLayouts);
    // The loop walks a copy of the action list, so removing items does not shift the indexes. With
    // the label at 0 and the separator at 3, items 1 and 2 go. Should the label not be found, from
    // is -1, i starts at 0 and the i >= 1 test ends the loop before anything is removed.
    for (qsizetype i = from + 1; i >= 1 && i < to; ++i) {
        mnuOptions->removeAction(items[i]);
        // Deletion waits for the event loop, so an item is not destroyed while a signal of its own
        // may still be under way.
        items[i]->deleteLater();
    }
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    TLayoutNames names;
    try {
        names = TTabsLayout::GetLayoutNames(*ini, QString::fromLatin1(TTabsLayout::BtlPrefix), true);
    } catch (const std::exception&) {
        return;  // an unreadable list shows no sets
    }
    // An empty name means that no named set is in use; the check below then ticks none of the
    // items.
    const QString current = GetTabLayoutName();
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].Visible)
            continue;
        QString caption = names[i].Name;
        // A single ampersand in a menu caption marks the shortcut letter, so it is doubled to be
        // shown: "Law & Prophets" becomes "Law && Prophets". The replacement changes only the
        // local copy, and names[i].Name stays raw for the property and the comparison.
        auto* item = new QAction(caption.replace(u'&', QStringLiteral("&&")), mnuOptions);
        item->setProperty(LayoutNameProperty, names[i].Name);
        // The position in the full list, hidden sets included, so the numbers may have gaps: with
        // the second of three sets hidden, the items carry 0 and 2.
        item->setData(int(i));
        item->setCheckable(true);
        item->setChecked(!current.isEmpty() && names[i].Name == current);
        connect(item, &QAction::triggered, this, [this, item] { cmbLayoutsItemClick(item); });
        // Inserting each item before the same separator keeps the sets in the order of the list.
        mnuOptions->insertAction(sepLayouts, item);
    }
}

// Loads the chosen set from the settings and hands it to the pane. The set is read into a fresh
// object first, so a failed load returns before anything of the current set has been touched.
void TfmBookView::cmbLayoutsItemClick(QAction* item)
{
    TTntMemIniFile* ini = GetConfig();
    if (!item || !ini)
        return;
    const QString prefix = QString::fromLatin1(TTabsLayout::BtlPrefix);
    auto layout = std::make_unique<TTabsLayout>();
    try {
        layout->LoadLayout(*ini, prefix + item->property(LayoutNameProperty).toString(), prefix);
    } catch (const std::exception&) {
        return;
    }
    // Ownership of the set passes on here; layout is null afterwards and must not be used.
    SwitchModuleSet(*this, std::move(layout));
    // Module and TopicId are read after the switch, so listeners hear what the pane holds then.
    // Without a module the topic is reported as 0.
    FireTopicShown(Module.get(), Module ? TopicId : 0);
}

// Lets the user edit the sets in the dialog and takes over the one that comes back. A cancelled
// dialog, or one that returns no set, leaves the pane as it was.
void TfmBookView::cmdOrganizeClick()
{
    std::unique_ptr<TTabsLayout> result;
    QString name;
    if (!TfrmCustomizeBookTabs::OrganizeModuleSets(this, Layout.get(), result, name) || !result)
        return;
    result->Name = name;
    // Listeners learn the name before the switch takes place. A set without a name is switched to
    // as well, but not announced.
    if (!name.isEmpty() && OnTabLayoutChanged)
        OnTabLayoutChanged(this, name);
    SwitchModuleSet(*this, std::move(result));
}

// ---- the reader's background ---------------------------------------------------------------

void TfmBookView::ApplyTreeColor()
{
    // A system colour or none follows the skin; a colour of the user's own stays.
    const TColor color = TColor(reader->Color());
    fmTopics->vt->SetBaseColor(color == clNone || IsSystemColor(color) ? QColor() : ToQColor(color));
}

// Common end of the palette, the colour dialog and "None". The reader must get the colour first,
// because ApplyTreeColor reads it back from there instead of taking it as an argument.
void TfmBookView::SetReaderColor(TColor color)
{
    reader->SetColor(RvColor(color));
    ApplyTreeColor();
    // The picture is drawn over the colour: shown again on the new one.
    ApplyBackground();
}

void TfmBookView::cmdReaderBackcolorOtherClick()
{
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    FormUtils::LoadDialogCustomColors();
    const TColor now = TColor(reader->Color());
    // clNone is no real colour and cannot be preselected; the dialog then keeps its own starting
    // colour.
    if (now != clNone)
        dialog.setCurrentColor(ToQColor(now));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A cancelled dialog has returned above, so the reader changes only on acceptance.
    SetReaderColor(FromQColor(dialog.currentColor()));
    FormUtils::SaveDialogCustomColors();
}

// Reads the picture from disk and passes it to the reader together with the placement. The call is
// made even when there is nothing to show: the empty image then takes the place of an earlier
// picture.
void TfmBookView::ApplyBackground()
{
    QImage picture;
    if (m_backgroundStyle != 0 && !BackgroundImage.isEmpty()) {
        const QFileInfo info(BackgroundImage);
        // A missing file or one that is no picture leaves the plain colour.
        if (info.isFile())
            picture = QImageReader(BackgroundImage).read();
    }
    reader->SetBackgroundPicture(picture, ReaderStyle(m_backgroundStyle));
}

// Takes a file name from the user or from stored state. An empty name takes the picture away but
// keeps the placement number, which the next picture will use.
void TfmBookView::SetBackgroundImage(const QString& fileName)
{
    BackgroundImage = fileName.trimmed();
    if (!BackgroundImage.isEmpty() && m_backgroundStyle == 0)
        m_backgroundStyle = 2;  // a picture chosen without a placement is tiled
    ApplyBackground();
}

// Stores a placement and redraws. Zero and unknown numbers also forget the file name, so choosing
// a placement afterwards does not bring the picture back; it has to be selected again. A placement
// chosen before there is a picture is kept: 4 followed by a file gives a centred picture, not the
// tiled default.
void TfmBookView::SetBackgroundStyle(int style)
{
    m_backgroundStyle = style == 1 || style == 2 || style == 4 ? style : 0;
    if (m_backgroundStyle == 0)
        BackgroundImage.clear();
    ApplyBackground();
}

// Ticks the placement in force each time the submenu opens, since it can change without a menu
// click, for example when SetBackgroundImage turns 0 into 2.
void TfmBookView::cmdBackgroundImagePopup()
{
    (m_backgroundStyle == 4   ? cmdBackgroundCentered
     : m_backgroundStyle == 1 ? cmdBackgroundStretched
     : m_backgroundStyle == 2 ? cmdBackgroundTiled
                              : cmdBackgroundNone)
        ->setChecked(true);
    // Done once, at the first opening; the flag keeps later openings from setting the font again.
    if (!m_bgLabelSized) {
        // The label reads as a heading: a little taller than its text in the bar's size.
        m_bgLabelSized = true;
        QFont f = lblBackgroundStyle->font();
        f.setPointSize(Tabs->Bar()->font().pointSize());
        lblBackgroundStyle->setFont(f);
    }
}

// The dialog starts in the folder of the current picture, else in the one used last in this run,
// else in the program's folder for backgrounds.
void TfmBookView::cmdBackgroundSelectClick()
{
    QString folder = LastBackgroundFolder();
    if (!BackgroundImage.isEmpty())
        folder = QFileInfo(BackgroundImage).absolutePath();
    else if (folder.isEmpty())
        folder = GetBackgroundsFolder();
    const QString file = QFileDialog::getOpenFileName(this, QString(), folder, ImageFilter());
    if (file.isEmpty())
        return;
    // Remembered only after a file was picked; cancelling keeps the earlier folder.
    LastBackgroundFolder() = QFileInfo(file).absolutePath();
    SetBackgroundImage(file);
}

// ---- grab mode, zoom reset, tree expansion, floating ------------------------------------------

void TfmBookView::cmdGrabModeClick()
{
    // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
    // state.
    reader->SetGrabMode(cmdGrabMode->isChecked());
}

// A right click on either zoom button returns to the default resolution, whichever direction the
// button stands for. Other buttons and other items are ignored.
void TfmBookView::tlbxMainMouseUp(QAction* item, Qt::MouseButton button)
{
    if (button != Qt::RightButton || (item != cmdZoomIn && item != cmdZoomOut))
        return;
    // At the default already, nothing is set, which spares the reader a needless zoom change.
    if (ZoomLevel() != BookViewSettings::DefaultPpi)
        SetZoom(BookViewSettings::DefaultPpi);
}

// Runs after each reset of the topic model, because a reset loses the expansion state of the view.
// Without a module there is no tree to treat.
void TfmBookView::ApplyTreeExpansion()
{
    if (!fmTopics->Model()->Module())
        return;
    if (cmdExpandAll->isChecked())
        fmTopics->vt->expandAll();
    else
        fmTopics->vt->collapseAll();
}

// Finds the nearest dock panel among the pane's ancestors, or null when it sits in none. The
// search is made afresh on each call, so it stays right after the pane has been moved to another
// parent.
TDockablePanel* TfmBookView::HostPanel() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = qobject_cast<TDockablePanel*>(w))
            return panel;
    return nullptr;
}

// True only for a pane inside a dock panel that supports no dock side at all; without a panel the
// answer is false.
bool TfmBookView::AlwaysFloating() const
{
    const TDockablePanel* panel = HostPanel();
    return panel && panel->SupportedDocks() == dkNone;
}
