// The Layout menu: the user's layouts sorted by name, the predefined layouts in a
// submenu, and saving, replacing, renaming and deleting user layouts. The last used
// layout shows in bold. Names are the user's own text: stored as typed, refused only
// when blank.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>
#include "TMainReaderForm.h"
#include "TUserDataManager.h"
#include "TZvApplication.h"
#include "zvCrashReport.h"
#include "zvLanguage.h"
#include "zvLayoutText.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

namespace {
// Two settings in this section remember the layout applied or newly saved last: its id, and
// whether that id belongs to the predefined or the user store. They are written as a pair, since
// an id alone does not tell which store it came from.
const QByteArray General = "general";
const QString LastIdKey = QStringLiteral("last.used.layout.id");
const QString LastDefKey = QStringLiteral("last.used.layout.def");

// Null while there is no user data manager, so callers test the result before using it.
TLayouts* UserStore()
{
    return UserDataManager() ? UserDataManager()->GetLayouts() : nullptr;
}

TLayouts* PredefinedStore()
{
    return UserDataManager() ? UserDataManager()->DefaultLayouts() : nullptr;
}

// An action without data gives 0, as does a null one. Labels, separators and submenu entries carry
// no data, so a positive id is what tells a layout's item from the fixed parts of a menu.
int LayoutId(const QAction* item)
{
    return item ? item->data().toInt() : 0;
}

QAction* Label(QMenu* menu, const char* name, const QString& text)
{
    auto* label = new QAction(text, menu);
    label->setObjectName(QString::fromLatin1(name));
    label->setEnabled(false);
    menu->addAction(label);
    return label;
}

QAction* Separator(QMenu* menu, const char* name)
{
    QAction* sep = menu->addSeparator();
    sep->setObjectName(QString::fromLatin1(name));
    return sep;
}

// The menu and the action that opens it get different object names, for example cmdDeleteLayout
// and cmdDeleteLayoutItem, so a search by name can tell them apart.
QMenu* Submenu(QMenu* menu, const char* name, const QString& title)
{
    auto* sub = new QMenu(title, menu);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    menu->addMenu(sub);
    return sub;
}

void SetBold(QAction* item, bool bold)
{
    // font() returns a copy, so the changed font has to be set back on the action.
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

// An edit inside a menu: a caption and a line; Enter hands the text to accept, whose
// false keeps the menu open with the text as typed.
QWidgetAction* EditItem(QMenu* menu, const QString& name, const QString& caption, const QString& text,
                        std::function<bool(const QString&)> accept)
{
    auto* item = new QWidgetAction(menu);
    item->setObjectName(name);
    auto* box = new QWidget(menu);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(caption, box));
    auto* edit = new QLineEdit(text, box);
    edit->setObjectName(name + QStringLiteral("Edit"));
    edit->setFixedWidth(128);
    edit->setMaxLength(80);
    row->addWidget(edit);
    // The action takes ownership of the box here, so deleting the action also removes the caption
    // and the edit.
    item->setDefaultWidget(box);
    // The edit sits in a submenu of an open menu, so several popups can be up at once. The loop
    // closes the topmost one until none is left.
    QObject::connect(edit, &QLineEdit::returnPressed, item, [edit, accept] {
        if (!accept(edit->text()))
            return;
        // Accepted: the menus close as after a click.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    menu->addAction(item);
    return item;
}

// True means refused, and the user has been told. Trimming serves the test only: "  " is refused,
// while " Study " passes and keeps its spaces.
bool RefuseBlankName(const QString& name, QWidget* owner)
{
    if (!name.trimmed().isEmpty())
        return false;
    AppMessageBox(Translate("rc_lyt_no_empty"), MB_OK | MB_ICONEXCLAMATION, owner);
    return true;
}

// Runs a menu command; an error is reported, never carried into the event loop.
template <typename F>
void Reported(QWidget* owner, F&& command)
{
    // The command runs at once, inside this call, so lambdas may capture locals by reference. A
    // result has to come back through such a captured variable, which keeps its initial value when
    // the command throws.
    try {
        command();
    } catch (const std::exception& e) {
        AppMessageBox(ExceptionText(e), MB_OK | MB_ICONERROR, owner);
    }
}
}

// The order of the calls is the order of the entries in the menu. FillUserLayouts puts its items
// between lblLtUser and sepLtUser, and marking the last used layout walks both menus, so all of
// these must exist before the first fill at the end.
void TMainReaderForm::CreateLayoutCommands()
{
    lblLtUser = Label(cmdLayout, "lblLtUser", QStringLiteral("My layouts"));
    sepLtUser = Separator(cmdLayout, "sepLtUser");
    cmdPredefinedLayouts = Submenu(cmdLayout, "cmdPredefinedLayouts", QStringLiteral("Predefined layouts"));
    sepLtDefault = Separator(cmdLayout, "sepLtDefault");
    lblLtActions = Label(cmdLayout, "lblLtActions", QStringLiteral("Actions"));
    cmdRenameLayout = Submenu(cmdLayout, "cmdRenameLayout", QStringLiteral("Rename a layout"));
    cmdDeleteLayout = Submenu(cmdLayout, "cmdDeleteLayout", QStringLiteral("Delete a layout"));
    sepLtActions = Separator(cmdLayout, "sepLtActions");
    cmdSaveCurrentLayout = Submenu(cmdLayout, "cmdSaveCurrentLayout", QStringLiteral("Save current layout"));

    actLtSaveAs = new QAction(this);
    actLtSaveAs->setObjectName(QStringLiteral("actLtSaveAs"));
    connect(actLtSaveAs, &QAction::triggered, this,
            [this] { Reported(this, [&] { SaveLayoutAs(nullptr, actLtSaveAs->toolTip()); }); });
    // The save submenu starts with exactly four fixed entries: this action, the edit, a separator
    // and the "replace" label. PrepareSaveLayoutMenu deletes everything from index 4 on, so a
    // fixed entry added here means changing that number too.
    cmdSaveCurrentLayout->addAction(actLtSaveAs);
    txtLtSave = EditItem(cmdSaveCurrentLayout, QStringLiteral("txtLtSave"), QStringLiteral("or as:"), QString(),
                         [this](const QString& name) {
                             // Stays false if saving throws, so the menu stays open and the typed
                             // name is not lost.
                             bool accepted = false;
                             Reported(this, [&] { accepted = SaveLayoutAs(nullptr, name); });
                             return accepted;
                         });
    cmdSaveCurrentLayout->addSeparator();
    lblLtReplace = Label(cmdSaveCurrentLayout, "lblLtReplace", QStringLiteral("or, replace the following:"));

    connect(cmdLayout, &QMenu::aboutToShow, this, [this] { UpdateLayoutMenu(); });
    connect(cmdSaveCurrentLayout, &QMenu::aboutToShow, this, [this] { PrepareSaveLayoutMenu(); });
    connect(cmdRenameLayout, &QMenu::aboutToShow, this, [this] { PrepareRenameLayoutMenu(); });
    connect(cmdDeleteLayout, &QMenu::aboutToShow, this, [this] { PrepareDeleteLayoutMenu(); });

    actLtSaveToLast = new QAction(QStringLiteral("Save the current layout into the last used one"), this);
    actLtSaveToLast->setObjectName(QStringLiteral("actLtSaveToLast"));
    actLtSaveToLast->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actLtSaveToLast->setShortcutContext(Qt::WindowShortcut);
    connect(actLtSaveToLast, &QAction::triggered, this, [this] { Reported(this, [&] { SaveIntoLastUsedLayout(); }); });
    // The action is in none of the menus; adding it to the window is what makes its shortcut work.
    addAction(actLtSaveToLast);

    // The menus are built in the current language; a language switch builds them again.
    OnRebuildLayoutMenus = [this] {
        Reported(this, [&] {
            FillPredefinedLayouts();
            FillUserLayouts();
        });
    };
    OnRebuildLayoutMenus();
}

// Predefined layouts don't turn up here although they have positive ids too: their items live in
// the submenu, and cmdLayout itself holds only the submenu's entry, whose id is 0.
QList<QAction*> TMainReaderForm::UserLayoutItems() const
{
    QList<QAction*> items;
    for (QAction* item : cmdLayout->actions())
        if (LayoutId(item) > 0)
            items.append(item);
    return items;
}

void TMainReaderForm::FillPredefinedLayouts()
{
    // Clearing deletes the old items, as the menu owns them and they are shown nowhere else.
    cmdPredefinedLayouts->clear();
    TLayouts* store = PredefinedStore();
    if (!store)
        return;
    TTntStringListWin9x list;
    store->ListLayouts(list);
    for (int i = 0; i < list.Count(); ++i) {
        // The id goes into the item's data, but the caption goes by position: the first entry
        // listed gets rc_prefefined_layouts_1 even if its id is 7. Changing the order in the store
        // would therefore shift the captions.
        const int id = int(list.Data(i));
        // The stored descriptions are not shown: the caption follows the language.
        const QByteArray key = "rc_prefefined_layouts_" + QByteArray::number(i + 1);
        QAction* item = cmdPredefinedLayouts->addAction(Translate(key));
        item->setObjectName(QStringLiteral("__deflayout__") + QString::number(id));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, item] { ApplyLayoutItem(item); });
    }
    MarkLastUsedLayout();
}

