/*
 * Parses ini text into sections and lines held in memory, answers typed reads and writes against
 * them, and turns them back into text. Loading runs from LoadFile through SetStrings to ParseLine;
 * saving runs from SaveFile through GetStrings, which emits the text each line already carries.
 * Typed methods convert to or from a string and go through the virtual ReadString and WriteString,
 * so an override of those two reaches them all. The section vector and its name index must change
 * together, because the index stores positions in the vector.
 */
#include "TTntMemIniFile.h"
#include <QFile>
#include <QLocale>
#include <cmath>
#include <stdexcept>
#include "WideStringFile.h"

namespace {

// Marks an escaped name or value; a private-use character no text of ours starts with.
constexpr char16_t kEscapeMark = 0xE000;

// Trim as the ini form understands it: every character up to the blank goes.
QString TrimIni(const QString& s)
{
    // The kept range is [b, e). For text that is all blank, b reaches e, the second loop does not
    // run and the result is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

bool HasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// Looks at the trimmed text because that is what the reader will see. Plain text that happens to
// begin with the mark must itself be escaped, or loading would decode it.
bool StartsWithMark(const QString& s)
{
    const QString t = TrimIni(s);
    return !t.isEmpty() && t.at(0).unicode() == kEscapeMark;
}

// Each test guards one step of the reader: a line break would split the entry, the first "=" ends
// the key, and a leading "[" or ";" could make the line a section header or a skipped line. Blanks
// at the ends do not trigger escaping.
bool NeedsEscapeKey(const QString& key)
{
    const QString t = TrimIni(key);
    return HasLineBreak(key) || key.contains(u'=') || StartsWithMark(key)
           || t.startsWith(u'[') || t.startsWith(u';');
}

// A value may hold "=" unescaped, since ParseLine splits at the first one and leaves the rest
// alone.
bool NeedsEscapeValue(const QString& value)
{
    return HasLineBreak(value) || StartsWithMark(value);
}

// Brackets inside a name need no escape: SetStrings removes just the outer pair, so "[a]b]" gives
// "a]b".
bool NeedsEscapeSection(const QString& name)
{
    return HasLineBreak(name) || StartsWithMark(name);
}

QString Escape(const QString& s)
{
    // The mark comes first so that trimming stops at it, and a blank at either end survives as
    // "%20". For example, "a=b" becomes the mark followed by "a%3Db".
    QString out(1, QChar(kEscapeMark));
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Every character escaped here is below 0x100, so two digits are enough. "%" is among them
        // so that a literal percent sign cannot be taken for the start of a code.
        if (u <= u' ' || u == u'%' || u == u'=' || u == u'[' || u == u']' || u == u';')
            out += QStringLiteral("%%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// The inverse of Escape for a trimmed file text; other texts come back unchanged. The
// list files use the same mark and codes, so one reader serves both.
QString Unescape(const QString& s) { return WideStringFile::UnescapeLine(s); }

QString KeyToFile(const QString& key) { return NeedsEscapeKey(key) ? Escape(key) : key; }
QString ValueToFile(const QString& v) { return NeedsEscapeValue(v) ? Escape(v) : v; }
QString SectionToFile(const QString& n) { return NeedsEscapeSection(n) ? Escape(n) : n; }

// Digits of one base, all of them, into an unsigned value no larger than max.
bool ParseDigits(const QString& s, qsizetype from, int base, quint64 max, quint64& out)
{
    // Rejects an empty digit run, such as the text "-" or "$" alone, or a missing value read as an
    // empty string.
    if (from >= s.size())
        return false;
    quint64 v = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        const int d = WideStringFile::HexValue(s.at(i));
        // The digit reader is shared by both bases, so "a" is a digit in base 16 but is refused
        // here in base 10.
        if (d < 0 || d >= base)
            return false;
        v = v * quint64(base) + quint64(d);
        // Checking after every digit keeps v at or below max before the next multiplication, so
        // with these 32-bit limits the 64-bit value cannot wrap however long the text is. On
        // failure, out is left untouched.
        if (v > max)
            return false;
    }
    out = v;
    return true;
}

bool ParseInteger(const QString& s, int& out)
{
    quint64 v = 0;
    if (s.size() > 2 && s.at(0) == u'0' && (s.at(1) == u'x' || s.at(1) == u'X')) {
        if (!ParseDigits(s, 2, 16, 0xFFFFFFFFull, v))
            return false;
        // The bits are kept rather than the magnitude: "0xFFFFFFFF" gives -1 and "0x80000000"
        // gives -2147483648.
        out = int(quint32(v));  // 32 hexadecimal bits, as a signed integer
        return true;
    }
    if (s.startsWith(u'$')) {
        if (!ParseDigits(s, 1, 16, 0xFFFFFFFFull, v))
            return false;
        out = int(quint32(v));
        return true;
    }
    const bool neg = s.startsWith(u'-');
    const qsizetype from = (neg || s.startsWith(u'+')) ? 1 : 0;
    // The negative range reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not. The negation below is done in 64 bits because that magnitude does not
    // fit an int.
    if (!ParseDigits(s, from, 10, neg ? 2147483648ull : 2147483647ull, v))
        return false;
    out = neg ? int(-qint64(v)) : int(v);
    return true;
}

// Fixed patterns for writing and for the first attempt at reading, so stored values do not depend
// on the system's locale.
constexpr char kDateForm[] = "yyyy-MM-dd";
constexpr char kTimeForm[] = "HH:mm:ss";
constexpr char kDateTimeForm[] = "yyyy-MM-dd HH:mm:ss";

// Date and time fields of a stored date-time: ours first, then the system's short
// date (with or without its long time). Invalid when neither fits.
QDateTime ParseDateTime(const QString& s)
{
    // Splits at the first blank. "2024-03-05" leaves timePart empty and counts as midnight, while
    // a time part that is present but unreadable sends the whole text on to the locale forms.
    const QString datePart = s.section(u' ', 0, 0), timePart = s.section(u' ', 1);
    const QDate d = QDate::fromString(datePart, QLatin1String(kDateForm));
    const QTime t = timePart.isEmpty() ? QTime(0, 0)
                                       : QTime::fromString(timePart, QLatin1String(kTimeForm));
    if (d.isValid() && t.isValid())
        return QDateTime(d, t, Qt::UTC);  // fields only: no time zone may shift them
    const QLocale loc = QLocale::system();
    const QDateTime dt = loc.toDateTime(s, loc.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
                                               + loc.timeFormat(QLocale::LongFormat));
    if (dt.isValid())
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    const QDate shortDate = loc.toDate(s, QLocale::ShortFormat);
    return shortDate.isValid() ? QDateTime(shortDate, QTime(0, 0), Qt::UTC) : QDateTime();
}

}

// ---- construction and files ----

TTntMemIniFile::TTntMemIniFile() = default;

// Leaves the contents empty; the subclass has to call LoadFile itself.
TTntMemIniFile::TTntMemIniFile(const QString& fileName, NoLoad) : m_fileName(fileName) {}

TTntMemIniFile::TTntMemIniFile(const QString& fileName) : m_fileName(fileName)
{
    QString error;
    if (!LoadFile(&error))
        throw std::runtime_error(error.toStdString());
}

TTntMemIniFile::~TTntMemIniFile() = default;

// Clears before anything else, so the object is empty both when the file is missing, which counts
// as success, and when reading fails. Edits not yet saved are lost either way.
bool TTntMemIniFile::LoadFile(QString* error)
{
    Clear();
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName))
        return true;
    QStringList lines;
    QString reason;
    if (!WideStringFile::Load(m_fileName, lines, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, reason);
        return false;
    }
    SetStrings(lines);
    return true;
}

