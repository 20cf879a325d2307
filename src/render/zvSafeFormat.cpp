/*
 * Fills a display format with a single value by copying plain stretches and handing what follows a
 * "%" to AppendDirective. AppendSafeFormat is the core; SafeFormat runs it on an emptied buffer,
 * and SafeFormatOr tries a second format when the first fails.
 */
#include "zvSafeFormat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one directive after a "%" at format[i]; i ends after it. next is the index the
// next plain "%s" takes, as index forms move it on.
bool AppendDirective(QByteArrayView format, qsizetype& i, int& next, QByteArrayView value, QByteArray& out)
{
    if (i >= format.size())
        return false;
    if (format[i] == '%') {
        out += '%';
        ++i;
        return true;
    }
    int index = next;
    if (IsDigit(format[i])) {
        index = 0;
        while (i < format.size() && IsDigit(format[i])) {
            index = index * 10 + (format[i] - '0');
            // Stops a long run of digits before the index can overflow.
            if (index > 1000)
                return false;
            ++i;
        }
        if (i >= format.size() || format[i] != ':')
            return false;
        ++i;
    }
    // Only index 0 exists. "%s%s" fails because the first moves next to 1, while "%s%0:s" writes
    // the value twice.
    if (i >= format.size() || (format[i] != 's' && format[i] != 'S') || index != 0)
        return false;
    ++i;
    next = index + 1;
    out += value;
    return true;
}

} // namespace

bool AppendSafeFormat(QByteArray& out, QByteArrayView format, QByteArrayView value)
{
    const qsizetype start = out.size();
    int next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype pct = format.indexOf('%', i);
        if (pct < 0) {
            out += format.sliced(i);
            break;
        }
        out += format.sliced(i, pct - i);
        i = pct + 1;
        if (!AppendDirective(format, i, next, value, out)) {
            // Takes back what earlier directives and plain text had already appended.
            out.truncate(start);
            return false;
        }
    }
    return true;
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
    // The result is not checked: if the fallback fails too, out is empty.
    SafeFormat(fallback, value, out);
    return out;
}
