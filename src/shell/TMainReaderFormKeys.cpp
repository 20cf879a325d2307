// The main window's keys: every key pressed in the window passes here before the focused
// control sees it, and a key used here never reaches the control. AltGr combinations
// (characters of many keyboard layouts) are left alone.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include "KeyDigits.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TVerseSelectEdit.h"
#include "TfmBibleView.h"
#include "zvMessageBox.h"

namespace {
constexpr Qt::KeyboardModifiers ModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The digit of a digit key; with Shift also the symbol a US layout puts on it, which is
// what the key reports while Shift is down. -1 for any other key.
int DigitOf(int key, bool shift)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (!shift)
        return -1;
    static const int shifted[10] = {Qt::Key_ParenRight, Qt::Key_Exclam,    Qt::Key_At,       Qt::Key_NumberSign,
                                    Qt::Key_Dollar,     Qt::Key_Percent,   Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                    Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    for (int d = 0; d < 10; ++d)
        if (shifted[d] == key)
            return d;
    return -1;
}

// A command that a later part of the program provides, found by its name; null while
// it does not exist or is hidden.
QAction* UsableAction(QObject* owner, const char* name)
{
    QAction* action = owner ? owner->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    return action && action->isVisible() && action->isEnabled() ? action : nullptr;
}

// Runs the named command when it is there; true when it was.
bool RunNamed(QObject* owner, const char* name, bool act)
{
    QAction* action = UsableAction(owner, name);
    if (action && act)
        action->trigger();
    return action != nullptr;
}

// Sees the keys of the main window's widgets before they do.
class TKeyPreview final : public QObject {
public:
    explicit TKeyPreview(TMainReaderForm* main) : QObject(main), m_main(main) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type == QEvent::StatusTip)
            return StatusTip(watched, static_cast<QStatusTipEvent*>(e));
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != m_main)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key no row used travels on to the parents of its widget and comes here
        // again; the one row that acts without using its key acts at the focused control.
        if (k->key() == Qt::Key_Insert && watched != QApplication::focusWidget())
            return false;
        // Before the shortcuts are looked up the key is only claimed; it acts when it
        // is pressed.
        // Digit keys count by their place on the keyboard, whatever the layout types there.
        const int digit = PhysicalDigitOfKey(*k);
        const int key = digit >= 0 ? Qt::Key_0 + digit : k->key();
        if (m_main->FormKeyDown(key, k->modifiers(), type == QEvent::KeyPress)) {
            e->accept();
            return true;
        }
        return false;
    }

private:
    bool StatusTip(QObject* watched, QStatusTipEvent* e)
    {
        // Every hint of the program goes to the main window's status cell, except in a
        // window with a status bar of its own.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w->window() != m_main && qobject_cast<QMainWindow*>(w->window())))
            return false;
        m_main->ShowHint(e->tip());
        return true;
    }

    TMainReaderForm* m_main;
};
}

void TMainReaderForm::CreateKeyCommands()
{
    qApp->installEventFilter(new TKeyPreview(this));
    CreateHotKeys();
}