bool TTntMemIniFile::SaveFile(QString* error) const
{
    // Without a file name there is nothing to write, and that counts as success.
    if (m_fileName.isEmpty())
        return true;
    QString reason;
    if (WideStringFile::Save(m_fileName, GetStrings(), TFileDurability::Durable, &reason))
        return true;
    if (error)
        *error = UpdateErrorText(m_fileName, reason);
    return false;
}

QString TTntMemIniFile::UpdateErrorText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason);
}

void TTntMemIniFile::Rename(const QString& fileName, bool reload)
{
    // The name must be set before Reload, which reads from m_fileName. Without reload the present
    // contents stay and the next UpdateFile writes them to the new file.
    m_fileName = fileName;
    if (reload)
        Reload();
}

void TTntMemIniFile::Reload()
{
    QString error;
    if (!LoadFile(&error))
        throw std::runtime_error(error.toStdString());
}

void TTntMemIniFile::UpdateFile()
{
    QString error;
    if (!SaveFile(&error))
        throw std::runtime_error(error.toStdString());
}

// ---- sections and lines ----

void TTntMemIniFile::RebuildIndex()
{
    // Needed after a section is removed, because every later section moves down one position.
    m_index.clear();
    for (int i = 0; i < int(m_sections.size()); ++i)
        m_index.insert(m_sections[size_t(i)].name.toCaseFolded(), i);
}