void TMainReaderForm::FillUserLayouts()
{
    // Deleting an action takes it out of the menu, so the next one moves to the same index. With
    // the label at 0 and three layouts, index 1 is deleted three times, until sepLtUser stands
    // there. The list is read again each time because the earlier copy still holds the deleted
    // pointer.
    const qsizetype first = cmdLayout->actions().indexOf(lblLtUser) + 1;
    for (QList<QAction*> all = cmdLayout->actions(); first < all.size() && all.at(first) != sepLtUser;
         all = cmdLayout->actions())
        delete all.at(first);
    TLayouts* store = UserStore();
    if (!store)
        return;
    TTntStringListWin9x list;
    store->ListLayouts(list);
    std::vector<std::pair<QString, int>> layouts;
    for (int i = 0; i < list.Count(); ++i)
        layouts.emplace_back(list.Strings(i), int(list.Data(i)));
    // Case is ignored, so "alpha" comes before "Beta". Names that differ only in case compare as
    // equal and keep the order in which the store listed them.
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, id] : layouts) {
        auto* item = new QAction(name, cmdLayout);
        item->setObjectName(QStringLiteral("__layout__") + QString::number(id));
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, item] { ApplyLayoutItem(item); });
        // Inserting before the separator keeps the sorted order and keeps the items inside the
        // range that the next refill clears.
        cmdLayout->insertAction(sepLtUser, item);
    }
    MarkLastUsedLayout();
}