bool TMainReaderForm::FormKeyDown(int key, Qt::KeyboardModifiers shift, bool act)
{
    // AltGr (also Right Alt with Left Ctrl, which arrives as Ctrl+Alt) types characters.
    if (key == Qt::Key_AltGr || shift.testFlag(Qt::GroupSwitchModifier))
        return false;
    const bool keypad = shift.testFlag(Qt::KeypadModifier);
    const Qt::KeyboardModifiers mods = shift & ModifierKeys;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool withShift = mods.testFlag(Qt::ShiftModifier);
    const bool none = mods == Qt::NoModifier;
    const int digit = DigitOf(key, withShift);

    // Alt with a digit, P or L chooses a tab of the active Bible pane.
    if (alt && !ctrl && (digit >= 0 || key == Qt::Key_P || key == Qt::Key_L)) {
        TfmBibleView* pane = GetActiveBiblePane();
        if (!pane)
            return false;
        if (act) {
            int k = digit >= 0 ? Qt::Key_0 + digit : key;
            pane->readerKeyDown(k, Qt::AltModifier);
        }
        return true;
    }
    // The editor toolbar's font boxes, while they show.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_F || key == Qt::Key_P)) {
        auto* box = findChild<QWidget*>(key == Qt::Key_F ? QStringLiteral("cmbFonts") : QStringLiteral("cmbFontsSize"));
        auto* bar = findChild<QWidget*>(QStringLiteral("tlbxFormat"));
        if (box && bar && bar->isVisible() && box->isVisible()) {
            if (act)
                box->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    if (ctrl && alt && key == Qt::Key_Insert) {
        // An aid for the developer, the key goes on to the editor as well.
        if (act && qobject_cast<RvEditor*>(QApplication::focusWidget()))
            ShowVerseIndexAid();
        return false;
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && keypad && key == Qt::Key_8) {
        if (act) {
            QWidget* focused = QApplication::focusWidget();
            AppMessageBox(focused ? focused->objectName() : QString(), MB_OK, this);
        }
        return true;
    }
    if (key == Qt::Key_F3 && none) {
        if (act)
            actSearch->trigger();
        return true;
    }
    if (key == Qt::Key_F3 && mods == Qt::ShiftModifier) {
        TfmBibleView* pane = GetActiveBiblePane();
        if (!pane)
            return false;
        if (act)
            pane->edtVol->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (key == Qt::Key_F2 && none)
        return RunNamed(this, "actBookSearch", act);
    if (key == Qt::Key_F2 && mods == Qt::ShiftModifier) {
        QWidget* study = m_panes.Active(StudyPaneFamily());
        QWidget* picker = study ? study->findChild<QWidget*>(QStringLiteral("edtVol")) : nullptr;
        if (!picker)
            return false;
        if (act)
            picker->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    // Ctrl with a family's key: its next pane; with Shift as well: its active pane closes.
    if (ctrl && !alt)
        for (const TPaneFamily* family : m_panes.Families()) {
            if (family->CycleKey == 0 || key != family->CycleKey || m_panes.IsEmpty(*family))
                continue;
            if (act) {
                if (!withShift)
                    ActivateNextPane(*family);
                else if (QWidget* active = m_panes.Active(*family))
                    ClosePane(active);
            }
            return true;
        }
    if (key == Qt::Key_F4 && none) {
        if (act) {
            txtVRef->setFocus(Qt::ShortcutFocusReason);
            txtVRef->selectAll();
        }
        return true;
    }
    if (ctrl && !alt && digit >= 0 && !keypad) {
        if (act) {
            if (withShift)
                AddBookmark(digit);
            else
                GoToBookmark(digit);
        }
        return true;
    }
    if (key == Qt::Key_F8 && none)
        return RunNamed(this, "actViewBibleTree", act);
    // The active study pane's topic commands.
    if (ctrl && (key == Qt::Key_N || key == Qt::Key_D)) {
        QWidget* study = m_panes.Active(StudyPaneFamily());
        if (!study)
            return false;
        if (key == Qt::Key_N && mods == Qt::ControlModifier) {
            RunNamed(study, "actNewTopic", act);
            return true;
        }
        if (key == Qt::Key_N && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (act && study->metaObject()->indexOfMethod("EditTopicTitle()") >= 0)
                QMetaObject::invokeMethod(study, "EditTopicTitle");
            return true;
        }
        if (key == Qt::Key_D && withShift) {
            RunNamed(study, "cmdDelete", act);
            return true;
        }
    }
    return false;
}

void TMainReaderForm::ActivateNextPane(const TPaneFamily& family)
{
    const QList<QWidget*> panes = m_panes.Panes(family);
    if (panes.isEmpty())
        return;
    const qsizetype at = panes.lastIndexOf(m_panes.Active(family));
    qsizetype next = 0;
    if (at < 0)
        next = panes.size() > 1 ? 1 : 0;
    else if (at < panes.size() - 1)
        next = at + 1;
    QWidget* pane = panes.at(next);
    // A lone Bible pane is already active: it is let go first so that it takes the
    // keyboard again.
    if (auto* bible = qobject_cast<TfmBibleView*>(pane); bible && panes.size() == 1)
        bible->SetActive(false);
    MakeActive(pane);
    if (pane->metaObject()->indexOfMethod("ActivateInput()") >= 0)
        QMetaObject::invokeMethod(pane, "ActivateInput");
}

void TMainReaderForm::ShowVerseIndexAid()
{
    const int index = CurrentRefIndex;
    TfmBibleView* pane = GetActiveBiblePane();
    TVolume* bible = pane ? pane->ActiveVolume() : nullptr;
    const int first = bible ? bible->GetFirstVerse() : 1;
    QWidget* focused = QApplication::focusWidget();
    const QString prompt = QStringLiteral("Current verse index: ") + QString::number(index) + QStringLiteral(", NT: ") +
                           QString::number(index - 23145) + u'\n' + QStringLiteral("Active control: ") +
                           (focused ? focused->objectName() : QString()) + QStringLiteral("\n\n") +
                           QStringLiteral("Insert verse number (file line number):");
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QStringLiteral("View/Set current verse index"), prompt,
                                                 QLineEdit::Normal, QString::number(index - first + 1), &ok);
    if (!ok)
        return;
    bool number = false;
    const int line = answer.trimmed().toInt(&number);
    const qint64 verse = qint64(first) + line - 1;
    // A typed number outside the Bible's verses moves nothing.
    if (!number || !pane || verse < 1 || verse > MaxVerseIndex)
        return;
    pane->SetVerseAbsolute(int(verse));
}