// The pointer refers into m_sections, so adding or erasing a section can invalidate it.
const TTntMemIniFile::Section* TTntMemIniFile::FindSection(const QString& name) const
{
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

TTntMemIniFile::Section* TTntMemIniFile::FindSection(const QString& name)
{
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

TTntMemIniFile::Section& TTntMemIniFile::AddSection(const QString& name)
{
    if (Section* s = FindSection(name))
        return *s;
    // Appending leaves earlier positions as they were, so one index insert is enough. The vector
    // may move its elements, so references to sections obtained before this call must not be used
    // after it.
    m_sections.push_back(Section{name, {}});
    m_index.insert(name.toCaseFolded(), int(m_sections.size()) - 1);
    return m_sections.back();
}

// The first match wins. A file may hold the same key twice; both lines are kept, but lookups see
// the earlier one.
const TTntMemIniFile::Line* TTntMemIniFile::FindLine(const Section& s, const QString& key)
{
    for (const Line& l : s.lines)
        if (l.pair && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// Expects text already trimmed. A line without "=" gets only its file form and is passed over by
// key lookups.
TTntMemIniFile::Line TTntMemIniFile::ParseLine(const QString& trimmed)
{
    Line l;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq < 0) {
        l.file = trimmed;
        return l;
    }
    const QString k = TrimIni(trimmed.left(eq));
    const QString v = TrimIni(trimmed.mid(eq + 1));
    l.pair = true;
    l.key = Unescape(k);
    l.value = Unescape(v);
    // Built from the undecoded halves, so an escaped entry is saved again in its escaped form.
    // "color = red=1" yields key "color", value "red=1" and file text "color=red=1".
    l.file = k + u'=' + v;
    return l;
}

TTntMemIniFile::Line TTntMemIniFile::MakePair(const QString& key, const QString& value)
{
    Line l;
    l.pair = true;
    l.key = key;
    l.value = value;
    // The decoded fields keep exactly what the caller passed; only the file text is escaped when
    // needed.
    l.file = KeyToFile(key) + u'=' + ValueToFile(value);
    return l;
}

bool TTntMemIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TTntMemIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    return s && FindLine(*s, key);
}

QStringList TTntMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (l.pair)
                keys << l.key;
    return keys;
}

QStringList TTntMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

// Gives decoded text, so an entry may contain a line break; SectionLines gives the file form
// instead.
QStringList TTntMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            lines << (l.pair ? l.key + u'=' + l.value : l.file);
    return lines;
}

QStringList TTntMemIniFile::SectionLines(const QString& section) const
{
    QStringList lines;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            lines << l.file;
    return lines;
}

void TTntMemIniFile::AppendLine(const QString& section, const QString& fileLine)
{
    // No search for an existing key is made: a duplicate goes in behind the first line, which
    // lookups continue to return.
    AddSection(section).lines.push_back(ParseLine(TrimIni(fileLine)));
}

bool TTntMemIniFile::LineKey(const QString& fileLine, QString& key)
{
    // Uses the same parsing as loading, so the key comes back decoded and comparable with stored
    // keys. For a line without "=", the caller's key is not changed.
    const Line l = ParseLine(TrimIni(fileLine));
    if (l.pair)
        key = l.key;
    return l.pair;
}

void TTntMemIniFile::EraseSection(const QString& section)
{
    const auto it = m_index.constFind(section.toCaseFolded());
    if (it == m_index.constEnd())
        return;
    m_sections.erase(m_sections.begin() + *it);
    // Must follow the erase, since it reads the new positions. It also empties m_index, so the
    // iterator found above is no longer usable.
    RebuildIndex();
}

void TTntMemIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
        if (it->pair && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            // Erasing invalidates the loop's iterator, so the method returns at once. Only the
            // first match goes; a later line with the same key then becomes the one found.
            s->lines.erase(it);
            return;
        }
}

// ---- text form ----

QStringList TTntMemIniFile::GetStrings() const
{
    QStringList out;
    for (const Section& s : m_sections) {
        out << u'[' + SectionToFile(s.name) + u']';
        for (const Line& l : s.lines)
            out << l.file;
        // Separates the sections for a human reader; SetStrings skips it when loading.
        out << QString();
    }
    return out;
}

void TTntMemIniFile::SetStrings(const QStringList& lines)
{
    Clear();
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString t = TrimIni(raw);
        if (t.isEmpty() || t.startsWith(u';'))
            continue;
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
            // "[ Main ]" opens "Main", and a later "[main]" returns to that same section and adds
            // to it. AddSection may move the vector, so current is taken afresh from each call.
            current = &AddSection(Unescape(TrimIni(t.mid(1, t.size() - 2))));
            continue;
        }
        if (current)
            current->lines.push_back(ParseLine(t));
    }
}