// Works from the settings alone, so it can run after any refill or change of the pair. With id 3
// and the predefined flag set, predefined item 3 and the submenu's own entry turn bold, while a
// user layout that also has id 3 stays plain. An id of 0 marks nothing.
void TMainReaderForm::MarkLastUsedLayout()
{
    const int last = ReadConfigInteger("last.used.layout.id", General, 0);
    const bool predefined = ReadConfigBool("last.used.layout.def", General, false);
    bool predefinedBold = false;
    for (QAction* item : cmdPredefinedLayouts->actions()) {
        const bool bold = predefined && last != 0 && LayoutId(item) == last;
        SetBold(item, bold);
        predefinedBold = predefinedBold || bold;
    }
    SetBold(cmdPredefinedLayouts->menuAction(), predefinedBold);
    for (QAction* item : UserLayoutItems())
        SetBold(item, !predefined && last != 0 && LayoutId(item) == last);
}

// Runs each time the menu is about to open. Without user layouts, their heading and the rename and
// delete entries are hidden, since they would have nothing to work on.
void TMainReaderForm::UpdateLayoutMenu()
{
    const bool anyUser = !UserLayoutItems().isEmpty();
    for (QAction* a : {lblLtUser, sepLtUser, sepLtActions, cmdRenameLayout->menuAction(),
                       cmdDeleteLayout->menuAction()})
        a->setVisible(anyUser);
    cmdPredefinedLayouts->menuAction()->setVisible(!cmdPredefinedLayouts->actions().isEmpty());
}

