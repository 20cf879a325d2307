// The module picker beside the tabs (type part of an abbreviation or a name, pick the
// module, its tab is selected) and the menu of a module tab (its abbreviation, its
// properties, its deletion).
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>
#include "TBookModuleTabs.h"
#include "TVerseSelectEdit.h"
#include "TVolumeTabBar.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"

namespace {

// The picker is narrow until it is used.
constexpr int NarrowPicker = 15;
constexpr int WidePicker = 35;

} // namespace

// Connects the edit's callbacks to this object: typing fills the list through PopulatePicker, a
// choice goes to PickModule. The event filter is what widens the edit on focus and narrows it
// afterwards, so without it the picker would stay at its narrow starting width.
void TBookModuleTabs::SetUpPicker(QWidget* host)
{
    m_picker = new TVerseSelectEdit(host);
    m_picker->setObjectName(QStringLiteral("edtVol"));
    m_picker->setToolTip(QStringLiteral("Search for a Book module (SHIFT+F2)"));
    m_picker->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        PopulatePicker(text, items);
    };
    m_picker->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        PickModule(items, index);
    };
    m_picker->OnKeyUp = [this](TVerseSelectEdit*, int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            m_picker->ClosePopup();
            m_picker->clear();
        }
    };
    m_picker->installEventFilter(this);
    SetPickerWide(false);
}

void TBookModuleTabs::SetPickerWide(bool wide)
{
    m_picker->setFixedWidth(wide ? WidePicker : NarrowPicker);
}

// The number stored with each suggestion is an index into m_pickerModules, which is refilled here
// on each call, so PickModule can only read a list made by the latest call. GetTabModules returns
// distinct modules, hence a module with two tabs is offered once. Empty text matches no
// abbreviation (n is 0), but every name contains it, so all modules are listed.
void TBookModuleTabs::PopulatePicker(const QString& text, TSuggestionList& items)
{
    m_pickerModules = GetTabModules();
    std::vector<bool> listed(m_pickerModules.size(), false);
    // Abbreviations that agree with the typed text over the shorter length come first ...
    for (size_t i = 0; i < m_pickerModules.size(); ++i) {
        const QString& abbrev = m_pickerModules[i]->Abbrev;
        // Comparing over the shorter length lets either side be the longer one: "ge" finds "Gen"
        // (n = 2), and "genesis" finds it too (n = 3).
        const qsizetype n = std::min(abbrev.size(), text.size());
        if (n > 0 && QStringView(abbrev).left(n).compare(QStringView(text).left(n), Qt::CaseInsensitive) == 0) {
            items.Add(m_pickerModules[i]->GetDisplayNameWithAuthor(), qintptr(i));
            // Keeps the second pass from adding the same module again by its name.
            listed[i] = true;
        }
    }
    // ... then names that contain it as typed.
    for (size_t i = 0; i < m_pickerModules.size(); ++i)
        if (!listed[i] && m_pickerModules[i]->GetDisplayNameWithAuthor().contains(text, Qt::CaseSensitive))
            items.Add(m_pickerModules[i]->GetDisplayNameWithAuthor(), qintptr(i));
}

void TBookModuleTabs::PickModule(const TSuggestionList& items, int index)
{
    if (m_picker->text().isEmpty() || index < 0 || index >= items.Count())
        return;
    // A negative number becomes a huge size_t here, so the single bounds check below rejects it as
    // well.
    const auto i = size_t(items.Data(index));
    if (i >= m_pickerModules.size())
        return;
    m_picker->clear();
    // After the edit has finished with its list: the tab's switch may move the focus.
    QMetaObject::invokeMethod(
        this,
        [this, module = m_pickerModules[i]] {
            // The tabs may have been rebuilt meanwhile; SelectTab then finds no tab for the module
            // and the pick is not reported.
            if (SelectTab(module.get()) && OnModulePicked)
                OnModulePicked(module);
        },
        Qt::QueuedConnection);
}

// ---- the module tab menu -----------------------------------------------------------------

