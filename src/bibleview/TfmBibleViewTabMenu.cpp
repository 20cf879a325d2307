// The tab bar's context menu: options of one Bible's tab (default Bible, title, info,
// tab icon: a coloured icon, the Bible's flag, any flag, a picture file or none), the
// Compare tab's arrangement commands, and the bar's general options (tab rows, icons,
// icon actions for every tab, the bar's colour). A tab's icon and colour are kept in
// the pane's section, so they come back at the next start.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QPainter>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>
#include <cmath>
#include "IBibleViewOptionsDialog.h"
#include "TMyToolPalette.h"
#include "TVolumeTabBar.h"
#include "TdataModViews.h"
#include "TfmBibleView.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvSysUtils.h"

namespace {

constexpr int TabIconSize = 16;
// Distinct coloured icons. The icon palette offers each one twice, so its cells run from 0 to 15
// and cell modulo 8 picks the picture: cell 11 shows icon 3. BuildIconMenu indexes TabColorIcons()
// up to this count, so it must not exceed the size of that vector.
constexpr int ColoredIconCount = 8;
// Cells 0 to 7 of the bar's colour palette. The swatches and SetBarColorCell index it by the same
// cell number, so its order ties a swatch to the colour it sets.
const TColor BarPalette[8] = {194, 12976277, 11938560, 2062848, 31854, 1273776, 5197647, 5273439};

// A centred label with a sky-blue glow, standing as a title between the entries.
void AddTitle(QMenu* menu, const QString& text)
{
    auto* label = new QLabel(text, menu);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(23);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("background: #cde8f7; padding: 2px 8px;"));
    // A menu takes actions, not bare widgets; the QWidgetAction wraps the label as an entry and
    // takes ownership of it.
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(label);
    menu->addAction(action);
}

QPixmap Swatch(TColor colour)
{
    QPixmap pm(TabIconSize, TabIconSize);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(ToQColor(colour).darker(140));
    p.setBrush(ToQColor(colour));
    // The one-pixel pen reaches one pixel past the given width: from 1 with size 13 the outline
    // covers pixels 1 to 14 of 0 to 15, leaving a clear margin all round.
    p.drawRect(1, 1, TabIconSize - 3, TabIconSize - 3);
    return pm;
}

