#pragma once
// What a topic's stored bytes are. Search data, rendering and content sniffing all ask
// these functions, so a content counts as RTF (or meta, or plain) the same way everywhere.
#include <QByteArray>
#include <QString>

namespace ContentTypes {
inline constexpr const char* Rtf = "rtf";
inline constexpr const char* Rvf = "rvf";
inline constexpr const char* Meta = "meta";
// The picture types a topic may hold ("bmp", "jpg", "jpeg", "gif", "png", "ico", "emf", "wmf").
bool IsPictureType(const QByteArray& contentType);
// Types whose content is text that can be turned into plain text: "rtf", "rvf" and empty.
bool IsTextType(const QByteArray& contentType);
} // namespace ContentTypes

// True when the content, after leading blanks (space, tab, CR, LF) and a UTF-8 byte-order
// mark, begins with "{\rtf".
bool IsRtfContent(const QByteArray& content);
// True when the content's first line begins with the meta marker "meta=_zvmgc_".
bool IsMetaContent(const QByteArray& content);

// The type a content shows by itself, for entries that carry no type: "rvf" when the
// content has a CR and its first line looks like a native stream header (three numbers
// separated by blanks), else "rtf" for RTF content, else "meta" for a meta text, else empty.
QByteArray SniffContentType(const QByteArray& content);

// Plain (non-RTF) content is UTF-8; bytes that are not valid UTF-8 are read as code page
// 1252, the encoding older modules stored such text in.
QString DecodePlainContent(const QByteArray& content);

// The fixed header that plain content gets when it is shown or indexed as RTF (198 bytes).
const QByteArray& PlainRtfHeader();
// RTF content from its "{\rtf" on (leading blanks dropped). Any other content becomes a
// whole RTF document: the header, the content with every character beyond ASCII written
// as a \u escape (so the text keeps its own encoding whatever code page the header names)
// and the closing brace. Control words in such content still work.
QByteArray ContentToRtfDocument(const QByteArray& content);
