// The ten Bible bookmarks (slots 0..9, one verse each, kept in config.ini) and their
// toolbar: add, add into a chosen slot, view, delete all, and one button per slot whose
// right-click offers to delete it. Ctrl+digit and Ctrl+Shift+digit reach them from the
// whole window (the window's keys).
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include "DockToolbars.h"
#include "TMainReaderForm.h"
#include "TTntMemIniFile.h"
#include "zvDockAreas.h"
#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {
const QString Section = QStringLiteral("bookmarks");

// Slots in the order a bookmark without a chosen slot takes them, and the buttons show.
constexpr int SlotOrder[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

QString KeyOf(int slot)
{
    return QStringLiteral("Bookmark") + QString::number(slot);
}

QString VerseText(int verse)
{
    return GlobalUtils::VerseRangeToDisplayText(verse, 1, 0);
}

// A translated text with its one "%s" filled; a broken translation falls back to the
// English text.
QString Filled(const char* key, const char* english, const QString& value)
{
    // The translation, the fallback and the value all meet as UTF-8 bytes; only the finished text
    // becomes a QString.
    return QString::fromUtf8(SafeFormatOr(TranslateUtf8(key), english, value.toUtf8()));
}

QAction* NewAction(QObject* owner, const char* name, const QString& text, const QString& hint)
{
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}
}

// The config is the one store of the bookmarks; the ten slot actions made here only mirror it.
// They must all exist before RefreshBookmarks runs at the end, as it uses each without a test.
void TMainReaderForm::CreateBookmarkCommands()
{
    tlbxBkm = new QToolBar(QStringLiteral("Bookmarks"), this);
    tlbxBkm->setObjectName(QStringLiteral("tlbxBkm"));
    tlbxBkm->setOrientation(Qt::Vertical);
    actAddBkm = NewAction(this, "actAddBkm", QStringLiteral("Add bookmark"), QStringLiteral("Add Bible bookmark"));
    actAddBkm->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // Added to the window itself, so the shortcut does not depend on the toolbar being visible.
    addAction(actAddBkm);
    // -1 stands for no chosen slot: AddBookmark then looks for a free one.
    connect(actAddBkm, &QAction::triggered, this, [this] { AddBookmark(-1); });
    actAddBkmTo = NewAction(this, "actAddBkmTo", QStringLiteral("Add bookmark to index (Ctrl+Shift+[0-9])"),
                            QStringLiteral("Add Bible bookmark to specified index (Ctrl+Shift+[0-9])"));
    connect(actAddBkmTo, &QAction::triggered, this, [this] {
        QList<QAction*> items;
        // All ten slots are offered, filled or not; AddBookmark asks before it replaces a
        // bookmark.
        for (int slot : SlotOrder) {
            // Made without a parent, since the menu does not exist yet; ShowBookmarkPopup adopts
            // it.
            auto* item = new QAction(QStringLiteral(" [") + QString::number(slot) + QStringLiteral("] "));
            connect(item, &QAction::triggered, this, [this, slot] { AddBookmark(slot); });
            items.append(item);
        }
        ShowBookmarkPopup(items, QCursor::pos());
    });
    actDelAllBkm = NewAction(this, "actDelAllBkm", QStringLiteral("Delete all bookmarks"),
                             QStringLiteral("Delete all Bible bookmarks"));
    connect(actDelAllBkm, &QAction::triggered, this, [this] { DeleteAllBookmarks(); });
    actGotoBkm =
        NewAction(this, "actGotoBkm", QStringLiteral("View bookmark"), QStringLiteral("View Bible bookmark"));
    connect(actGotoBkm, &QAction::triggered, this, [this] {
        QList<QAction*> items;
        // Lists only the filled slots, from 0 up to 9, unlike the buttons, which end with 0.
        for (int slot = 0; slot < 10; ++slot)
            if (const int verse = BookmarkVerse(slot)) {
                auto* item = new QAction(u'[' + QString::number(slot) + QStringLiteral("]: ") + VerseText(verse));
                connect(item, &QAction::triggered, this, [this, slot] { GoToBookmark(slot); });
                items.append(item);
            }
        // With no bookmarks there is nothing to choose, so no empty menu appears.
        if (!items.isEmpty())
            ShowBookmarkPopup(items, QCursor::pos());
    });
    // The bar stands upright beside the text: its buttons show pictures (or a sign when
    // the style has none), the captions are for menus and hints.
    const struct {
        QAction* action;
        QStyle::StandardPixmap icon;
        const char* sign;
    } commands[] = {{actAddBkm, QStyle::SP_FileDialogNewFolder, "+"},
                    {actAddBkmTo, QStyle::SP_FileDialogDetailedView, "+#"},
                    {actDelAllBkm, QStyle::SP_TrashIcon, "x"},
                    {actGotoBkm, QStyle::SP_ArrowRight, ">"}};
    for (const auto& c : commands) {
        c.action->setIcon(style()->standardIcon(c.icon));
        c.action->setIconText(QString::fromLatin1(c.sign));
        tlbxBkm->addAction(c.action);
    }
    tlbxBkm->addSeparator();
    for (int slot = 0; slot < 10; ++slot) {
        // The digit is the action's text, and RefreshBookmarks reads it back to name the keys in
        // the hints, so a change of this text changes them as well.
        m_bkm[slot] = NewAction(this, "", QString::number(slot), QString());
        m_bkm[slot]->setObjectName(QStringLiteral("actBkm") + QString::number(slot));
        m_bkm[slot]->setData(0);
        connect(m_bkm[slot], &QAction::triggered, this, [this, slot] { GoToBookmark(slot); });
    }
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    for (int slot : SlotOrder) {
        tlbxBkm->addAction(m_bkm[slot]);
        // The toolbar creates the button when the action is added, so it can be fetched only after
        // addAction.
        QWidget* button = tlbxBkm->widgetForAction(m_bkm[slot]);
        button->setFont(bold);
        // A right-click on a set slot offers to delete it.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives a point within the button, while the popup needs a place on the screen.
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, slot, button](const QPoint& at) { tlbxBkmMouseUp(slot, button->mapToGlobal(at)); });
    }
    // At the left edge of the Bible area.
    DockAreas()->tbxdckBkm->Place(tlbxBkm, 0, 0);
    RefreshBookmarks();
}

