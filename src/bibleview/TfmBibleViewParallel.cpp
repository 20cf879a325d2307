// Choosing the Bibles of the Compare view: the select-Bibles popup (one choice for the
// side-by-side arrangement and one for one-below-the-other, optionally shared) and the
// saved Bible sets listed in the Compare tab's drop-down.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include "ISystemInput.h"
#include "RvReader.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfrmSelectBibles.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {
// Keeps one list of Bibles and one order text for each arrangement, and turns them into the
// volumes that ShowParallel displays. There are two ways in: the popup, filled by
// actParallelSelectExecute and read back by SelectBiblesClosed, and a saved set picked from the
// entries FillSetsMenu adds. Both update the same set and order fields and m_parallelVolumes
// before showing the result. The name of the last saved set is remembered in the pane's section
// and dropped once a choice is made by hand.
const QString SetsSection = QStringLiteral("Bibles.Sets");
// A set's order is stored beside it in the same section, under the set's name with this suffix.
const QString OrderSuffix = QStringLiteral("._order_");
const QString General = QStringLiteral("general");
// Set entries of the Compare drop-down carry this mark, so a new opening finds them.
constexpr int SetItemMark = 1234;
const char* const SetItemProperty = "zvSetItem";
}

// QRect::right() and bottom() are inclusive, hence the + 1. In a work area 1920 wide starting at
// 0, a popup 400 wide at x 1600 moves to 1920 - 400 - 2 = 1518. At the bottom 15 pixels are kept
// free.
QPoint TfmBibleView::FitPopup(QPoint at, const QSize& size, const QRect& workArea)
{
    if (at.x() + size.width() > workArea.right() + 1)
        at.setX(workArea.right() + 1 - size.width() - 2);
    if (at.y() + size.height() > workArea.bottom() + 1 - 15)
        at.setY(workArea.bottom() + 1 - 15 - size.height());
    return at;
}

void TfmBibleView::actParallelSelectExecute()
{
    if (!VolumeManager())
        return;
    // The form is made once and reused, so what follows must reload everything that depends on the
    // current arrangement.
    if (!m_selectBibles) {
        m_selectBibles = new TfrmSelectBibles(*VolumeManager(), nullptr);
        m_selectBibles->setWindowFlags(Qt::Popup);
        m_selectBibles->SetOrderMode(true);
        connect(m_selectBibles->cmdClose, &QToolButton::clicked, m_selectBibles, &QWidget::close);
        m_selectBibles->installEventFilter(this);
    }
    TfrmSelectBibles* form = m_selectBibles;
    const bool vertical = ParVertical();
    TVolumes checked;
    VolumeManager()->ParseVolumeList(vertical ? m_setVer : m_setHor, u',', nullptr, checked);
    form->LoadVolumes(checked, vertical ? m_orderVer : m_orderHor);
    form->pnlHor->setVisible(!vertical);
    form->pnlVer->setVisible(vertical);
    TTntMemIniFile* ini = Ini();
    // The size saved at the last closing; if there is none, the form keeps its present size.
    const QSize size(ini ? ini->ReadInteger(General, QStringLiteral("parallel.select.popup.width"), form->width())
                         : form->width(),
                     ini ? ini->ReadInteger(General, QStringLiteral("parallel.select.popup.height"), form->height())
                         : form->height());
    form->resize(size);
    const QPoint mouse = SystemInput().CursorPos();
    QScreen* screen = QGuiApplication::screenAt(mouse);
    // No screen is found when the point lies outside them all.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    form->move(FitPopup(mouse, size, screen->availableGeometry()));
    form->show();
}