void TMainReaderForm::ApplyLayoutItem(QAction* item)
{
    const int id = LayoutId(item);
    // Both kinds of item come here, and ids are looked up per store, so the menu that holds the
    // item decides which store is asked and how the text is applied.
    const bool predefined = cmdPredefinedLayouts->actions().contains(item);
    TLayouts* store = predefined ? PredefinedStore() : UserStore();
    if (!store || id <= 0)
        return;
    Reported(this, [&] {
        const QString text = store->GetLayoutData(id);
        if (!(predefined ? ApplyPredefinedLayout(text) : ApplyLayout(text)))
            return;  // a pane kept its unsaved work: nothing changed
        // Reached only once the layout has been applied. If the panes refuse or an error is
        // thrown, the settings and the bold item still point to the previous layout.
        if (TTntMemIniFile* ini = GetConfig()) {
            ini->WriteInteger(QString::fromLatin1(General), LastIdKey, id);
            ini->WriteBool(QString::fromLatin1(General), LastDefKey, predefined);
        }
        MarkLastUsedLayout();
    });
}

// Brings the submenu up to date before it shows, and also before SaveIntoLastUsedLayout searches
// its rows.
void TMainReaderForm::PrepareSaveLayoutMenu()
{
    const QList<QAction*> users = UserLayoutItems();
    const int limit = ReadConfigInteger("max.user.layouts", General, 50);
    // With the default limit of 50, the 50th layout can still be added; after that both ways of
    // adding are disabled, while the replace rows below stay usable.
    const bool room = users.size() < limit;
    txtLtSave->setEnabled(room);
    QStringList captions;
    // The proposal is given the captions already in the Layout menu, headings and submenu titles
    // included.
    for (QAction* item : cmdLayout->actions())
        captions << item->text();
    const QString proposed = ProposedLayoutName(captions);
    actLtSaveAs->setText(Translate("rc_lyt_as") + u'\'' + proposed + u'\'');
    // The tooltip holds the bare name, because the visible text has a prefix and quotes around it.
    // Saving reads the name from here, as it does for the replace rows.
    actLtSaveAs->setToolTip(proposed);
    actLtSaveAs->setEnabled(room);
    QList<QAction*> items = cmdSaveCurrentLayout->actions();
    for (qsizetype i = items.size() - 1; i >= 4; --i)
        delete items.at(i);
    for (QAction* user : users) {
        QAction* item = cmdSaveCurrentLayout->addAction(u'\'' + user->text() + u'\'');
        item->setObjectName(QStringLiteral("__user_layout_save__") + user->objectName());
        item->setToolTip(user->text());
        item->setData(LayoutId(user));
        connect(item, &QAction::triggered, this, [this, item] {
            Reported(this, [&] { SaveLayoutAs(item, item->toolTip()); });
        });
    }
}

