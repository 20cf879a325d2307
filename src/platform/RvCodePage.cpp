/*
 * Maps font character sets to code pages and back, and converts text between a code page's bytes
 * and UTF-16. Pages named 1252, zero or negative go through the built-in table; other pages use a
 * Qt decoder and encoder that CodecFor creates on first use and keeps for the thread. ASCII
 * bypasses both routes in either direction. When Qt has no codec for a page, decoding falls back
 * to 1252 while encoding reports failure.
 */
#include "RvCodePage.h"
#include <map>
#include <memory>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Windows-1252 bytes 0x80..0x9F (the rest of the page is Latin-1).
const char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QByteArray CodecName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 20127: return "US-ASCII";
    case 65001: return "UTF-8";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

struct Codec {
    std::unique_ptr<QStringDecoder> dec;
    std::unique_ptr<QStringEncoder> enc;
};

// The entry is filled once per page, even when Qt does not know the name, so callers must test
// isValid() before converting. The returned reference stays good while other pages are added,
// because map nodes do not move.
Codec& CodecFor(int codePage)
{
    thread_local std::map<int, Codec> cache;
    Codec& c = cache[codePage];
    if (!c.dec) {
        const QByteArray name = CodecName(codePage);
        c.dec = std::make_unique<QStringDecoder>(name.constData());
        c.enc = std::make_unique<QStringEncoder>(name.constData());
    }
    return c;
}

void Decode1252(QByteArrayView bytes, QString& out)
{
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    // The pointer is taken after the resize, which may move the buffer. Byte 0x93, for example,
    // reads entry 19 of the table and becomes U+201C.
    QChar* d = out.data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(k1252High[b - 0x80]) : QChar(b);
    }
}
}

int RvCodePage::FromCharset(int charset, int fallback)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252;  // symbol fonts: bytes stand for themselves
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return fallback;
    }
}

int RvCodePage::ToCharset(int codePage)
{
    switch (codePage) {
    case 932: return 128;
    case 949: return 129;
    case 936: return 134;
    case 950: return 136;
    case 1253: return 161;
    case 1254: return 162;
    case 1258: return 163;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1251: return 204;
    case 874: return 222;
    case 1250: return 238;
    default: return 0;
    }
}

void RvCodePage::Decode(QByteArrayView bytes, int codePage, QString& out)
{
    if (bytes.isEmpty())
        return;
    // Bytes below 0x80 are copied unchanged whatever the page, so plain text never touches a
    // codec.
    bool ascii = true;
    for (char b : bytes)
        if (uchar(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.append(QLatin1StringView(bytes.data(), bytes.size()));
        return;
    }
    if (codePage == 1252 || codePage <= 0) {
        Decode1252(bytes, out);
        return;
    }
    Codec& c = CodecFor(codePage);
    if (!c.dec->isValid()) {
        Decode1252(bytes, out);
        return;
    }
    // Each call starts fresh, so a multi-byte character must arrive whole in one call.
    c.dec->resetState();
    out.append(c.dec->decode(bytes));
}

bool RvCodePage::EncodeChar(QChar ch, int codePage, QByteArray& out)
{
    const char16_t u = ch.unicode();
    if (u < 0x80) {
        out.append(char(u));
        return true;
    }
    if (codePage == 1252 || codePage <= 0) {
        if (u >= 0xA0 && u <= 0xFF) {
            out.append(char(u));
            return true;
        }
        // U+20AC matches entry 0 and is written as 0x80. The test against 0xFF skips the entries
        // that merely repeat their byte value, such as 0x0081, so those characters are refused.
        for (int i = 0; i < 32; ++i)
            if (k1252High[i] == u && u > 0xFF) {
                out.append(char(0x80 + i));
                return true;
            }
        return false;
    }
    Codec& c = CodecFor(codePage);
    if (!c.enc->isValid())
        return false;
    c.enc->resetState();
    const QByteArray b = c.enc->encode(QStringView(&ch, 1));
    // A real question mark was already written by the ASCII branch, so "?" here can only be the
    // encoder's substitute.
    if (c.enc->hasError() || b.isEmpty() || b == "?")
        return false;
    out.append(b);
    return true;
}
