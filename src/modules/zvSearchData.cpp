/*
 * Turns stored topic content into plain text by way of RTF: the content type picks the route, the
 * bytes are brought into RTF form, read into a document and flattened to text. The output is
 * cleared first and filled only for the result Text, so the other two results leave it empty.
 */
#include "zvSearchData.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "zvContentType.h"

namespace {

TPlainTextResult LoadRtf(const QByteArray& rtf, QString& text)
{
    RvDocument doc;
    RvRtfReadOptions options;
    options.unicodeOnly = true;
    options.nativeStyles = RvNativeStyles::Ignore;
    try {
        if (!RvRtfReader::Read(rtf, doc, nullptr, options).ok)
            return TPlainTextResult::Failed;
    } catch (const std::exception&) {
        return TPlainTextResult::Failed;
    }
    // Asked only after a successful read, so unreadable content reports Failed and not NoText.
    if (doc.IsEmpty())
        return TPlainTextResult::NoText;
    text = RvPlainText::FromDocument(doc);
    return TPlainTextResult::Text;
}

} // namespace

TPlainTextResult ConvertContentToPlainText(const QByteArray& content, const QByteArray& contentType,
                                           QString& text)
{
    text.clear();
    if (content.isEmpty())
        return TPlainTextResult::NoText;
    if (contentType.isEmpty() || contentType == ContentTypes::Rtf)
        return LoadRtf(ContentToRtfDocument(content), text);
    if (contentType == ContentTypes::Rvf) {
        // A binary rich-text stream whose format is not described cannot be read; the
        // streams this program writes are RTF.
        if (!IsRtfContent(content))
            return TPlainTextResult::Failed;
        return LoadRtf(ContentToRtfDocument(content), text);
    }
    return TPlainTextResult::NoText;
}