// Saves the current window layout over the one replaceItem stands for, or as a new one when that
// is null. True means it was stored; the edit in the menu closes the menus only then.
bool TMainReaderForm::SaveLayoutAs(QAction* replaceItem, const QString& name)
{
    if (RefuseBlankName(name, this))
        return false;
    TLayouts* store = UserStore();
    if (!store)
        return false;
    const QString text = CaptureLayout();
    // Replacing changes only the stored data: the layout keeps its name, the limit does not apply
    // and the last used pair is left as it is.
    if (LayoutId(replaceItem) > 0) {
        store->SetLayoutData(LayoutId(replaceItem), text);
        return true;
    }
    if (UserLayoutItems().size() >= ReadConfigInteger("max.user.layouts", General, 50))
        return false;
    const int id = store->AddLayout(name, text, false);
    // The new layout becomes the last used one. This is written before the refill, whose last step
    // reads the settings to choose the bold item.
    if (TTntMemIniFile* ini = GetConfig()) {
        ini->WriteInteger(QString::fromLatin1(General), LastIdKey, id);
        ini->WriteBool(QString::fromLatin1(General), LastDefKey, false);
    }
    FillUserLayouts();
    return true;
}

void TMainReaderForm::SaveIntoLastUsedLayout()
{
    const int last = ReadConfigInteger("last.used.layout.id", General, 0);
    if (ReadConfigBool("last.used.layout.def", General, false) || last == 0)
        return;
    // The shortcut can be pressed without the submenu ever having been opened, so its rows are
    // built first. Since last is not 0 here, the fixed entries cannot match, and if no row has the
    // id, nothing is asked or saved.
    PrepareSaveLayoutMenu();
    for (QAction* item : cmdSaveCurrentLayout->actions()) {
        if (LayoutId(item) != last)
            continue;
        const QString question = LayoutMessage("rc_lyt_update", "Save the current layout in '%s'?", item->toolTip());
        if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION, this) == IDYES)
            SaveLayoutAs(item, item->toolTip());
        return;
    }
}

void TMainReaderForm::PrepareDeleteLayoutMenu()
{
    cmdDeleteLayout->clear();
    for (QAction* user : UserLayoutItems()) {
        QAction* item = cmdDeleteLayout->addAction(u'\'' + user->text() + u'\'');
        item->setObjectName(QStringLiteral("__user_layout_delete__") + user->objectName());
        // A refill of the user layouts deletes the actions this submenu was built from. The
        // guarded pointer then becomes null, and DeleteLayoutItem returns without touching
        // anything.
        connect(item, &QAction::triggered, this, [this, user = QPointer<QAction>(user)] {
            Reported(this, [&] { DeleteLayoutItem(user); });
        });
    }
}

void TMainReaderForm::DeleteLayoutItem(QAction* userItem)
{
    TLayouts* store = UserStore();
    if (!userItem || !store)
        return;
    const QString question =
        LayoutMessage("rc_lyt_confirm_delete", "Are you sure you want to delete the layout \"%s\"?", userItem->text());
    // No is the default button, so pressing Enter by habit does not delete.
    if (AppMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) == IDNO)
        return;
    // The store comes first: if it throws, the item stays in the menu along with its layout.
    store->DeleteLayout(LayoutId(userItem));
    delete userItem;
}

void TMainReaderForm::PrepareRenameLayoutMenu()
{
    cmdRenameLayout->clear();
    for (QAction* user : UserLayoutItems()) {
        // The id is captured rather than the action, because the refill after a rename deletes and
        // recreates the user items.
        const int id = LayoutId(user);
        EditItem(cmdRenameLayout, QStringLiteral("__user_layout_rename__") + user->objectName(),
                                       QStringLiteral("» "), user->text(), [this, id](const QString& name) {
                                           if (RefuseBlankName(name, this))
                                               return false;
                                           bool renamed = false;
                                           Reported(this, [&] {
                                               if (TLayouts* store = UserStore()) {
                                                   store->RenameLayout(id, name);
                                                   renamed = true;
                                               }
                                           });
                                           // The refill puts the new name in its sorted place and
                                           // marks the last used layout again. It is skipped when
                                           // the store was absent or threw, and the false result
                                           // then keeps the edit open.
                                           if (renamed)
                                               FillUserLayouts();
                                           return renamed;
                                       });
    }
}
