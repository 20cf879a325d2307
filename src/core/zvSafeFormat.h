#pragma once
// The program's one formatter for texts it does not write itself: language files,
// settings, layouts and module properties ("Bible Search view [%d]", "\super  %s",
// "%d. %s"). Such a text is never handed to printf or QString::arg: a translator's typo
// or a hostile module must not read past the values, crash, or pull a value into the
// wrong place. The formatter knows four forms and checks every one against the values:
//   %s     the next value as text          %d     the next value, which must be a number
//                                          (an int, or a text of decimal digits)
//   %N:s   value N (from 0) as text; the next plain form then takes N+1 (also %N:d)
//   %%     a percent sign
// Anything else after a "%" (width, "%x", "%n", "%p", a "%" at the end), a value index
// beyond the values, or a "%d" given a text makes the whole format fail; the caller
// then shows a fallback (usually the text as it stands, so the user still reads it).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>

// One value for a format: a text, or a whole number (which "%s" also takes, as digits).
struct TFormatArg {
    TFormatArg(const QString& text) : Text(text) {}
    TFormatArg(const char* utf8) : Text(QString::fromUtf8(utf8)) {}
    TFormatArg(int number) : Text(QString::number(number)), IsNumber(true) {}
    TFormatArg(long number) : Text(QString::number(number)), IsNumber(true) {}
    TFormatArg(long long number) : Text(QString::number(number)), IsNumber(true) {}
    QString Text;
    bool IsNumber = false;
};
using TFormatArgs = QList<TFormatArg>;
// Texts as values, in order.
TFormatArgs FormatArgs(const QStringList& texts);

// Fills the format with the values. False when the format does not fit them (see
// above); out is then empty.
bool SafeFormat(QStringView format, const TFormatArgs& args, QString& out);
// The filled format; when it does not fit the values, the format as it stands.
QString FormatText(const QString& format, const TFormatArgs& args);
// The filled format; when it does not fit, the fallback format (which the caller
// writes and which must fit) filled instead.
QString FormatTextOr(const QString& format, const QString& fallback, const TFormatArgs& args);
// The translated text of a key filled with the values (FormatText of Translate).
QString TranslateFormat(const QByteArray& key, const TFormatArgs& args);

// Byte forms for display formats kept as UTF-8 with exactly one text value (the Bible
// renderer's footnote and reference formats): the same rules with args = {value}.
bool SafeFormat(const QByteArray& format, const QByteArray& value, QByteArray& out);
// The same, appending to out; on failure out is left as it was.
bool AppendSafeFormat(QByteArray& out, QByteArrayView format, QByteArrayView value);
// The format filled with the value; when the format fails, the fallback instead.
QByteArray SafeFormatOr(const QByteArray& format, const QByteArray& fallback, const QByteArray& value);

// A user's numbering text with one number and one name ("%d. %s", "%s (%d)"): the
// first "%d" takes the number, the first "%s" the name and "%%" gives a percent sign;
// everything else, further places included, stays as typed. False, with out empty,
// when the text lacks either place; the caller then shows the plain name.
bool FillNumberAndName(QStringView format, int number, const QString& name, QString& out);