// The picture as a tab icon: never larger than the tab-icon size, aspect kept.
QImage ToTabIcon(const QImage& picture)
{
    // Small pictures pass unchanged, since scaling would enlarge them: an 8 x 8 picture stays 8 x
    // 8.
    if (picture.width() <= TabIconSize && picture.height() <= TabIconSize)
        return picture;
    // The longer side becomes 16: a 64 x 32 picture turns into 16 x 8.
    return picture.scaled(TabIconSize, TabIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Hands the action back after naming it, so the call can stand inside a connect().
QAction* named(QAction* a, const char* name)
{
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Encodes in memory what LoadTabLook later decodes with loadFromData. PNG keeps the alpha channel,
// so transparent parts survive the round trip.
QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Names the language of the flag under the pointer, "English (eng)"; the empty cells
// past the last flag have no hint.
class TFlagHints : public QObject {
public:
    // The palette is both the watched object and the parent, so the filter is deleted with it and
    // the caller need not keep a pointer.
    explicit TFlagHints(TMyToolPalette* palette) : QObject(palette), m_palette(palette)
    {
        palette->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_palette || e->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(e);
        const int cell = m_palette->CellAt(help->pos());
        if (cell < 0 || cell >= TdataModViews::FlagCount) {
            // Over an empty cell, a hint still standing from the previous cell is taken down.
            QToolTip::hideText();
            e->ignore();
        } else {
            const QString hint = TdataModViews::LanguageName(cell) + QStringLiteral(" (")
                                 + QString::fromLatin1(TdataModViews::LanguageCode(cell)) + u')';
            // The cell's rectangle limits the hint: Qt hides it once the pointer leaves that cell,
            // so the neighbouring flag can show its own.
            QToolTip::showText(help->globalPos(), hint, m_palette, m_palette->CellRect(cell));
        }
        // The tooltip event ends here in both branches; the palette does not handle it again.
        return true;
    }

private:
    TMyToolPalette* m_palette;
};

// The icon file the user picks; empty when cancelled.
QString ChooseIconFile(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // One filter per format, the same three suffixes SetTabIconFromFile accepts.
    dialog.setNameFilters({QStringLiteral("PNG images (*.png)"), QStringLiteral("Bitmap images (*.bmp)"),
                           QStringLiteral("Icon images (*.ico)")});
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

} // namespace

// Resolves the tab's IconIndex in m_tabIcons. A tab without data, an index of -1 or one past the
// end gives a null image.
QImage TfmBibleView::TabIconImage(const QAction* tab) const
{
    const TTlbxTabData* d = TabData(tab);
    return d && d->IconIndex >= 0 && size_t(d->IconIndex) < m_tabIcons.size() ? m_tabIcons[size_t(d->IconIndex)]
                                                                                : QImage();
}

// The last step of both ways to set an icon: saves it under the Bible's name, keeps the image,
// then refreshes the tab. The tab must carry data with a Bible, which both callers check
// beforehand.
void TfmBibleView::StoreTabIcon(QAction* tab, const QImage& icon)
{
    TTlbxTabData* d = TabData(tab);
    if (TTntMemIniFile* ini = Ini(); ini && !m_iniSection.isEmpty())
        ini->WriteBinaryStream(QString::fromLatin1(m_iniSection), QStringLiteral("icon.png.") + d->Volume->Name,
                               PngBytes(icon));
    // The index is taken before the image is appended: with three images stored, the new one gets
    // 3. Appending leaves the other tabs' indices valid.
    d->IconIndex = int(m_tabIcons.size());
    m_tabIcons.push_back(icon);
    tab->setIcon(QIcon(QPixmap::fromImage(icon)));
    tabsVolumes->SetShowIcons(m_tabIconsShown);
    // The look depends on ColorIndex, so callers set that field before they call here.
    ApplyTabLook(tab);
}

// Gives a Bible's tab a coloured icon or a flag, or clears it, and keeps the pane's section in
// step. Compare and List tabs are ignored. An index outside the coloured icons, or a flag without
// a picture, returns before anything has changed.
void TfmBibleView::SetTabIcon(QAction* tab, TTabIconList list, int index)
{
    TTlbxTabData* d = TabData(tab);
    if (!d || d->Kind != vtSingle || !d->Volume)
        return;
    TTntMemIniFile* ini = Ini();
    const QString section = QString::fromLatin1(m_iniSection);
    const bool haveSection = ini && !section.isEmpty();
    const QString name = d->Volume->Name;
    // An index of -1 clears the icon whichever list is named.
    if (index == -1 || list == TTabIconList::None) {
        // Nothing to clear, so neither the section nor the bar is touched.
        if (d->IconIndex < 0 && d->ColorIndex < 0)
            return;
        d->ColorIndex = -1;
        d->IconIndex = -1;
        tab->setIcon(QIcon());
        // Both keys go together; a remaining one would bring back the colour or the picture when
        // LoadTabLook next reads the section.
        if (haveSection) {
            ini->DeleteKey(section, QStringLiteral("color.idx.") + name);
            ini->DeleteKey(section, QStringLiteral("icon.png.") + name);
        }
        tabsVolumes->SetShowIcons(m_tabIconsShown);
        ApplyTabLook(tab);
        return;
    }
    QImage picture;
    if (list == TTabIconList::Colors) {
        const auto& icons = TabColorIcons();
        // Sixteen cells share eight pictures: index 15 is the last one accepted and takes icon 7.
        if (index < 0 || size_t(index) >= icons.size() * 2)
            return;
        picture = icons[size_t(index) % icons.size()].pixmap(TabIconSize, TabIconSize).toImage();
    } else {
        picture = TdataModViews::FlagImage(index);
        if (picture.isNull())
            return;  // no picture for that flag: nothing to show
    }
    // A chosen icon shows: the bar takes up icons when it had none.
    m_tabIconsShown = true;
    // Only coloured icons carry a caption colour, so choosing a flag drops an earlier one.
    d->ColorIndex = list == TTabIconList::Colors ? index : -1;
    if (haveSection)
        ini->WriteInteger(section, QStringLiteral("color.idx.") + name, d->ColorIndex);
    // For a flag the -1 written just above is removed again, leaving no colour key; LoadTabLook
    // reads an absent key as -1.
    if (d->ColorIndex < 0 || d->ColorIndex >= 2 * ColoredIconCount) {
        d->ColorIndex = -1;
        if (haveSection)
            ini->DeleteKey(section, QStringLiteral("color.idx.") + name);
    }
    StoreTabIcon(tab, ToTabIcon(picture));
}

// Returns false, with the tab left as it was, for a tab that is no Bible's, for another suffix and
// for a picture that cannot be read. On success the picture replaces any coloured icon or flag.
bool TfmBibleView::SetTabIconFromFile(QAction* tab, const QString& file)
{
    TTlbxTabData* d = TabData(tab);
    if (!d || d->Kind != vtSingle || !d->Volume)
        return false;
    // Lower case first, so "Icon.PNG" passes as png.
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext != QLatin1String("png") && ext != QLatin1String("bmp") && ext != QLatin1String("ico"))
        return false;
    QImage picture(file, ext.toLatin1().constData());
    if (picture.isNull())
        return false;  // unreadable: the tab keeps its icon
    if (ext != QLatin1String("png")) {
        // Bitmaps and icons turn their bottom-left colour transparent.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        // The key is read once, before the loop, because the loop clears that very corner pixel.
        // Each pixel of exactly this colour is cleared, also inside the picture and not just
        // around its edge. The conversion comes first, as a format without alpha could not hold
        // the result.
        const QRgb key = picture.pixel(0, picture.height() - 1);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == key)
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    // The colour goes before StoreTabIcon runs, since that repaints the caption from ColorIndex.
    d->ColorIndex = -1;
    if (TTntMemIniFile* ini = Ini(); ini && !m_iniSection.isEmpty())
        ini->DeleteKey(QString::fromLatin1(m_iniSection), QStringLiteral("color.idx.") + d->Volume->Name);
    StoreTabIcon(tab, ToTabIcon(picture));
    return true;
}

// Cells 0 to 7 set a palette colour adjusted to m_barLuma; cell 8 sets clNone. Other cells change
// nothing.
void TfmBibleView::SetBarColorCell(int cell)
{
    if (cell < 0 || cell > 8)
        return;
    m_barColor = cell == 8 ? clNone : Utils::ColorWithLuminance(BarPalette[cell], m_barLuma);
    ApplyBarColor();
}

// Runs SetTabIcon over the Bible tabs, either with the flag of each Bible's language or to clear
// the icon. Compare and List are passed over.
void TfmBibleView::IconActionForAllTabs(bool assignFlags)
{
    const QByteArray key = assignFlags ? "rc_tabvolume_assignflags_confirm" : "rc_tabvolume_removeallicons_confirm";
    // The second button, Cancel, is the default, and any answer but OK leaves the tabs alone.
    if (AppMessageBox(Translate(key), MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, this) != IDOK)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tlbxBibles->setUpdatesEnabled(false);
    // Undoes the wait cursor and the stopped painting when the method is left, by whatever path.
    // Override cursors stack, so each one set needs its own restore.
    struct Restore {
        TfmBibleView* pane;
        ~Restore()
        {
            pane->tlbxBibles->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    for (QAction* tab : Tabs()) {
        TTlbxTabData* d = TabData(tab);
        if (!d || d->Kind != vtSingle || !d->Volume)
            continue;
        if (!assignFlags) {
            SetTabIcon(tab, TTabIconList::None, -1);
            continue;
        }
        // A language without a flag gives a negative index; the tab then keeps the icon it has.
        const int flag = TdataModViews::LanguageToFlagIndex(d->Volume->Lang, true);
        if (flag >= 0)
            SetTabIcon(tab, TTabIconList::Flags, flag);
    }
}

// Builds a fresh menu at each call, so its checks and captions show the present state. A Bible's
// tab gets its own options and Compare the arrangement commands; List gets the general part alone.
// An action without tab data gives null, which ShowTabMenu takes as no menu.
QMenu* TfmBibleView::BuildTabMenu(QAction* tab)
{
    TTlbxTabData* d = TabData(tab);
    if (!d)
        return nullptr;
    // Deletion waits for the event loop, because the old menu may still be delivering the signal
    // of one of its entries.
    if (m_tabMenu)
        m_tabMenu->deleteLater();
    m_tabMenu = new QMenu(this);
    m_tabMenu->setObjectName(QStringLiteral("popupTab"));
    QMenu* menu = m_tabMenu;
    // The ampersand marks a keyboard mnemonic in action texts and would be out of place in the
    // title.
    const QString caption = tab->text().remove(u'&');
    if (d->Kind == vtSingle && d->Volume) {
        TVolume* volume = d->Volume;
        AddTitle(menu, TranslateFormat("rc_tabvolume_mnu_optionsfor", {caption}));
        connect(named(menu->addAction(TranslateFormat("rc_tabvolume_make_default", {caption})), "cmdMakeDefault"),
                &QAction::triggered, this, [this, volume] {
                    // The pane takes over the new default first, so the handler called next finds
                    // it already set.
                    SetDefaultVolume(volume);
                    if (OnSetDefaultVolume)
                        OnSetDefaultVolume(this, volume);
                });
        // The title edit: accepted on Enter and on leaving the field.
        auto* titleBox = new QWidget(menu);
        auto* row = new QHBoxLayout(titleBox);
        row->setContentsMargins(24, 2, 8, 2);
        row->addWidget(new QLabel(Translate("rc_tabvolume_mnu_title"), titleBox));
        auto* edit = new QLineEdit(volume->ShortTitle, titleBox);
        edit->setObjectName(QStringLiteral("edtTabTitle"));
        row->addWidget(edit);
        auto* titleAction = new QWidgetAction(menu);
        titleAction->setDefaultWidget(titleBox);
        menu->addAction(titleAction);
        // The signal can arrive twice, on Enter and again when the field loses the focus. The
        // second time the text equals ShortTitle and nothing happens. A blank title is dropped the
        // same way.
        connect(edit, &QLineEdit::editingFinished, this, [this, volume, edit] {
            const QString text = edit->text().trimmed();
            if (text.isEmpty() || text == volume->ShortTitle)
                return;
            volume->ShortTitle = text;
            UpdateTabCaption(volume);
            if (OnVolumeRenamed)
                OnVolumeRenamed(this, volume);
        });
        if (OnVolumeInfo)
            connect(named(menu->addAction(Translate("rc_tabvolume_info")), "cmdTabInfo"), &QAction::triggered, this,
                    [this, volume] { OnVolumeInfo(this, volume); });
        BuildIconMenu(menu->addMenu(Translate("rc_tabvolume_mnu_seticon")), tab);
    } else if (d->Kind == vtParallel) {
        // These actions belong to the pane; the menu merely shows them, so deleting the menu
        // leaves them alive.
        menu->addAction(actParHorizontal);
        menu->addAction(actParVertical);
        menu->addSeparator();
        menu->addAction(actParallelSelect);
        menu->addSeparator();
    }
    BuildGeneralTabMenu(menu);
    return menu;
}

// Expects the tab of a Bible: its data and Volume are used without a test, and BuildTabMenu calls
// it for that kind alone.
void TfmBibleView::BuildIconMenu(QMenu* sub, QAction* tab)
{
    sub->setObjectName(QStringLiteral("mnuSetIcon"));
    TTlbxTabData* d = TabData(tab);
    // Deleting the action, as BuildTabs does with each tab, sets this pointer to null. The
    // handlers below test it before they use the tab.
    QPointer<QAction> guard(tab);
    AddTitle(sub, Translate("rc_tabvolume_mnu_setcoloredicon"));
    auto* colours = new TMyToolPalette(sub);
    colours->setObjectName(QStringLiteral("palColoredIcons"));
    for (int i = 0; i < 2 * ColoredIconCount; ++i) {
        // Picture and item are added with the same number, which is also the cell the click
        // handler passes to SetTabIcon.
        colours->Images.push_back(TabColorIcons()[size_t(i % ColoredIconCount)].pixmap(TabIconSize, TabIconSize));
        colours->AddItem(QString(), i, i);
    }
    // Filled row by row in two rows: cells 0 to 7 above, 8 to 15 below with the same pictures.
    colours->SetTopToBottom(false);
    colours->SetRowsPerColumn(2);
    colours->OnItemClick = [this, guard](TMyToolPalette*, const QString&, int cell, const QVariant&) {
        if (guard)  // the tab may be gone when the click arrives
            SetTabIcon(guard, TTabIconList::Colors, cell);
    };
    colours->AddToMenu(sub);

    AddTitle(sub, Translate("rc_tabvolume_mnu_setflag"));
    const int flag = TdataModViews::LanguageToFlagIndex(d->Volume->Lang, true);
    QAction* own = sub->addAction(Translate("rc_tabvolume_mnu_setbibleflag"));
    own->setObjectName(QStringLiteral("cmdSetBibleFlag"));
    own->setIcon(QIcon(QPixmap::fromImage(TdataModViews::FlagImage(flag))));
    // Without a flag the entry is disabled; its index would be -1, which SetTabIcon takes as a
    // request to clear the icon.
    own->setEnabled(flag >= 0);
    connect(own, &QAction::triggered, this, [this, guard, flag] {
        if (guard)
            SetTabIcon(guard, TTabIconList::Flags, flag);
    });
    QMenu* others = sub->addMenu(Translate("rc_tabvolume_mnu_setotherflag"));
    others->setObjectName(QStringLiteral("mnuOtherFlag"));
    auto* flags = new TMyToolPalette(others);
    flags->setObjectName(QStringLiteral("palFlags"));
    // The smallest square that holds all the flags: 50 flags would give a root of 7.07 and so 8
    // rows.
    const int side = int(std::ceil(std::sqrt(double(TdataModViews::FlagCount))));
    // Cells past the last flag hold no item: they stay empty and answer no click.
    for (int i = 0; i < TdataModViews::FlagCount; ++i) {
        flags->Images.push_back(QPixmap::fromImage(TdataModViews::FlagImage(i)));
        flags->AddItem(QString(), i, i);
    }

    flags->SetTopToBottom(false);
    flags->SetRowsPerColumn(side);
    flags->OnItemClick = [this, guard](TMyToolPalette*, const QString&, int cell, const QVariant&) {
        if (guard && cell >= 0 && cell < TdataModViews::FlagCount)
            SetTabIcon(guard, TTabIconList::Flags, cell);
    };
    new TFlagHints(flags);
    flags->AddToMenu(others);

    AddTitle(sub, Translate("rc_tabvolume_mnu_setothericon"));
    connect(named(sub->addAction(Translate("rc_tabvolume_mnu_browseforicon")), "cmdBrowseIcon"), &QAction::triggered,
            this, [this, guard] {
                // The dialog runs its own event loop, in which the tab may be deleted, so the
                // guard is tested after it returns.
                const QString file = ChooseIconFile(this);
                if (guard && !file.isEmpty())
                    SetTabIconFromFile(guard, file);
            });
    AddTitle(sub, Translate("rc_tabvolume_mnu_noicontitle"));
    QAction* none = sub->addAction(Translate("rc_tabvolume_mnu_noicon"));
    none->setObjectName(QStringLiteral("cmdNoIcon"));
    none->setEnabled(d->IconIndex >= 0);
    connect(none, &QAction::triggered, this, [this, guard] {
        if (guard)
            SetTabIcon(guard, TTabIconList::None, -1);
    });
}

// The part common to all tabs. Entries that need a dialog service or a handler appear only when it
// is present.
void TfmBibleView::BuildGeneralTabMenu(QMenu* menu)
{
    AddTitle(menu, Translate("rc_tabvolume_mnu_generaloptions"));
    // The pane's own Options command: the Bible view options dialog for this pane.
    if (FindService<IBibleViewOptionsDialog>())
        menu->addAction(actOptions);
    if (OnReorderVolumes)
        connect(named(menu->addAction(Translate("rc_tabvolume_selbibles")), "cmdReorderBibles"), &QAction::triggered,
                this, [this] { OnReorderVolumes(this); });
    QMenu* options = menu->addMenu(Translate("rc_tabvolume_taboptions"));
    options->setObjectName(QStringLiteral("mnuTabOptions"));
    QMenu* target = options;
    // Adds a checkable entry to the menu that target names at that moment. Since target is
    // captured by reference, assigning it below redirects the later calls. A click runs flip,
    // which turns the option over, and then ApplyTabBarOptions brings the bar into line.
    auto check = [this, &target](const char* key, const char* name, bool checked, bool enabled, auto&& flip) {
        QAction* a = named(target->addAction(Translate(key)), name);
        a->setCheckable(true);
        a->setChecked(checked);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, flip] {
            flip();
            ApplyTabBarOptions();
        });
        return a;
    };
    check("rc_tabvolume_multiline", "cmdTabsMultiline", m_tabMultiline, true, [this] { m_tabMultiline = !m_tabMultiline; });
    const bool singleRow = !m_tabMultiline;
    target = options->addMenu(Translate("rc_tabvolume_tabsinsinglerow"));
    target->setObjectName(QStringLiteral("mnuSingleRow"));
    // The options in this submenu concern a single row, so it is greyed while the bar is
    // multiline.
    target->setEnabled(singleRow);
    check("rc_tabvolume_moveuseditems", "cmdTabsMoveUsed", m_tabMoveItems, singleRow,
          [this] { m_tabMoveItems = !m_tabMoveItems; });
    // Either tab may be missing: its entry then shows unchecked and a click changes no tab.
    QAction* compare = FindTabByKind(vtParallel);
    QAction* list = FindTabByKind(vtList);
    check("rc_tabvolume_parallel_sticky", "cmdTabsCompareSticky", compare && TabData(compare)->Sticky,
          singleRow && m_tabMoveItems, [compare] {
              if (compare)
                  TabData(compare)->Sticky = !TabData(compare)->Sticky;
          });
    check("rc_tabvolume_list_sticky", "cmdTabsListSticky", list && TabData(list)->Sticky, singleRow && m_tabMoveItems,
          [list] {
              if (list)
                  TabData(list)->Sticky = !TabData(list)->Sticky;
          });
    target->addSeparator();
    check("rc_tabvolume_vertical_popup", "cmdTabsVerticalPopup", m_tabVerticalPopup, singleRow,
          [this] { m_tabVerticalPopup = !m_tabVerticalPopup; });
    // Back to the parent menu; otherwise the icon switch would land in the single-row submenu.
    target = options;
    check("rc_tabvolume_useicons", "cmdTabsUseIcons", m_tabIconsShown, true,
          [this] { m_tabIconsShown = !m_tabIconsShown; });

    QMenu* icons = menu->addMenu(Translate("rc_tabvolume_mnu_iconactions"));
    icons->setObjectName(QStringLiteral("mnuIconActions"));
    connect(named(icons->addAction(Translate("rc_tabvolume_mnu_assignflags")), "cmdAssignFlags"), &QAction::triggered,
            this, [this] { IconActionForAllTabs(true); });
    connect(named(icons->addAction(Translate("rc_tabvolume_mnu_removeallicons")), "cmdRemoveAllIcons"),
            &QAction::triggered, this, [this] { IconActionForAllTabs(false); });
    // The reader's toolbar can be brought back from here; the list view shows the verse
    // list instead of the reader, so it does not offer it.
    if (m_viewType != vtList) {
        actShowHideViewerIcons->setText(Translate("rc_bibleview_show_toolbar"));
        icons->addAction(actShowHideViewerIcons);
    }

    AddTitle(menu, Translate("rc_tabvolume_mnu_tlbcolor"));
    auto* bar = new TMyToolPalette(menu);
    bar->setObjectName(QStringLiteral("palBarColor"));
    // Nine cells: eight colours and a white one, number 8, which SetBarColorCell turns into
    // clNone.
    for (int i = 0; i < 9; ++i) {
        bar->Images.push_back(i < 8 ? Swatch(BarPalette[i]) : Swatch(clWhite));
        bar->AddItem(QString(), i, i);
    }
    bar->SetTopToBottom(false);
    bar->SetRowsPerColumn(1);
    bar->OnItemClick = [this](TMyToolPalette*, const QString&, int cell, const QVariant&) { SetBarColorCell(cell); };
    bar->AddToMenu(menu);
}

void TfmBibleView::ShowTabMenu(QAction* tab, const QPoint& globalPos)
{
    SetActive(true);
    // popup() returns at once, so the menu has to outlive this call; m_tabMenu holds it until the
    // next build.
    if (QMenu* menu = BuildTabMenu(tab))
        menu->popup(globalPos + QPoint(0, 5));
}
