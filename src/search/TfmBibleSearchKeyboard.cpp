// The Bible search pane's on-screen keyboard: the commands that drop it down and the
// handling of its keys in the search input.
#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include "TfmBibleSearch.h"
#include "uFrmVirtualKeyboard.h"

namespace {
// One keyboard for the whole program, owned by the window it first dropped down from.
QPointer<TfrmVirtualKeyboard> Keyboard;
}

TfrmVirtualKeyboard* TfmBibleSearch::VirtualKeyboard()
{
    return Keyboard;
}

void TfmBibleSearch::InitVirtualKeyboard()
{
    QMenu* options = cmdOptions->menu();
    cmdVirtualKeyboard = new QAction(QStringLiteral("On-screen keyboard"), options);
    cmdVirtualKeyboard->setObjectName(QStringLiteral("cmdVirtualKeyboard"));
    cmdVirtualKeyboard->setToolTip(QStringLiteral("Type letters of the Bible's language with the mouse"));
    // Before "Clear", which stays last.
    options->insertAction(options->findChild<QAction*>(QStringLiteral("cmdClear")), cmdVirtualKeyboard);
    connect(cmdVirtualKeyboard, &QAction::triggered, this, &TfmBibleSearch::cmdVirtualKeyboardClick);

    QWidget* ops = findChild<QWidget*>(QStringLiteral("tbxOps"));
    cmdVirtualKeyboard2 = new QToolButton(ops);
    cmdVirtualKeyboard2->setObjectName(QStringLiteral("cmdVirtualKeyboard2"));
    cmdVirtualKeyboard2->setText(cmdVirtualKeyboard->text());
    cmdVirtualKeyboard2->setToolTip(cmdVirtualKeyboard->toolTip());
    if (auto* row = qobject_cast<QBoxLayout*>(ops->layout()))
        row->addWidget(cmdVirtualKeyboard2);
    connect(cmdVirtualKeyboard2, &QToolButton::clicked, this, &TfmBibleSearch::cmdVirtualKeyboardClick);
}

void TfmBibleSearch::cmdVirtualKeyboardClick()
{
    TVolume* volume = AskActiveView().Volume;
    if (!volume)
        return;
    // Reading a Bible's letters the first time walks its whole text.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestoreCursor {
        ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;
    QWidget* owner = window();
    if (!Keyboard)
        Keyboard = new TfrmVirtualKeyboard(owner);
    rvInput->setFocus();
    const QPoint below = rvInput->mapToGlobal(QPoint(0, rvInput->height()));
    Keyboard->setGeometry(below.x(), below.y(), rvInput->width(), Keyboard->height());
    Keyboard->SetupForVolume(volume, rvInput->font().family());
    Keyboard->OnKey = [pane = QPointer<TfmBibleSearch>(this)](int key) {
        if (pane)
            pane->VirtualKeyPressed(key);
    };
    // The drop-down does not take the activation: the input keeps its caret, where the
    // keys type, and a window that activates while it opens cannot close it again.
    Keyboard->Popup(owner, below.x(), below.y(), rvInput->width(), Keyboard->height());
}

void TfmBibleSearch::VirtualKeyPressed(int code)
{
    if (code == TfrmVirtualKeyboard::KeyClose) {
        if (Keyboard)
            Keyboard->ClosePopup();
        rvInput->setFocus();
        return;
    }
    if (code == TfrmVirtualKeyboard::KeyDelete) {
        rvInput->backspace();
        return;
    }
    if (code <= 0)
        return;
    const char32_t character = char32_t(code);
    rvInput->insert(QString::fromUcs4(&character, 1));
}
