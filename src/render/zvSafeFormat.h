#pragma once
// Display formats come from settings and module properties ("\super  %s", "(%s)"), so
// they are filled here and never handed to a printf-style formatter: a broken format
// from a module must not break the conversion of every verse.
#include <QByteArray>
#include <QByteArrayView>

// Fills a format with one value: "%s" (also "%S") takes the value, "%0:s" names it by
// index, "%%" is a percent sign. Any other "%" form, or a second "%s" (there is only one
// value), fails: the answer is false and out is left empty.
bool SafeFormat(const QByteArray& format, const QByteArray& value, QByteArray& out);
// The same, appending to out; on failure out is left as it was.
bool AppendSafeFormat(QByteArray& out, QByteArrayView format, QByteArrayView value);

// The format filled with the value; when the format fails, the fallback format instead
// (which the caller supplies and which must be well formed).
QByteArray SafeFormatOr(const QByteArray& format, const QByteArray& fallback, const QByteArray& value);
