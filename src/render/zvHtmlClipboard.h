#pragma once
// Short linked texts for the clipboard (the references of a verse list, the current verse
// of the status bar): an HTML fragment together with its plain-text form, so that word
// processors paste links and plain editors paste lines.
//
// The desktop's clipboard takes "text/html" as a whole document; the block with the byte
// offsets that some systems want in front of it is built here as well, for the programs
// that still read that header.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Utils2 {

// The clipboard HTML block of a UTF-8 fragment: the "Version:1.0" header with the
// zero-padded offsets of the document and the fragment, the document around the
// fragment, and a closing zero byte.
QByteArray HtmlClipboardBlock(const QByteArray& fragment);
// The document part of that block (from "<!DOCTYPE" to "</html>"), as "text/html" carries it.
QByteArray HtmlClipboardDocument(const QByteArray& fragment);

// Puts the fragment (UTF-8 HTML) and the plain text on the clipboard. With suspendViewer
// the clipboard verse viewer does not react to this write.
void CopyHtmlToClipboard(const QByteArray& fragment, const QString& plainText, bool suspendViewer);
// Lines of plain text (references, titles): each escaped for HTML, joined by line breaks
// in the fragment and by new lines in the text.
void CopyLinesToClipboard(const QStringList& lines, bool suspendViewer);

} // namespace Utils2
