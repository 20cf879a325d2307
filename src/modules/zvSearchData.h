#pragma once
// Plain text of topic content: what the search data stores and the study pane shows as
// text. One line per paragraph (lines joined by CR LF), text only, no pictures.
#include <QByteArray>
#include <QString>

enum class TPlainTextResult {
    Text,    // the content gave text (possibly empty lines only)
    NoText,  // nothing to convert: empty content, an empty document, a type without text
    Failed   // the content could not be read as its type says
};

// Converts one content of the given type ("rtf" or empty: RTF, plain content wrapped into
// RTF first; "rvf": this program's native stream; any other type: no text).
TPlainTextResult ConvertContentToPlainText(const QByteArray& content, const QByteArray& contentType,
                                           QString& text);
