#include "zvTntRichViewEdit.h"
#include <QApplication>
#include <QKeyEvent>

void TTntRichViewEdit::WMChar(quint32 charParam)
{
    if (IgnoreNextChar) {
        IgnoreNextChar = false;
        return;
    }
    const char16_t code = char16_t(charParam & 0xFFFF);
    if (code == 255) {
        // A UTF-16 code unit outside the system code page, low byte first.
        const char16_t unit = char16_t(charParam >> 16);
        if (textCursor().hasSelection() && !DeleteSelection())
            return;
        InsertText(QString(QChar(unit)));
        return;
    }
    // Any other character goes the way a typed key goes.
    const QChar ch(code);
    const int key = code == 8 ? Qt::Key_Backspace : code == 13 ? Qt::Key_Return : code == 9 ? Qt::Key_Tab : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key ? QString() : QString(ch));
    keyPressEvent(&press);
}
