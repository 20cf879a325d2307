// Command line, platform tests, registry values, versions, settings sections, dates
// and development aids of the system utilities.
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <optional>
#include "TTntMemIniFile.h"
#include "zvErrors.h"
#include "zvSystem.h"

namespace {

// Unset until SetCommandLineParams is called. The optional tells a list that was set to empty from
// one never set, which falls back to the real arguments.
std::optional<QStringList> g_params;
// Invalid until StartTiming runs; ShowTiming then reports 0.
QElapsedTimer g_timing;
const QString kRegSection = QStringLiteral("Software\\Zelvora");

QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is ignored, since only an absolute path passes
    // the test.
    return QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QStringLiteral("/.config");
}

QString MachineConfigDir()
{
    // Relative entries are skipped, so "conf:/opt/xdg" gives "/opt/xdg".
    for (const QString& d : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            return d;
    return QStringLiteral("/etc/xdg");
}

// Decimal 32-bit integer, 0 when it is none (also when it does not fit).
int IntOrZero(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? v : 0;
}

using TVersion = std::array<int, 4>;

TVersion ParseVersion(const QString& text)
{
    // The pattern is not anchored, so the first run of digits starts the version wherever it
    // stands: "v2.10-beta3" gives 2, 10, 0, 0. Parts that are absent are captured as empty text,
    // which IntOrZero turns into 0.
    static const QRegularExpression re(
        QStringLiteral("(?P<v1>\\d+)(\\.(?P<v2>\\d+))?(\\.(?P<v3>\\d+))?(\\.(?P<v4>\\d+))?"));
    const QRegularExpressionMatch m = re.match(text);
    TVersion v{0, 0, 0, 0};
    if (m.hasMatch())
        for (int i = 0; i < 4; ++i)
            v[size_t(i)] = IntOrZero(m.captured(QStringLiteral("v%1").arg(i + 1)));
    return v;
}

int StrictInt(const QByteArray& text)
{
    // Unlike IntOrZero this throws, which lets StrToDateYmd tell a malformed field from a zero.
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                .arg(QString::fromLatin1(text)));
    return v;
}

}

void StartTiming()
{
    g_timing.start();
}

void ShowTiming(const QString& label)
{
    // A developer's aid: silent unless the program runs in a development setting.
    if (!GlobalUtils::IsDevEnvironment())
        return;
    const qint64 us = g_timing.isValid() ? g_timing.nsecsElapsed() / 1000 : 0;
    // From 10 ms on, whole milliseconds are printed: 12345 becomes "12 ms", while 9999 stays "9999
    // us".
    if (us >= 10000)
        qInfo().noquote() << label << us / 1000 << "ms";
    else
        qInfo().noquote() << label << us << "us";
}

void ShowTimingOnKeys(const QString& label)
{
    // Asks for the keys held at this moment instead of the state at the last handled event, so it
    // also works in the middle of a long operation.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        ShowTiming(label);
}

