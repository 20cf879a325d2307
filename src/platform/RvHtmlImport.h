#pragma once
// HTML into a document through Qt's HTML reader. Links become link items tagged with
// their targets (through the hyperlink hook when one is given), tables become tables,
// horizontal rules breaks, and pictures come only from "data:" addresses: HTML from
// modules never makes the program read local files or the network.
#include <QByteArray>
#include <QString>
#include "RvDocument.h"
#include "RvRtfReader.h"

struct RvHtmlOptions {
    QString defaultFont = QStringLiteral("Tahoma");
    int defaultSizePt = 9;
    RvColor defaultColor = RvRgb(0, 0, 0);
    RvReadHyperlinkHook onReadHyperlink;
};

namespace RvHtmlImport {
// Appends UTF-8 HTML to a part of the document (the main part when null).
void Append(const QByteArray& html, RvDocument& doc, RvPart* target = nullptr, const RvHtmlOptions& options = {});
}
