/*
 * Wraps an HTML fragment in a small fixed document and puts it on the clipboard together with its
 * plain text. The same document also forms the body of a block with a header of byte offsets.
 * CopyLinesToClipboard builds both forms from a list of lines and passes them to
 * CopyHtmlToClipboard, which does the writing.
 */
#include "zvHtmlClipboard.h"
#include "RvPlainText.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include "zvStudyTools.h"

namespace Utils2 {

namespace {

const QByteArray DocumentStart = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
const QByteArray BodyStart =
    "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body><!--StartFragment-->";
const QByteArray DocumentEnd = "<!--EndFragment--></body></html>";

// An offset of 345 is written as 00000345. Longer numbers are not cut, so one of nine digits would
// change the header length.
QByteArray Offset(const char* name, qsizetype value)
{
    return QByteArray(name) + QByteArray::number(value).rightJustified(8, '0') + "\r\n";
}

} // namespace

QByteArray HtmlClipboardDocument(const QByteArray& fragment)
{
    return DocumentStart + BodyStart + fragment + DocumentEnd;
}

QByteArray HtmlClipboardBlock(const QByteArray& fragment)
{
    // The header has a fixed length (every number is eight digits), so the offsets are
    // known before it is written.
    const qsizetype headerLength = 97;
    // BodyStart ends with the start comment, so the fragment begins right behind it.
    const qsizetype startFragment = headerLength + DocumentStart.size() + BodyStart.size();
    const qsizetype endFragment = startFragment + fragment.size();
    // The 97 bytes are 13 for this line, then 20, 18, 24 and 22 for the four offset lines, each
    // counted with its line end.
    QByteArray block = "Version:1.0\r\n";
    block += Offset("StartHTML:", headerLength);
    block += Offset("EndHTML:", endFragment + DocumentEnd.size());
    block += Offset("StartFragment:", startFragment);
    block += Offset("EndFragment:", endFragment);
    Q_ASSERT(block.size() == headerLength);
    block += HtmlClipboardDocument(fragment);
    // The closing zero lies outside EndHTML, which counts only up to the end of the document.
    block += '\0';
    return block;
}

void CopyHtmlToClipboard(const QByteArray& fragment, const QString& plainText, bool suspendViewer)
{
    if (suspendViewer)
        StudyTools::SuspendWatch();
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(HtmlClipboardDocument(fragment)));
    data->setText(RvPlainText::ForClipboard(plainText));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    if (suspendViewer)
        StudyTools::ResumeWatch();
}

void CopyLinesToClipboard(const QStringList& lines, bool suspendViewer)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString& line : lines)
        escaped << line.toHtmlEscaped();
    CopyHtmlToClipboard(escaped.join(QStringLiteral("<br>")).toUtf8(), lines.join(u'\n'), suspendViewer);
}

} // namespace Utils2
