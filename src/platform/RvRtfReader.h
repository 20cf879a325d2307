#pragma once
// Reads RTF (and the native stream, which is RTF with the program's own ignorable
// {\*\zv...} groups) into a document part. It reads what the markup converter writes
// and what publishers' module topics hold: font and colour tables (\cfN counts table
// entries from 0, the first entry being the one right after "\colortbl"), \uN with
// negative and surrogate values, \'hh by the font's character set or the document's
// code page, character and paragraph formatting, HYPERLINK fields (nested too) whose
// targets become item tags, tables, pictures, bookmarks as checkpoints.
// Any input is safe: broken groups, runaway nesting, huge numbers, truncated data and
// bad \bin lengths end in a document of whatever could be read.
#include <functional>
#include <QByteArray>
#include "RvDocument.h"

enum class RvStyleMode {
    AddIfNeeded,   // reuse an equal style of the sheet, else append one
    UseSpecified,  // every item takes the given style (links: that style made a link)
};

// How the styles stored in a native stream come in.
enum class RvNativeStyles {
    Merge,    // each stored style maps to an equal style of the sheet, else is appended
    Replace,  // the stream's sheet replaces the document's styles (whole documents)
    Ignore,   // stored style numbers are ignored; formatting comes from the RTF
};

enum class RvLoadFormat { Text, Html, Rtf, Native, Url, Other };

// Called for every hyperlink while loading. target: the decoded link target; extras:
// the rest of the field instruction. The hook may change the text style, the tag (by
// default the target) and the item name.
using RvReadHyperlinkHook = std::function<void(const QByteArray& target, const QByteArray& extras,
                                               RvLoadFormat format, int& styleNo, QByteArray& tag,
                                               QString& itemName)>;

struct RvRtfReadOptions {
    RvStyleMode textStyleMode = RvStyleMode::AddIfNeeded;
    int textStyleNo = 0;
    RvStyleMode paraStyleMode = RvStyleMode::AddIfNeeded;
    int paraStyleNo = 0;
    bool unicodeOnly = true;  // styles made while reading are marked Unicode
    RvNativeStyles nativeStyles = RvNativeStyles::Merge;
    RvReadHyperlinkHook onReadHyperlink;
};

struct RvRtfReadResult {
    bool ok = false;        // false when the data does not start with an RTF group
    int firstNewItem = -1;  // index in the target part of the first item read
    bool native = false;    // the data carried the program's native groups
};

namespace RvRtfReader {
// Appends the RTF to `target` (the document's main part when null), which must
// belong to `doc` (its sheet receives the styles).
RvRtfReadResult Read(const QByteArray& rtf, RvDocument& doc, RvPart* target = nullptr,
                     const RvRtfReadOptions& options = {});
// True when the bytes, after blanks and a UTF-8 byte-order mark, begin with "{\rtf".
bool LooksLikeRtf(const QByteArray& data);
}
