#pragma once
// A document as HTML for other programs (the clipboard's "text/html"): the text with its
// fonts, sizes, colours, paragraphs and tables as laid out at 96 pixels per inch. Links
// into this program are not carried: they would lead nowhere elsewhere.
#include <QString>
#include "RvDocument.h"

namespace RvHtmlExport {
QString FromDocument(RvDocument& doc);
}
