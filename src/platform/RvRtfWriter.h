#pragma once
// Writes documents (or a selection of one part) as RTF. Each text run carries its
// whole formatting, links become HYPERLINK fields whose targets are the items' tags
// (bytes that RTF or the field syntax cannot carry are percent-encoded; the reader
// decodes them), tables become rows of cells (nested tables as Word writes them),
// pictures keep their bytes (GIF, BMP and icons as PNG).
// The native stream is the same RTF plus the program's ignorable groups: the whole
// style sheet, each item's style numbers, tag and name, checkpoints with their tags,
// breaks, controls, empty items and table looks, so that reading it back gives the
// same document while any other RTF reader still shows it.
#include <QByteArray>
#include "RvDocument.h"

struct RvRtfWriteOptions {
    bool native = false;
    // For other programs (the clipboard): only links to the web or mail stay links; a
    // link into this program would lead nowhere there, so its text is written plain.
    bool outsideLinksOnly = false;
};

// The options for RTF that leaves the program.
inline RvRtfWriteOptions RvRtfForOtherPrograms()
{
    RvRtfWriteOptions o;
    o.outsideLinksOnly = true;
    return o;
}

namespace RvRtfWriter {
QByteArray Write(const RvDocument& doc, const RvRtfWriteOptions& options = {});
QByteArray WritePart(const RvDocument& doc, const RvPart& part, const RvRtfWriteOptions& options = {});
// Items [firstItem, lastItem] of a part; text items are cut at the character offsets
// (0-based: from firstOffset in the first item up to lastOffset in the last).
QByteArray WriteRange(const RvDocument& doc, const RvPart& part, int firstItem, int firstOffset,
                      int lastItem, int lastOffset, const RvRtfWriteOptions& options = {});
inline QByteArray WriteNative(const RvDocument& doc) { return Write(doc, {true}); }
}
