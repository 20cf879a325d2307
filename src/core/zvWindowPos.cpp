/*
 * Reads screen, font and input state straight from the running Qt application and wraps plain text
 * at a pixel width. Nothing is cached, so each call reflects the state at that moment.
 * ScreenPixelsPerInch feeds both the scaling and the menu font height, with 96 as the neutral
 * density.
 */
#include "zvWindowPos.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTextLayout>
#include "zvMulDiv.h"
#include "zvStrings.h"

namespace {
// The lines of one paragraph as the layout breaks them at the width.
QStringList WrapParagraph(const QString& text, int width, const QFont& font)
{
    // An empty paragraph yields one empty line, so blank lines survive the join in WrapText.
    if (text.isEmpty())
        return {QString()};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what breaks the line, so it must come before the start and length
        // are read.
        line.setLineWidth(width);
        // The blank a line broke at is not part of the line, as in a word-wrapping edit.
        QString piece = text.mid(line.textStart(), line.textLength());
        while (piece.size() > 0 && piece.back().isSpace())
            piece.chop(1);
        lines.append(piece);
    }
    layout.endLayout();
    return lines;
}
}

namespace GlobalUtils {

int ScreenPixelsPerInch()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

int ScaleByDpi(int value)
{
    return ScaleByDpi(value, ScreenPixelsPerInch());
}

int ScaleByDpi(int value, int pixelsPerInch)
{
    // For example, 10 at 120 pixels per inch gives 1200 / 96 = 12.5, rounded to 13.
    return pixelsPerInch == 96 ? value : MulDiv(value, pixelsPerInch, 96);
}

int GetScreenTextHeight(const QByteArray& fontName, int fontSize, const QString& text)
{
    QFont font(QString::fromUtf8(fontName));
    // Qt needs a point size above zero, so zero and negative sizes become 8.
    font.setPointSize(fontSize > 0 ? fontSize : 8);
    // Newlines in the text count as line breaks, so several lines give their combined height.
    return QFontMetrics(font).size(0, text).height();
}

QString WrapText(const QString& text, int width)
{
    QStringList paragraphs;
    SplitWideString(text, u'\r', paragraphs);
    const QFont font = QGuiApplication::font();
    QStringList lines;
    for (const QString& p : paragraphs)
        lines += WrapParagraph(p, width, font);
    return lines.join(u'\r');
}

int GetMenuFontHeight()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A font set in points reports -1 here and falls through to the conversion: 9 points at 96
    // gives -12.
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    if (font.pointSizeF() > 0)
        return -qRound(font.pointSizeF() * ScreenPixelsPerInch() / 72.0);
    return -11;
}

bool IsShiftDown()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

bool IsCtrlDown()
{
    return QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
}

bool IsAltDown()
{
    return QGuiApplication::keyboardModifiers() & Qt::AltModifier;
}

bool IsRightButtonDown()
{
    // Qt reports buttons by role after the system's swapping.
    return QGuiApplication::mouseButtons() & Qt::RightButton;
}

QObject* FindParentByClassName(QObject* control, const QByteArray& className)
{
    for (QObject* o = control; o; o = o->parent())
        if (qstricmp(o->metaObject()->className(), className.constData()) == 0)
            return o;
    return nullptr;
}

}
