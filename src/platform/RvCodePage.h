#pragma once
// Single- and multi-byte code pages of RTF text: the character set of a font names
// a code page, and bytes in that code page are turned into UTF-16. Decoders are kept
// per thread, so readers on several threads never share conversion state.
#include <QByteArrayView>
#include <QString>

namespace RvCodePage {
// The code page of a font character set (\fcharsetN); `fallback` for the default set
// (1) and for sets that name no code page.
int FromCharset(int charset, int fallback);
// The font character set that best stands for a code page (for writing \fcharset).
int ToCharset(int codePage);
// Appends the bytes decoded from the code page (1252 when the code page is unknown).
void Decode(QByteArrayView bytes, int codePage, QString& out);
// Encodes one character to the code page; false when it has no form there.
bool EncodeChar(QChar ch, int codePage, QByteArray& out);
}
