#include "TLngFile.h"
#include <QFile>
#include <QFileInfo>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends the text of character code n: a byte when it fits, else UTF-8.
void AppendCode(QByteArray& out, qint64 n)
{
    if (n <= 255)
        out.append(char(n));
    else if (const char32_t c32 = char32_t(n); n <= 0x10FFFF)
        out.append(QString::fromUcs4(&c32, 1).toUtf8());
}

// Reads "#" + digits at value[i] (pointing at "#"); returns the position after the digits,
// or i when no digit follows.
qsizetype ReadCode(const QByteArray& value, qsizetype i, QByteArray& out)
{
    qsizetype j = i + 1;
    qint64 n = 0;
    while (j < value.size() && IsDigit(value[j])) {
        if (n <= 0x10FFFF)  // stop growing; too large a code adds nothing
            n = n * 10 + (value[j] - '0');
        ++j;
    }
    if (j == i + 1)
        return i;
    AppendCode(out, n);
    return j;
}

} // namespace

QByteArray LngTrim(const QByteArray& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && uchar(text[b]) <= 0x20)
        ++b;
    while (e > b && uchar(text[e - 1]) <= 0x20)
        --e;
    return text.mid(b, e - b);
}

QByteArray LngUnquoteValue(const QByteArray& value)
{
    if (value.size() < 2)
        return {};
    QByteArray out;
    out.reserve(value.size());
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        const char c = value[i];
        if (c == '\'') {
            // A quoted piece: up to the quote that is not doubled.
            ++i;
            bool closed = false;
            while (i < n) {
                if (value[i] == '\'') {
                    if (i + 1 < n && value[i + 1] == '\'') {
                        out.append('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                out.append(value[i++]);
            }
            if (!closed)
                return {};
            if (i < n && value[i] != '#')
                return {};
        } else if (c == '#') {
            const qsizetype next = ReadCode(value, i, out);
            if (next == i) {
                out.append(c);
                ++i;
            } else {
                i = next;
            }
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

// Language files hold some hundred kilobytes. A file of hundreds of megabytes (damaged
// or planted) would cost seconds and gigabytes at every start, and a named pipe would
// hang it: neither is read.
constexpr qint64 kLargestLanguageFile = 16 * 1024 * 1024;

bool TLngFile::LoadFromFile(const QString& path)
{
    Clear();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLargestLanguageFile)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    LoadFromBytes(bytes);
    return true;
}

void TLngFile::LoadFromBytes(const QByteArray& bytes)
{
    Clear();
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    TSection* current = nullptr;
    for (const QByteArray& rawLine : data.split('\n')) {
        const QByteArray line = LngTrim(rawLine);
        if (line.isEmpty())
            continue;
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']')) {
            current = &SectionFor(LngTrim(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue;  // text before the first section belongs to none
        current->Lines.push_back(line);
        if (line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = LngTrim(line.left(eq)).toLower();
        if (!key.isEmpty() && !current->Values.contains(key))
            current->Values.insert(key, LngTrim(line.mid(eq + 1)));
    }
}

void TLngFile::Clear()
{
    m_sections.clear();
    m_index.clear();
}

TLngFile::TSection& TLngFile::SectionFor(const QByteArray& name)
{
    const QByteArray key = name.toLower();
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return m_sections[*it];
    m_index.insert(key, m_sections.size());
    m_sections.push_back(TSection{name, {}, {}});
    return m_sections.back();
}

const TLngFile::TSection* TLngFile::Section(const QByteArray& name) const
{
    const auto it = m_index.constFind(LngTrim(name).toLower());
    return it == m_index.constEnd() ? nullptr : &m_sections[*it];
}

bool TLngFile::RawValue(const QByteArray& section, const QByteArray& key, QByteArray& value) const
{
    const TSection* s = Section(section);
    if (!s)
        return false;
    const auto it = s->Values.constFind(LngTrim(key).toLower());
    if (it == s->Values.constEnd())
        return false;
    value = *it;
    return true;
}