void TBookModuleTabs::SetUpModuleMenu(QWidget* host)
{
    m_moduleMenu = new QMenu(host);
    m_moduleMenu->setObjectName(QStringLiteral("popupModule"));
    auto* head = new QWidget(m_moduleMenu);
    auto* box = new QVBoxLayout(head);
    box->setContentsMargins(6, 4, 6, 4);
    m_menuLabel = new QLabel(head);
    m_menuLabel->setObjectName(QStringLiteral("lblBookInfo"));
    m_menuLabel->setTextFormat(Qt::PlainText);
    box->addWidget(m_menuLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Abbreviation: "), head));
    m_abbrevEdit = new QLineEdit(head);
    m_abbrevEdit->setObjectName(QStringLiteral("edtBookAbbrev"));
    row->addWidget(m_abbrevEdit);
    box->addLayout(row);
    auto* headAction = new QWidgetAction(m_moduleMenu);
    headAction->setDefaultWidget(head);
    m_moduleMenu->addAction(headAction);
    connect(m_abbrevEdit, &QLineEdit::returnPressed, this, [this] {
        // An empty abbreviation is refused and the menu stays open.
        if (AcceptAbbrev(m_abbrevEdit->text()))
            m_moduleMenu->close();
    });
    m_moduleMenu->addSeparator();
    m_actProperties = m_moduleMenu->addAction(QStringLiteral("Module properties..."));
    m_actProperties->setObjectName(QStringLiteral("actBookProperties"));
    connect(m_actProperties, &QAction::triggered, this, [this] {
        if (m_menuModule && OnModuleProperties)
            OnModuleProperties(m_menuModule);
    });
    m_actDelete = m_moduleMenu->addAction(QStringLiteral("Delete module..."));
    m_actDelete->setObjectName(QStringLiteral("actDeleteModule"));
    connect(m_actDelete, &QAction::triggered, this, [this] {
        // The handler receives a reference to the member itself, which ForgetMenuModule may reset
        // while the deletion runs. A handler that needs the module beyond that point must take its
        // own copy first, as the pane's does.
        if (m_menuModule && OnDeleteModule)
            OnDeleteModule(m_menuModule);
    });
}

bool TBookModuleTabs::OpenModuleMenu(QAction* item, const QPoint& globalPos)
{
    TModulePtr module;
    if (IsGroup(item)) {
        // A group stands for the checked tab inside it.
        for (QAction* a : m_allItems) {
            // Groups are checked along with the tab inside them, so they have to be skipped to
            // reach the tab that carries the module.
            if (IsGroup(a) || !a->isChecked())
                continue;
            // GroupsOf gives the whole chain of groups, so a right click on an outer group also
            // finds a checked tab nested several levels down.
            const std::vector<QAction*> groups = GroupsOf(a);
            if (std::find(groups.begin(), groups.end(), item) != groups.end()) {
                module = TabModule(a);
                break;
            }
        }
    } else {
        module = TabModule(item);
    }
    if (!module)
        return false;
    // Set before the menu opens, because the menu's actions and AcceptAbbrev work on this member
    // and not on the clicked item.
    m_menuModule = module;
    if (OnMenuModule)
        OnMenuModule(module);
    QString abbrev = module->Abbrev;
    abbrev.replace(u'&', QStringLiteral("&&"));
    m_menuLabel->setText(TranslateFormat("rc_bookview_optionsfor", {abbrev}));
    m_abbrevEdit->setText(module->Abbrev);
    // Decided at each opening, since the pane sets these handlers after the menu has been built.
    m_actProperties->setVisible(bool(OnModuleProperties));
    m_actDelete->setVisible(bool(OnDeleteModule));
    m_moduleMenu->popup(globalPos + QPoint(0, 5));
    return true;
}

// Blanks around the text are dropped: "  Gen " is stored as "Gen", and text of blanks alone counts
// as empty. The abbreviation is stored first because the tab captions are made from it, and
// OnModuleChanged comes last so that its receiver finds both up to date.
bool TBookModuleTabs::AcceptAbbrev(const QString& text)
{
    if (!m_menuModule || text.trimmed().isEmpty())
        return false;
    m_menuModule->SetAbbrev(text.trimmed());
    UpdateModuleTab(m_menuModule.get());
    if (OnModuleChanged)
        OnModuleChanged(m_menuModule);
    return true;
}

bool TBookModuleTabs::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_picker) {
        // Focus may leave the edit for its own suggestion list. Clearing the text then would make
        // PickModule ignore the choice, as it refuses an empty edit, so the reset waits for a
        // focus loss with no list open.
        if (e->type() == QEvent::FocusIn)
            SetPickerWide(true);
        else if (e->type() == QEvent::FocusOut && !m_picker->PopupVisible()) {
            m_picker->clear();
            SetPickerWide(false);
        }
        return false;
    }
    // A right click on a tab button (the bar's children) opens the module's menu.
    if (e->type() == QEvent::ContextMenu) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        if (auto* b = qobject_cast<QToolButton*>(watched); b && b->parent() == m_bar) {
            OpenModuleMenu(b->defaultAction(), ce->globalPos());
            // Consumes the event even when no menu was opened, so a right click on a group without
            // a checked tab does nothing further.
            return true;
        }
    }
    // Tab buttons come and go with each rebuild, so the filter is put on every widget as it joins
    // the bar. The event can arrive while the child is still being constructed, when a cast to
    // QToolButton would fail; the button check is therefore left to the right click.
    if (e->type() == QEvent::ChildAdded && watched == m_bar) {
        if (QObject* child = static_cast<QChildEvent*>(e)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    }
    return false;
}

// m_menuModule shares ownership and outlives the closed menu. Unless it is released before a
// module's file is deleted, the module would stay in memory.
void TBookModuleTabs::ForgetMenuModule(const TModule* module)
{
    if (module && m_menuModule.get() == module)
        m_menuModule.reset();
}
