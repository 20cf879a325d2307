/*
 * Checks that data opens like RTF, then lets an RvRtfParser run over it once and append to the
 * chosen part.
 */
#include "RvRtfReader.h"
#include "RvRtfParser.h"

bool RvRtfReader::LooksLikeRtf(const QByteArray& data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

RvRtfReadResult RvRtfReader::Read(const QByteArray& rtf, RvDocument& doc, RvPart* target,
                                  const RvRtfReadOptions& options)
{
    RvRtfReadResult result;
    // Without an RTF opening the document stays untouched. Past this test ok becomes true, however
    // little could be read.
    if (!LooksLikeRtf(rtf))
        return result;
    RvRtfParser p(rtf, doc, target ? *target : doc.Main(), options);
    p.Run();
    result.ok = true;
    result.firstNewItem = p.FirstNewItem();
    result.native = p.IsNative();
    return result;
}