namespace GlobalUtils {

QStringList CommandLineParams()
{
    if (g_params)
        return *g_params;
    // The first argument is the program path. This route needs the application object to exist; a
    // list that was set does not.
    return QCoreApplication::arguments().mid(1);
}

void SetCommandLineParams(const QStringList& params)
{
    g_params = params;
}

int ParamIndex(const QByteArray& text)
{
    const QString wanted = QString::fromLatin1(text);
    const QStringList params = CommandLineParams();
    for (int i = 0; i < params.size(); ++i) {
        const QString& p = params.at(i);
        // Equal lengths also keep wanted.at(k) within bounds in the loop below.
        if (p.size() != wanted.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; same && k < p.size(); ++k) {
            const char16_t a = p.at(k).unicode(), b = wanted.at(k).unicode();
            // Only A to Z are folded, by adding 32 ("A" 65 to "a" 97). Other letters must match
            // exactly, whatever the locale.
            const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
            same = lower(a) == lower(b);
        }
        if (same)
            return i + 1;
    }
    return 0;
}

// These platform tests are constants, so callers always take the branch for a recent system.
bool IsWin9x() { return false; }
bool IsWin2000OrLater() { return true; }
bool IsArabicWin9x() { return false; }
bool IsHebrewWin9x() { return false; }
bool IsWine() { return false; }

bool IsDevEnvironment()
{
    const QString v = qEnvironmentVariable("ZV_DEV");
    return !v.isEmpty() && v != QLatin1String("0");
}

QString RegistryFileName(TRegRoot root)
{
    const QString dir = root == TRegRoot::CurrentUser ? ConfigHome() : MachineConfigDir();
    return dir + QStringLiteral("/zelvora/registry.ini");
}

QByteArray ReadRegString(const QString& name, TRegRoot root)
{
    try {
        const TTntMemIniFile ini(RegistryFileName(root));
        return ini.ReadString(kRegSection, name, QString()).toUtf8();
    } catch (const std::exception&) {
        // The caller cannot tell a failed read from a missing or empty value.
        return {};
    }
}

void WriteRegString(const QString& name, const QByteArray& value, TRegRoot root)
{
    try {
        const QString file = RegistryFileName(root);
        // The folder may not exist before the first write; mkpath also succeeds when it is already
        // there.
        QDir().mkpath(QFileInfo(file).path());
        TTntMemIniFile ini(file);
        ini.WriteString(kRegSection, name, QString::fromUtf8(value));
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

QByteArray GetProductVersion(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return "X.X.X.X";
    // Canonical paths resolve symbolic links, so a program started through a link is still
    // recognised as itself.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (QFileInfo(path).canonicalFilePath() != own)
        return "X.X.X.X";
    const TVersion v = ParseVersion(QStringLiteral(ZV_VERSION));
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).toLatin1();
}

bool IsNewerThanApp(const QString& version)
{
    static const TVersion own = ParseVersion(QStringLiteral(ZV_VERSION));
    return ParseVersion(version) > own;  // component by component
}

void CopyIniSection(TTntMemIniFile* dest, const QString& srcSection,
                    const QString& destSection, TTntMemIniFile* src)
{
    if (!dest)
        return;
    if (!src)
        src = dest;
    // Must follow the defaulting of src. Copying a section onto itself would erase the very lines
    // being copied.
    if (src == dest && srcSection.compare(destSection, Qt::CaseInsensitive) == 0)
        return;
    if (!src->SectionExists(srcSection))
        return;
    const QStringList lines = src->SectionLines(srcSection);
    dest->EraseSection(destSection);
    // Recreated explicitly so that a source section without lines still leaves an existing, empty
    // section.
    dest->EnsureSection(destSection);
    for (const QString& line : lines)
        dest->AppendLine(destSection, line);
}

TDateTime StrToDateDashed(const QByteArray& text)
{
    // A leading "-" produces an empty part, so a negative year does not pass.
    const QList<QByteArray> parts = text.split('-');
    if (parts.size() != 3)
        return 0;
    int f[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = !parts[i].isEmpty();
        // toInt alone would accept a sign such as "+5". After this test it can fail only on a
        // number too large for int.
        for (char c : parts[i])
            ok = ok && c >= '0' && c <= '9';
        f[i] = ok ? parts[i].toInt(&ok) : 0;
        if (!ok)
            return 0;
    }
    TDateTime d = 0;
    return ZvDate::TryEncodeDate(f[0], f[1], f[2], d) ? d : 0;
}

TDateTime StrToDateYmd(const QByteArray& text)
{
    QByteArray s = text;
    // Strips control characters as well as blanks. The cast to uchar matters: bytes from 0x80 up
    // could be negative as char and would be stripped too.
    while (!s.isEmpty() && uchar(s.front()) <= ' ')
        s.remove(0, 1);
    while (!s.isEmpty() && uchar(s.back()) <= ' ')
        s.chop(1);
    const bool dashed = s.contains('-');
    if (!((s.size() == 10 && dashed) || (s.size() == 8 && !dashed)))
        return 0;
    // Both shapes become eight digits cut by position: "2024-01-05" turns into "20240105" and
    // gives 2024, 1 and 5.
    s.replace("-", "");
    const int year = CheckRange(StrictInt(s.mid(0, 4)), 0, 0xFFFF);
    const int month = CheckRange(StrictInt(s.mid(4, 2)), 0, 0xFFFF);
    const int day = CheckRange(StrictInt(s.mid(6, 2)), 0, 0xFFFF);
    TDateTime d = 0;
    // The shape was right but there is no such day, for example 2023-02-30. This throws, where
    // StrToDateDashed gives 0.
    if (!ZvDate::TryEncodeDate(year, month, day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

QString DateToLocalStr(TDateTime date, int flags)
{
    // Every value of flags other than 2 gives the short form.
    const QLocale::FormatType form = flags == 2 ? QLocale::LongFormat : QLocale::ShortFormat;
    return QLocale::system().toString(ZvDate::ToQDate(date), form);
}

}