// Stores the popup's size, then its choice, and shows the Bibles again only if something changed.
void TfmBibleView::SelectBiblesClosed()
{
    TfrmSelectBibles* form = m_selectBibles;
    if (TTntMemIniFile* ini = Ini()) {
        ini->WriteInteger(General, QStringLiteral("parallel.select.popup.width"), form->width());
        ini->WriteInteger(General, QStringLiteral("parallel.select.popup.height"), form->height());
    }
    TTntMemIniFile* ini = Ini();
    const QString section = QString::fromLatin1(m_iniSection);
    const bool vertical = ParVertical();
    bool changed = false;
    const QString checkedText = form->GetCheckedText();
    auto apply = [&](QString& set, QString& order, bool same) {
        order = form->GetOrderText();
        // Must come before the set is overwritten. A view other than Compare counts as a change,
        // so closing the popup with the same Bibles still opens it.
        changed = changed || checkedText != set || m_viewType != vtParallel;
        set = checkedText;
        if (ini && !section.isEmpty())
            ini->WriteBool(section, QStringLiteral("dbv.parallel.use.same.set"), same);
    };
    // The arrangement on show takes the choice in any case, the other only if its box is ticked:
    // side by side, a ticked chkHor fills m_setVer as well.
    if (!vertical || form->chkVer->isChecked())
        apply(m_setHor, m_orderHor, form->chkVer->isChecked());
    if (vertical || form->chkHor->isChecked())
        apply(m_setVer, m_orderVer, form->chkHor->isChecked());
    if (!changed)
        return;
    const TVolumes volumes = form->GetCheckedVolumes();
    m_parallelVolumes = volumes;
    ShowParallel(m_vsRef, volumes, {}, false);
    // With the name gone, FillSetsMenu ticks no set.
    if (ini && !section.isEmpty())
        ini->DeleteKey(section, QString::fromLatin1(LastSetKey()));
}

void TfmBibleView::FillSetsMenu(QMenu* menu)
{
    // Only marked entries go, the menu's other commands stay. actions() returns a copy of the
    // list, so removing inside the loop is fine.
    for (QAction* a : menu->actions())
        if (a->property(SetItemProperty).toInt() == SetItemMark) {
            menu->removeAction(a);
            a->deleteLater();
        }
    TTntMemIniFile* ini = Ini();
    if (!ini)
        return;
    const QStringList keys = ini->ReadSection(SetsSection);
    if (keys.isEmpty())
        return;
    auto* title = menu->addAction(Translate("rc_bv_biblesets"));
    title->setEnabled(false);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setProperty(SetItemProperty, SetItemMark);
    const QString last = ini->ReadString(QString::fromLatin1(m_iniSection), QString::fromLatin1(LastSetKey()), {});
    for (const QString& key : keys) {
        if (!TfrmSelectBibles::IsSetName(key))
            continue;
        QAction* item = menu->addAction(key);
        item->setCheckable(true);
        item->setChecked(key == last);
        item->setProperty(SetItemProperty, SetItemMark);
        // The name is captured by value because the loop variable is gone when the click comes.
        connect(item, &QAction::triggered, this, [this, key] { ChooseBibleSet(key); });
    }
}

void TfmBibleView::ChooseBibleSet(const QString& name)
{
    TTntMemIniFile* ini = Ini();
    if (!ini || !VolumeManager())
        return;
    const QString section = QString::fromLatin1(m_iniSection);
    if (!section.isEmpty())
        ini->WriteString(section, QString::fromLatin1(LastSetKey()), name);
    const QString set = ini->ReadString(SetsSection, name, {});
    const QString order = ini->ReadString(SetsSection, name + OrderSuffix, {});
    if (set.isEmpty())
        return;
    TVolumes volumes;
    VolumeManager()->ParseVolumeListInOrder(set, order, volumes);
    // Sharing is the default, also for a pane without a section.
    const bool same = section.isEmpty() || ini->ReadBool(section, QStringLiteral("dbv.parallel.use.same.set"), true);
    const bool vertical = ParVertical();
    // With sharing off and the Bibles side by side, only the horizontal pair changes; the vertical
    // one keeps its own set and order.
    if (same || !vertical) {
        m_orderHor = order;
        m_setHor = set;
    }
    if (same || vertical) {
        m_orderVer = order;
        m_setVer = set;
    }
    m_parallelVolumes = volumes;
    ShowParallel(m_vsRef, volumes, {}, false);
}