// A slot outside 0..9 throws here, whereas BookmarkVerse answers 0 for it.
QAction* TMainReaderForm::GetBookmarkAction(int slot) const
{
    if (slot < 0 || slot > 9)
        throw EZvError(QStringLiteral("Invalid bookmark index"));
    return m_bkm[slot];
}

// The other methods ask this one whether a slot is filled. As verses count from 1, 0 can stand for
// an empty slot, a missing config and a bad slot number alike.
int TMainReaderForm::BookmarkVerse(int slot)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini || slot < 0 || slot > 9)
        return 0;
    // A value edited by hand, or left by another program, that names no verse is an
    // empty slot.
    const int verse = ini->ReadInteger(Section, QStringLiteral("bookmark") + QString::number(slot), 0);
    // A stored -5, or MaxVerseIndex + 1, comes back as 0, so callers can use the result as a verse
    // index without a further range check.
    return verse >= 1 && verse <= MaxVerseIndex ? verse : 0;
}

// Must follow each change to the stored bookmarks, or the buttons keep showing the old state.
void TMainReaderForm::RefreshBookmarks()
{
    for (int slot = 0; slot < 10; ++slot) {
        QAction* a = m_bkm[slot];
        const int verse = BookmarkVerse(slot);
        a->setData(verse);
        // An empty slot's action is disabled, so clicking it does nothing.
        a->setEnabled(verse > 0);
        // For slot 3 a filled hint ends in " (Ctrl+3)", while an empty one has the 3 put into the
        // text that tells how to set it.
        const QString hint = verse > 0 ? VerseText(verse) + QStringLiteral(" (Ctrl+") + a->text() + u')'
                                       : Filled("rc_bm_none_hint",
                                                "[no bookmark defined - press Ctrl+Shift+%s to set this bookmark]",
                                                a->text());
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
}

// Takes a slot from 0 to 9, or a negative number for the first free one. Each question can end the
// method, and nothing is written until all are answered with yes.
void TMainReaderForm::AddBookmark(int slot)
{
    TTntMemIniFile* ini = GetConfig();
    // Read once, so the verse asked about is the verse stored, even if the current place moves
    // while a question is open.
    const int verse = CurrentRefIndex;
    if (!ini || verse < 1 || verse > MaxVerseIndex)
        return;
    // The second button, No, is the default, so a hasty Enter changes nothing.
    const uint32_t question = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    for (int s = 0; s < 10; ++s)
        if (BookmarkVerse(s) == verse) {
            if (AppMessageBox(Filled("rc_msg_bm_exists",
                                     "You already have a bookmark on \"%s\"\nWould you like to add another one?",
                                     VerseText(verse)),
                              question, this) != IDYES)
                return;
            // One warning is enough: a verse held in slots 2 and 5 is asked about at slot 2 only.
            break;
        }
    if (slot >= 0) {
        if (BookmarkVerse(slot) > 0
            && AppMessageBox(Translate("rc_msg_bm_confirm_overwrite"), question, this) != IDYES)
            return;
    } else {
        // Takes the first empty slot in button order: with 1 and 2 filled it is 3, and slot 0 is
        // used last.
        for (int s : SlotOrder)
            if (BookmarkVerse(s) == 0) {
                slot = s;
                break;
            }
        // Still negative when the loop found no empty slot. Nothing is replaced then, since the
        // user named no slot to give up.
        if (slot < 0) {
            AppMessageBox(Translate("rc_msg_bm_no_more_vacancies"), MB_OK, this);
            return;
        }
    }
    ini->WriteInteger(Section, KeyOf(slot), verse);
    RefreshBookmarks();
}

void TMainReaderForm::GoToBookmark(int slot)
{
    const int verse = BookmarkVerse(slot);
    // Tested before a pane is asked for, so an empty slot does not bring one up.
    if (verse == 0)
        return;
    if (TfmBibleView* pane = EnsureActiveBiblePane())
        pane->GoToVerse(verse);
}

// Asks nothing itself; on the toolbar, picking the named entry in the right-click menu is the
// confirmation.
void TMainReaderForm::DeleteBookmark(int slot)
{
    if (TTntMemIniFile* ini = GetConfig())
        ini->DeleteKey(Section, KeyOf(slot));
    RefreshBookmarks();
}

void TMainReaderForm::DeleteAllBookmarks()
{
    TTntMemIniFile* ini = GetConfig();
    bool any = false;
    // Once a filled slot is found, the remaining ones are not read. Without a config each slot
    // counts as empty, so any stays false.
    for (int slot = 0; slot < 10; ++slot)
        any = any || BookmarkVerse(slot) > 0;
    if (!ini || !any)
        return;
    if (AppMessageBox(Translate("rc_msg_bm_confirm_deleteall"), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this)
        == IDNO)
        return;
    // Removes the whole section, so nothing else may be kept under that name.
    ini->EraseSection(Section);
    RefreshBookmarks();
}

void TMainReaderForm::tlbxBkmMouseUp(int slot, const QPoint& globalPos)
{
    const int verse = BookmarkVerse(slot);
    if (verse == 0)
        return;
    // The entry names the verse, so the user sees what will go before choosing it.
    auto* item = new QAction(Filled("rc_bm_mnu_bm_delete", "Delete bookmark \"%s\"", VerseText(verse)));
    connect(item, &QAction::triggered, this, [this, slot] { DeleteBookmark(slot); });
    ShowBookmarkPopup({item}, globalPos);
}

// Takes over the items: each becomes a child of the menu and is deleted with it when the next
// popup replaces it. Callers must not keep or delete them.
void TMainReaderForm::ShowBookmarkPopup(const QList<QAction*>& items, const QPoint& at)
{
    // One menu serves every bookmark popup; it is made afresh each time.
    delete m_bkmPopup;
    m_bkmPopup = new QMenu(this);
    m_bkmPopup->setObjectName(QStringLiteral("pmBookmarks"));
    for (QAction* item : items) {
        // addAction alone does not make the menu the owner, and parentless items would never be
        // freed.
        item->setParent(m_bkmPopup);
        m_bkmPopup->addAction(item);
    }
    // popup returns at once, unlike exec, so the menu has to outlive this call and is kept in
    // m_bkmPopup. It opens 5 pixels below the given point.
    m_bkmPopup->popup(at + QPoint(0, 5));
}