QString TTntMemIniFile::Text() const
{
    return WideStringFile::JoinLines(GetStrings());
}

void TTntMemIniFile::SetText(const QString& text)
{
    SetStrings(WideStringFile::SplitLines(text));
}

void TTntMemIniFile::Clear()
{
    // Both go together, or the index would point at sections that no longer exist.
    m_sections.clear();
    m_index.clear();
}

// ---- typed values ----

QString TTntMemIniFile::ReadString(const QString& section, const QString& key,
                                   const QString& def) const
{
    const Section* s = FindSection(section);
    const Line* l = s ? FindLine(*s, key) : nullptr;
    // A key that is present with an empty value returns the empty string, not the default.
    return l ? l->value : def;
}

void TTntMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section& s = AddSection(section);
    for (Line& l : s.lines)
        if (l.pair && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Replaces the line in place, so its position in the section stays, but the key takes
            // the spelling passed in now.
            l = MakePair(key, value);
            return;
        }
    s.lines.push_back(MakePair(key, value));
}

int TTntMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    int v = 0;
    // A missing key reads as an empty string, which never parses, so it leads to the default just
    // as malformed text does.
    return ParseInteger(ReadString(section, key, QString()), v) ? v : def;
}

void TTntMemIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

bool TTntMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Only integers count, so a word such as "true" gives the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TTntMemIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray TTntMemIniFile::ReadBinaryStream(const QString& section, const QString& key) const
{
    const QString hex = ReadString(section, key, QString());
    // Length and digits are checked first because fromHex skips characters it does not know, which
    // would turn damaged text into wrong bytes instead of an empty result.
    if (hex.size() % 2 != 0)
        return {};
    for (QChar c : hex)
        if (WideStringFile::HexValue(c) < 0)
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}

void TTntMemIniFile::WriteBinaryStream(const QString& section, const QString& key,
                                       const QByteArray& data)
{
    WriteString(section, key, QString::fromLatin1(data.toHex().toUpper()));
}

TDateTime TTntMemIniFile::ReadDate(const QString& section, const QString& key,
                                   TDateTime def) const
{
    const QDateTime dt = ParseDateTime(ReadString(section, key, QString()));
    // A time part must still be readable but is then dropped, so a stored date-time also serves as
    // a date.
    return dt.isValid() ? ZvDate::FromQDate(dt.date()) : def;
}

TDateTime TTntMemIniFile::ReadDateTime(const QString& section, const QString& key,
                                       TDateTime def) const
{
    const QDateTime dt = ParseDateTime(ReadString(section, key, QString()));
    return dt.isValid() ? ZvDate::FromQDateTime(dt) : def;
}

TDateTime TTntMemIniFile::ReadTime(const QString& section, const QString& key,
                                   TDateTime def) const
{
    const QTime t = QTime::fromString(ReadString(section, key, QString()),
                                      QLatin1String(kTimeForm));
    // A time is the fraction of a day: "06:00:00" is 21600000 ms, which gives 0.25.
    return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : def;
}

double TTntMemIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    QString s = ReadString(section, key, QString());
    bool ok = false;
    double v = QLocale::c().toDouble(s, &ok);
    if (!ok)  // files written under a locale with a decimal comma
        v = QLocale::c().toDouble(s.replace(u',', u'.'), &ok);
    // The parser can accept infinity and NaN as text; those give the default too.
    return ok && std::isfinite(v) ? v : def;
}

void TTntMemIniFile::WriteDate(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key, ZvDate::ToQDate(value).toString(QLatin1String(kDateForm)));
}

void TTntMemIniFile::WriteDateTime(const QString& section, const QString& key, TDateTime value)
{
    WriteString(section, key,
                ZvDate::ToQDateTime(value).toString(QLatin1String(kDateTimeForm)));
}

void TTntMemIniFile::WriteTime(const QString& section, const QString& key, TDateTime value)
{
    const double frac = value - std::floor(value);
    // Rounding can reach a full day: a fraction just under 1 may give 86400000, which is not a
    // valid time, so the remainder turns it into 00:00:00. A fraction of 0.75 gives 64800000 and
    // is written as "18:00:00".
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(std::lround(frac * 86400000.0)) % 86400000);
    WriteString(section, key, t.toString(QLatin1String(kTimeForm)));
}

void TTntMemIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    // Writes the fewest digits that still read back as the same double, with a decimal point
    // whatever the locale.
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}
