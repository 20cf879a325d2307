/*
 * Classifies a topic's stored bytes by how they begin and turns plain content into RTF. The RTF
 * test and ContentToRtfDocument both rely on ContentStart, so a returned RTF copy begins exactly
 * where the test found its opening. Content that fails the test is decoded by DecodePlainContent
 * and wrapped between PlainRtfHeader and a closing brace.
 */
#include "zvContentType.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include "zvEncoding.h"
#include "zvModuleFormat.h"

namespace ContentTypes {

bool IsPictureType(const QByteArray& contentType)
{
    static const QByteArray types[] = {"bmp", "jpg", "jpeg", "gif", "png", "ico", "emf", "wmf"};
    for (const QByteArray& t : types)
        if (contentType == t)
            return true;
    return false;
}

bool IsTextType(const QByteArray& contentType)
{
    return contentType.isEmpty() || contentType == Rtf || contentType == Rvf;
}

} // namespace ContentTypes

namespace {

// Index of the first byte after leading blanks and a UTF-8 byte-order mark.
qsizetype ContentStart(const QByteArray& content)
{
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < content.size() && (content[i] == ' ' || content[i] == '\t' || content[i] == '\r' || content[i] == '\n'))
            ++i;
    };
    skipBlanks();
    // mid stops at the end of the data, so content shorter than the mark just fails the
    // comparison. One mark is skipped, with blanks allowed on both sides of it.
    if (content.mid(i, 3) == "\xEF\xBB\xBF") {
        i += 3;
        skipBlanks();
    }
    return i;
}

} // namespace

bool IsRtfContent(const QByteArray& content)
{
    const qsizetype start = ContentStart(content);
    return content.size() - start >= 5 && content.mid(start, 5) == "{\\rtf";
}

bool IsMetaContent(const QByteArray& content)
{
    return content.startsWith(ModuleFormat::MetaMarker);
}

QByteArray SniffContentType(const QByteArray& content)
{
    const qsizetype cr = content.indexOf('\r');
    if (cr >= 0) {
        // Only the text before the first CR is matched: "-9 1 0" and a CR give "rvf". This test
        // runs first, so its answer wins over RTF and meta.
        static const QRegularExpression rvfHeader(QStringLiteral("([0-9\\-]+\\s){2}[0-9\\-]"));
        if (rvfHeader.match(QString::fromLatin1(content.left(cr))).hasMatch())
            return ContentTypes::Rvf;
    }
    if (IsRtfContent(content))
        return ContentTypes::Rtf;
    if (IsMetaContent(content))
        return ContentTypes::Meta;
    return {};
}

QString DecodePlainContent(const QByteArray& content)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(content);
    // The conversion runs when the result is assigned to the QString, so the error flag must be
    // read after that. Stateless also makes a sequence cut off at the end an error: "caf" plus the
    // byte E9 fails here and is read as "café".
    if (!utf8.hasError())
        return text;
    return GlobalUtils::AnsiToWide(content, 1252);
}

const QByteArray& PlainRtfHeader()
{
    // The outer group stays open here; ContentToRtfDocument appends the brace that closes it.
    static const QByteArray header(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
        "{\\f1\\fnil\\fprq2\\fcharset161 Tahoma;}{\\f2\\fnil\\fprq2\\fcharset177 Tahoma;}"
        "{\\f3\\fnil\\fprq2\\fcharset0 Tahoma;}}{\\colortbl ;}");
    return header;
}

QByteArray ContentToRtfDocument(const QByteArray& content)
{
    if (IsRtfContent(content))
        return content.mid(ContentStart(content));
    const QString text = DecodePlainContent(content);
    QByteArray rtf = PlainRtfHeader();
    rtf.reserve(rtf.size() + text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            rtf.append(char(u));
        } else {
            // \u takes a signed 16-bit number; "?" is what readers without Unicode show.
            rtf.append("\\u");
            rtf.append(QByteArray::number(int(int16_t(u))));
            rtf.append('?');
        }
    }
    rtf.append('}');
    return rtf;
}
