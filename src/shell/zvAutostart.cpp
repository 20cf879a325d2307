/*
 * Keeps a desktop entry in the user's XDG autostart folder, so that the desktop starts the program
 * at login. Writing takes a template, puts in an Exec line for the given program and saves the
 * result; reading parses that line back to tell whether the entry starts the same program, and
 * whether minimized. Exec values carry two layers of escaping, argument quoting inside and file
 * escapes outside, so reading undoes them in the opposite order. Removal relies on the reading
 * side and leaves entries of other programs alone.
 */
#include "zvAutostart.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include "zvLanguage.h"

namespace Autostart {
namespace {

// Returns a reference, so the setter writes the same string that ProgramPath reads; empty means no
// override.
QString& ProgramOverride()
{
    static QString path;
    return path;
}

// The characters after which the Desktop Entry rules want an argument in quotes.
bool NeedsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

// Lines of a text whatever its line ends.
QStringList Lines(const QString& text)
{
    QString t = text;
    // The pairs go first: a lone pass over \r would turn each \r\n into two line ends and add
    // blank lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // A text ending in a line end splits into one extra empty piece: "a\n" gives "a" and "".
    // Dropping it lets BuildEntry add its own final line end without a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsGroupHeader(const QString& line) { return line.startsWith(u'[') && line.trimmed().endsWith(u']'); }

// The value of a key in the [Desktop Entry] group; null when absent.
QString MainGroupValue(const QString& text, const QString& key)
{
    bool inMain = false;
    for (const QString& line : Lines(text)) {
        if (IsGroupHeader(line)) {
            inMain = line.trimmed() == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // The first match wins, and a line that starts with "=" has no key. Keys are compared
        // whole and with case, so "Name[de]" does not answer for "Name".
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// The fallback for a missing or blank template. Its Exec line only marks the place where
// BuildEntry puts the real command.
const char* MinimalEntry = "[Desktop Entry]\nType=Application\nName=Zelvora\nExec=zelvora\nTerminal=false\n";

} // namespace

QString EntryPath()
{
    // By the XDG base directory rules an unset, empty or relative XDG_CONFIG_HOME is ignored.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base) + QStringLiteral("/autostart/zelvora.desktop");
}

QString ProgramPath()
{
    if (!ProgramOverride().isEmpty())
        return ProgramOverride();
    return QCoreApplication::applicationFilePath();
}

void SetProgramPathForTests(const QString& path) { ProgramOverride() = path; }

// Percent signs are doubled even without quotes, because a single one starts a field code in an
// Exec line. The backslash escapes apply only inside quotes: /opt/a$b becomes "/opt/a\$b".
QString QuoteExecArgument(const QString& argument, bool always)
{
    QString out;
    const bool quoted = always || NeedsQuotes(argument);
    for (QChar c : argument) {
        if (c == u'%')
            out += QLatin1String("%%");
        else if (quoted && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return quoted ? u'"' + out + u'"' : out;
}

// The reverse of QuoteExecArgument for a whole command line; file escapes must be undone first.
// Quotes may open in the middle of an argument, so a"b c"d is the one argument ab cd.
QStringList SplitExec(const QString& command)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < command.size()) {
                current += command[++i];
            } else if (c == u'"') {
                quoted = false;
            } else if (c == u'%' && i + 1 < command.size() && command[i + 1] == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else if (c == u'"') {
            quoted = true;
            // Set at the opening quote, so that "" still counts as an argument, an empty one.
            inArg = true;
        } else if (c == u'%' && i + 1 < command.size() && command[i + 1] == u'%') {
            current += u'%';
            inArg = true;
            ++i;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args.append(current);
    return args;
}

// The outer layer, applied after quoting: the \$ in "/opt/a\$b" is stored as \\$, and
// UnescapeValue turns it back into \$ for SplitExec.
QString EscapeValue(const QString& value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString UnescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        default: out += u'\\' + QString(next);  // not an escape of the file: left for the quoting rules
        }
    }
    return out;
}

QString TemplateText()
{
    InitCoreResources();
    QFile file(QStringLiteral(":/zelvora.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString BuildEntry(const QString& templateText, const QString& programPath, bool minimized)
{
    // Quoted even when the path needs none; the switch is added outside the quotes so that it
    // stays a separate argument.
    QString command = QuoteExecArgument(programPath, true);
    if (minimized)
        command += QStringLiteral(" -minimized");
    const QString execLine = QStringLiteral("Exec=") + EscapeValue(command);

    QStringList out;
    bool inMain = false;
    bool written = false;
    const QStringList lines = Lines(templateText.trimmed().isEmpty() ? QString::fromLatin1(MinimalEntry) : templateText);
    for (const QString& line : lines) {
        if (IsGroupHeader(line)) {
            // The Exec line goes at the end of the main group when the template has none.
            if (inMain && !written) {
                out.append(execLine);
                written = true;
            }
            inMain = line.trimmed() == QLatin1String("[Desktop Entry]");
            out.append(line);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        // TryExec names the installed program, which need not be the one that runs now.
        if (inMain && (key == QLatin1String("Exec") || key == QLatin1String("TryExec"))) {
            // The new line takes the place of the first Exec; further ones are dropped, so the
            // main group ends up with a single command. Exec lines of other groups are copied
            // unchanged.
            if (key == QLatin1String("Exec") && !written) {
                out.append(execLine);
                written = true;
            }
            continue;
        }
        out.append(line);
    }
    // Reached without an Exec line when the main group is the last one, since no later header
    // triggered the insertion above.
    if (!written)
        out.append(execLine);
    return out.join(u'\n') + u'\n';
}

TEntryState ReadEntry(const QString& programPath)
{
    TEntryState state;
    QFile file(EntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return state;
    // Set before the checks below, so a hidden or foreign entry reports Exists without Ours.
    state.Exists = true;
    const QString text = QString::fromUtf8(file.readAll());
    // A desktop that switched the entry off keeps the file with Hidden=true.
    if (MainGroupValue(text, QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return state;
    const QStringList args = SplitExec(UnescapeValue(MainGroupValue(text, QStringLiteral("Exec"))));
    // The path must match exactly, with case; an entry for a copy of the program in another folder
    // is not ours.
    state.Ours = !args.isEmpty() && args.first() == programPath;
    if (state.Ours)
        for (qsizetype i = 1; i < args.size(); ++i)
            state.Minimized = state.Minimized || args[i].compare(QLatin1String("-minimized"), Qt::CaseInsensitive) == 0;
    return state;
}

// Replaces the entry without looking at what is there, a hidden one included. The error text is
// set only when the result is false.
bool WriteEntry(bool minimized, QString& error, const QString& programPath)
{
    const QString path = EntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the folder ") + QFileInfo(path).absolutePath();
        return false;
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // earlier entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = BuildEntry(TemplateText(), programPath, minimized).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// True means that no entry of this program is left, not that the file is gone: a missing, hidden
// or foreign entry also counts as success.
bool RemoveEntry(QString& error, const QString& programPath)
{
    QFile file(EntryPath());
    if (!file.exists())
        return true;
    // Hidden, or another program's: not ours to remove.
    if (!ReadEntry(programPath).Ours)
        return true;
    if (!file.remove()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Autostart
