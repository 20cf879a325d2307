#pragma once
// Plain text of rich-text documents: the text search data and the study pane store.
// One output line per paragraph (and per line break inside one), lines joined by
// CR LF, text and tab items only (pictures, breaks and controls leave nothing), table
// cells row by row, each cell on lines of its own. Works on any thread: it touches no
// widget, font or layout.
#include <QByteArray>
#include <QString>
#include "RvDocument.h"

namespace RvPlainText {
QString FromPart(const RvPart& part);
inline QString FromDocument(const RvDocument& doc) { return FromPart(doc.Main()); }

// Content typed "rtf" (or untyped): when its first 50 bytes hold no "{\rtf" it is a
// bare RTF body and gets the fixed module header around it. False when nothing could
// be loaded or the document is empty; `text` is then empty.
bool FromRtfContent(const QByteArray& content, QString& text);
// Content typed "rvf": this program's native stream (RTF). A binary rich-text stream
// whose format is not described cannot be read: false.
bool FromNativeContent(const QByteArray& content, QString& text);
// The header put around bare RTF bodies (198 bytes).
QByteArray BareRtfHeader();
// Text for the desktop's clipboard: lines end as this system's programs expect (LF on
// Linux), whatever the document's own CR LF.
QString ForClipboard(QString text);
}
