/*
 * Fills format texts with values in a single left-to-right walk that works on UTF-16 and on UTF-8
 * bytes alike. The walk parses the forms and asks a callback to append each value; the callback
 * alone knows how many values there are and which of them are numbers. A failed walk may already
 * have written part of its output, so the callers clear it or cut it back. The numbering texts of
 * users go through a separate, lenient scan that keeps unknown forms instead of failing.
 */
#include "zvSafeFormat.h"
#include "zvLanguage.h"

namespace {

// The uchar cast stops bytes of 0x80 and above from being sign-extended, so both overloads yield
// plain code values.
char16_t Code(QChar c) { return c.unicode(); }
char16_t Code(char c) { return char16_t(uchar(c)); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A value given as text still fits "%d" when it is a plain decimal number.
bool IsNumberText(const QString& text)
{
    // Text of nothing but "-" fails, as does a leading "+" or blank. The digits are only checked,
    // never converted, so "007" goes out as written.
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    if (text.size() <= start || text.size() > start + 19)
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (!IsDigit(text[i].unicode()))
            return false;
    return true;
}

// Walks the format once. put(index, wantsNumber) appends value `index` and answers
// false when there is no such value or it is not a number where one is wanted; text
// between the forms goes out unchanged. The first broken form ends the walk with false.
template <class View, class Out, class Put>
bool Fill(View format, Out& out, const Put& put)
{
    int next = 0;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        qsizetype pct = i;
        while (pct < n && Code(format[pct]) != u'%')
            ++pct;
        out.append(format.sliced(i, pct - i));
        if (pct >= n)
            break;
        i = pct + 1;
        if (i >= n)
            return false;  // a "%" at the end
        if (Code(format[i]) == u'%') {
            out.append(format.sliced(i, 1));
            ++i;
            continue;
        }
        int index = next;
        if (IsDigit(Code(format[i]))) {
            index = 0;
            while (i < n && IsDigit(Code(format[i]))) {
                index = index * 10 + (Code(format[i]) - u'0');
                // Tested after each digit, so index cannot overflow however long the run of digits
                // is.
                if (index > 1000)
                    return false;
                ++i;
            }
            // Digits without a colon would be a width, as in "%5d", and fail here.
            if (i >= n || Code(format[i]) != u':')
                return false;
            ++i;
        }
        if (i >= n)
            return false;
        const char16_t kind = Code(format[i]);
        if (kind != u's' && kind != u'S' && kind != u'd' && kind != u'D')
            return false;
        if (!put(index, kind == u'd' || kind == u'D'))
            return false;
        ++i;
        // A numbered form moves the counter too: with values a, b, c, "%1:s %s" gives "b c". "%%"
        // leaves it alone.
        next = index + 1;
    }
    return true;
}

} // namespace

TFormatArgs FormatArgs(const QStringList& texts)
{
    TFormatArgs args;
    args.reserve(texts.size());
    for (const QString& t : texts)
        args.append(TFormatArg(t));
    return args;
}

bool SafeFormat(QStringView format, const TFormatArgs& args, QString& out)
{
    // Cleared before the format is read, so format must not be a view of out.
    out.clear();
    const bool ok = Fill(format, out, [&](int index, bool number) {
        // The index test comes first, as it guards both uses of args[index].
        if (index >= args.size() || (number && !args[index].IsNumber && !IsNumberText(args[index].Text)))
            return false;
        out += args[index].Text;
        return true;
    });
    if (!ok)
        out.clear();
    return ok;
}

QString FormatText(const QString& format, const TFormatArgs& args)
{
    QString out;
    // On failure the format comes back untouched, with any "%%" still doubled.
    return SafeFormat(format, args, out) ? out : format;
}

QString FormatTextOr(const QString& format, const QString& fallback, const TFormatArgs& args)
{
    QString out;
    if (SafeFormat(format, args, out))
        return out;
    // The result is not checked: a fallback that does not fit either yields an empty text.
    SafeFormat(fallback, args, out);
    return out;
}

QString TranslateFormat(const QByteArray& key, const TFormatArgs& args)
{
    return FormatText(Translate(key), args);
}

bool AppendSafeFormat(QByteArray& out, QByteArrayView format, QByteArrayView value)
{
    const qsizetype start = out.size();
    // The one value is a text: "%d" never fits it.
    const bool ok = Fill(format, out, [&](int index, bool number) {
        // Only index 0 exists: "%s %s" fails at its second form, while "%0:s %0:s" writes the
        // value twice.
        if (index != 0 || number)
            return false;
        out.append(value);
        return true;
    });
    if (!ok)
        out.truncate(start);
    return ok;
}

bool SafeFormat(const QByteArray& format, const QByteArray& value, QByteArray& out)
{
    out.clear();
    return AppendSafeFormat(out, format, value);
}

QByteArray SafeFormatOr(const QByteArray& format, const QByteArray& fallback, const QByteArray& value)
{
    QByteArray out;
    if (SafeFormat(format, value, out))
        return out;
    SafeFormat(fallback, value, out);
    return out;
}

bool FillNumberAndName(QStringView format, int number, const QString& name, QString& out)
{
    out.clear();
    bool haveNumber = false, haveName = false;
    // Only format is scanned, so a "%d" inside name is never filled. With 3 and "Ruth", "%s (%d)"
    // gives "Ruth (3)" and "%d %d %s" gives "3 %d Ruth".
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        if (c != u'%' || next.isNull()) {
            out += c;
            continue;
        }
        if (next == u'%') {
            out += u'%';
        } else if (next == u'd' && !haveNumber) {
            out += QString::number(number);
            haveNumber = true;
        } else if (next == u's' && !haveName) {
            out += name;
            haveName = true;
        } else {
            out += c;
            out += next;
        }
        // Skips the second character of the pair, which every branch above has dealt with.
        ++i;
    }
    if (!haveNumber || !haveName)
        out.clear();
    return haveNumber && haveName;
}
