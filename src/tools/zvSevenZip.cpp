#include "zvSevenZip.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace SevenZip {

QString ProgramOverride;

namespace {

// A listing longer than this is no archive of modules (20,000 items take about 5 MB).
constexpr qint64 kMaxListingBytes = qint64(64) * 1024 * 1024;
// How long one wait for output lasts before the idle hook runs (Cancel is seen there).
constexpr int kWaitSliceMs = 200;

const char* TypeName(int xx)
{
    return xx == kNsisFormat ? "Nsis" : "7z";
}

// The switches every run shares: the file names in UTF-8, no progress lines, names matched
// exactly (no wildcards, letter case counts), and the archive named after "--" so that no
// file name is taken for a switch. An archive path starting with "@" would be read as a
// list of names: it is always given absolute.
QStringList CommonArgs(const QString& command, int xx)
{
    return {command, QStringLiteral("-sccUTF-8"), QStringLiteral("-bd"), QStringLiteral("-spd"),
            QStringLiteral("-ssc"), QStringLiteral("-t") + QLatin1String(TypeName(xx))};
}

// One run of the program. The password, when given, goes through standard input, never
// the argument list (which other users of the machine can read); without one the input
// is closed, so a prompt ends the run instead of waiting.
class TRun {
public:
    TRun(const QStringList& args, const std::optional<QString>& password)
    {
        m_process.setProgram(ProgramPath());
        m_process.setArguments(args);
        m_process.start(QIODevice::ReadWrite);
        if (!m_process.waitForStarted())
            return;
        m_started = true;
        if (password)
            m_process.write(password->toUtf8() + '\n');
        m_process.closeWriteChannel();
    }
    ~TRun()
    {
        // An abandoned run (a Cancel, a sink that stopped) is ended at once.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    bool Started() const { return m_started; }
    // Hands standard output to sink as it comes; false when sink stopped it.
    bool Pump(const std::function<bool(const QByteArray&)>& sink, const std::function<void()>& idle)
    {
        for (;;) {
            const QByteArray chunk = m_process.readAllStandardOutput();
            if (!chunk.isEmpty() && !sink(chunk))
                return false;
            if (m_process.state() == QProcess::NotRunning && m_process.bytesAvailable() == 0)
                return true;
            if (!m_process.waitForReadyRead(kWaitSliceMs) && idle)
                idle();
            // Standard error is only read at the end; a chatty program could fill its
            // pipe, so it is drained here too.
            m_errors += m_process.readAllStandardError().left(64 * 1024);
        }
    }
    // True when the program ended normally with exit code 0.
    bool Finish()
    {
        m_process.waitForFinished(-1);
        m_errors += m_process.readAllStandardError();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QByteArray Errors() const { return m_errors; }

private:
    QProcess m_process;
    QByteArray m_errors;
    bool m_started = false;
};

bool SaysWrongPassword(const QByteArray& text)
{
    return text.contains("Wrong password");
}

// The value of "Key = value" lines; the key without its " = ".
bool Field(const QString& line, const char* key, QString& value)
{
    const QLatin1String prefix(key);
    if (!line.startsWith(prefix) || !line.mid(prefix.size()).startsWith(QLatin1String(" = ")))
        return false;
    value = line.mid(prefix.size() + 3);
    return true;
}

// A listed item that is a regular file: no folder ("D" among the attributes, or "Folder =
// +"), no link, device or pipe (a Unix mode that does not start with "-").
bool IsRegularFile(const QString& attributes, bool folderFlag)
{
    if (folderFlag)
        return false;
    const QStringList parts = attributes.split(u' ', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && !parts.first().startsWith(u'-') && parts.first().contains(u'D'))
        return false;
    for (const QString& part : parts)
        if (part.size() == 10 && !part.startsWith(u'-') && QStringLiteral("dlcbps").contains(part[0]))
            return false;
    return true;
}

// Reads the technical listing: the header block names the type, then one block of
// "Key = value" lines per item, blocks parted by empty lines.
bool ParseListing(const QByteArray& output, int xx, QList<TItem>& items)
{
    const QStringList lines = QString::fromUtf8(output).split(u'\n');
    const qsizetype itemsStart = lines.indexOf(QStringLiteral("----------"));
    if (itemsStart < 0)
        return false;
    bool typeSeen = false;
    for (qsizetype i = 0; i < itemsStart; ++i) {
        QString type;
        if (Field(lines[i], "Type", type))
            typeSeen = type == QLatin1String(TypeName(xx));
    }
    if (!typeSeen)
        return false;
    TItem item;
    QString attributes;
    bool folder = false, any = false;
    const auto flush = [&] {
        // A name starting with "@" would be read by the program as a list of names.
        if (any && !item.Path.isEmpty() && !item.Path.startsWith(u'@') && IsRegularFile(attributes, folder))
            items << item;
        item = TItem();
        attributes.clear();
        folder = any = false;
    };
    for (qsizetype i = itemsStart + 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty()) {
            flush();
            continue;
        }
        QString value;
        if (Field(line, "Path", value)) {
            flush();
            item.Path = value;
            any = true;
        } else if (Field(line, "Size", value)) {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            item.Size = ok ? size : -1;
        } else if (Field(line, "Attributes", value)) {
            attributes = value;
        } else if (Field(line, "Folder", value)) {
            folder = value == u"+";
        } else if (Field(line, "Encrypted", value)) {
            item.Encrypted = value == u"+";
        }
    }
    flush();
    return true;
}

// Asks for the password once; false when the user gives none.
bool AskPassword(const QString& archivePath, TPassword& password)
{
    if (password.Given)
        return true;
    if (password.Asked || !password.Callback || !*password.Callback)
        return false;
    password.Asked = true;
    QString text;
    if (!(*password.Callback)(archivePath, text))
        return false;
    password.Given = text;
    return true;
}

}  // namespace

QString ProgramPath()
{
    if (!ProgramOverride.isEmpty())
        return QFileInfo(ProgramOverride).isExecutable() ? ProgramOverride : QString();
    static const QString found = [] {
        for (const char* name : {"7zz", "7z"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(name));
            if (!path.isEmpty())
                return path;
        }
        return QString();
    }();
    return found;
}

TResult List(const QString& archivePath, int xx, TPassword& password, QList<TItem>& items)
{
    items.clear();
    if (ProgramPath().isEmpty())
        return TResult::Broken;
    const QString archive = QFileInfo(archivePath).absoluteFilePath();
    QStringList args = CommonArgs(QStringLiteral("l"), xx);
    args << QStringLiteral("-slt") << QStringLiteral("--") << archive;
    for (;;) {
        TRun run(args, password.Given);
        if (!run.Started())
            return TResult::Broken;
        QByteArray output;
        const bool whole = run.Pump(
            [&output](const QByteArray& chunk) {
                output += chunk;
                return output.size() <= kMaxListingBytes;
            },
            {});
        if (!whole)
            return TResult::Broken;
        const bool ok = run.Finish();
        const QByteArray said = output + run.Errors();
        // Encrypted file names: the program asks for the password before it lists.
        if (!ok && !password.Given && said.contains("Enter password")) {
            if (!AskPassword(archivePath, password))
                return TResult::Cancelled;
            continue;
        }
        if (!ok)
            return password.Given && SaysWrongPassword(said) ? TResult::WrongPassword : TResult::NotThisFormat;
        return ParseListing(output, xx, items) ? TResult::Ok : TResult::NotThisFormat;
    }
}

TResult Extract(const QString& archivePath, int xx, const TItem& item, TPassword& password,
                const std::function<bool(const char* data, qint64 size)>& sink,
                const std::function<void()>& idle)
{
    if (ProgramPath().isEmpty())
        return TResult::Broken;
    if (item.Encrypted && !AskPassword(archivePath, password))
        return TResult::Cancelled;
    QStringList args = CommonArgs(QStringLiteral("x"), xx);
    args << QStringLiteral("-so") << QStringLiteral("--") << QFileInfo(archivePath).absoluteFilePath()
         << item.Path;
    TRun run(args, password.Given);
    if (!run.Started())
        return TResult::Broken;
    const bool whole = run.Pump(
        [&sink](const QByteArray& chunk) { return sink(chunk.constData(), chunk.size()); }, idle);
    if (!whole)
        return TResult::Broken;
    if (run.Finish())
        return TResult::Ok;
    return SaysWrongPassword(run.Errors()) ? TResult::WrongPassword : TResult::Broken;
}

}  // namespace SevenZip
