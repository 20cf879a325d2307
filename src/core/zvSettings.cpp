#include "zvSettings.h"
#include "zvSettingsWrite.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include "SafeFileWriter.h"
#include "zvErrors.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvStartup.h"
#include "zvSystem.h"

QString ConfigFileName = QStringLiteral("config.ini");
bool ConfigFileExisted = false;
bool ConfigUpgraded = false;
bool StartupIncomplete = true;

namespace {

std::unique_ptr<TTntMemIniFileEx> g_config;
const QString kGeneral = QStringLiteral("general");

QString NoNul(QString s)
{
    return s.replace(QChar(0), QChar(1));
}

QString SectionOrGeneral(const QString& section)
{
    return section.isEmpty() ? kGeneral : section;
}

struct TBookTabLayout {
    const char* section;
    int order;
    const char* kinds[4];  // module-kind keys, unused slots null
};

const TBookTabLayout kDefaultLayouts[] = {
    {"BTL.rc_All_modules", 1, {"btl.dct", "btl.cmt", "btl.book", "btl.media"}},
    {"BTL.rc_Dictionaries", 2, {"btl.dct"}},
    {"BTL.rc_Commentaries", 3, {"btl.cmt"}},
    {"BTL.rc_Books", 4, {"btl.book"}},
    {"BTL.rc_Maps_and_Graphics", 4, {"btl.media"}},
    {"BTL.rc_Reading_Plans", 5, {"btl.plan"}},
};

void CopyTemplates(const QString& templates, const QString& destFolder)
{
    QStringList files;
    GlobalUtils::ListFiles(templates + QStringLiteral("*.*"), files);
    for (const QString& file : files) {
        try {
            CopyFileTo(file, destFolder + QFileInfo(file).fileName(), false);
        } catch (const std::exception& e) {
            // One unreadable template must not stop the program or the other copies.
            qWarning().noquote() << "Template not copied:" << e.what();
        }
    }
}

// Marks the file as seeded, writes it, completes it from the template and reads back
// what the merge wrote.
void SeedAndMerge(TTntMemIniFileEx& ini, const QString& templateIni)
{
    ConfigUpgraded = true;
    ini.WriteBool(kGeneral, QStringLiteral("ver.3"), true);
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
    MergeIniFile(ini.FileName(), templateIni);
    try {
        ini.Reload();
    } catch (const std::exception&) {
    }
}

}

// ---- the settings object ----

TTntMemIniFileEx::TTntMemIniFileEx() = default;

TTntMemIniFileEx::TTntMemIniFileEx(const QString& fileName) : TTntMemIniFile(fileName, NoLoad{})
{
    Reload();
}

// Real settings files hold some hundred kilobytes; a file of hundreds of megabytes (a
// damaged or planted one) would take minutes and gigabytes to read and be written back
// twice as large. It is refused like a file that cannot be read.
constexpr qint64 kLargestSettingsFile = 32 * 1024 * 1024;

void TTntMemIniFileEx::Reload()
{
    const QFileInfo info(FileName());
    if (info.isFile() && info.size() > kLargestSettingsFile)
        throw EZvError(TranslateFormat("rc_settings_too_large",
                                       TFormatArgs{TFormatArg(int(kLargestSettingsFile / (1024 * 1024)))}));
    QString error;
    if (!LoadFile(&error))
        throw EZvError(error);
}

void TTntMemIniFileEx::WriteString(const QString& section, const QString& key,
                                   const QString& value)
{
    const QChar nul(0);
    if (section.contains(nul) || key.contains(nul) || value.contains(nul))
        TTntMemIniFile::WriteString(NoNul(section), NoNul(key), NoNul(value));
    else
        TTntMemIniFile::WriteString(section, key, value);
}

void TTntMemIniFileEx::UpdateFile()
{
    QString error;
    if (!SaveFile(&error))
        throw EZvError(error);
}

void TTntMemIniFileEx::WriteIsoDate(const QString& section, const QString& key, TDateTime date)
{
    WriteString(section, key, ZvDate::ToQDate(date).toString(QStringLiteral("yyyy-MM-dd")));
}

TDateTime TTntMemIniFileEx::ReadIsoDate(const QString& section, const QString& key,
                                        TDateTime def) const
{
    const QString value = ReadString(section, key, QString());
    if (value.isEmpty())
        return def;
    try {
        const TDateTime d = GlobalUtils::StrToDateYmd(value.toUtf8());
        return d == 0 ? def : d;  // 0: not a date of either accepted shape
    } catch (const std::exception&) {
        return def;
    }
}

void TTntMemIniFileEx::AddDefaultBookTabLayouts()
{
    const auto deleted = [this](const QString& section) {
        return ReadBool(kGeneral, section + QStringLiteral(".deleted"), false);
    };
    bool first = true;
    for (const TBookTabLayout& layout : kDefaultLayouts) {
        const QString section = QString::fromLatin1(layout.section);
        if (!deleted(section) && !SectionExists(section)) {
            WriteInteger(section, QStringLiteral("btl.virtual"), 1);
            WriteInteger(section, QStringLiteral("btl.order.alpha"), 1);
            WriteInteger(section, QStringLiteral("visible"), 1);
            WriteInteger(section, QStringLiteral("order"), layout.order);
            for (const char* kind : layout.kinds)
                if (kind)
                    WriteInteger(section, QString::fromLatin1(kind), 1);
        }
        // An all-modules layout of an older version lists reading plans too.
        if (first && !deleted(section) && SectionExists(section))
            WriteInteger(section, QStringLiteral("btl.plan"), 1);
        first = false;
    }
}

// ---- process-wide access ----

TTntMemIniFileEx* GetConfig()
{
    return g_config.get();
}

QString ReadConfigString(const QString& key, const QString& section, const QString& def)
{
    return g_config ? g_config->ReadString(SectionOrGeneral(section), key, def) : def;
}

int ReadConfigInteger(const QByteArray& key, const QByteArray& section, int def)
{
    return g_config ? g_config->ReadInteger(SectionOrGeneral(QString::fromUtf8(section)),
                                            QString::fromUtf8(key), def)
                    : def;
}

bool ReadConfigBool(const QByteArray& key, const QByteArray& section, bool def)
{
    return g_config ? g_config->ReadBool(SectionOrGeneral(QString::fromUtf8(section)),
                                         QString::fromUtf8(key), def)
                    : def;
}

void MergeIniFile(const QString& target, const QString& source)
{
    if (!QFileInfo::exists(target) || !QFileInfo::exists(source))
        return;
    try {
        TTntMemIniFile dest(target);
        const TTntMemIniFile src(source);
        for (const QString& section : src.ReadSections()) {
            dest.EnsureSection(section);
            for (const QString& line : src.SectionLines(section)) {
                QString key;
                if (TTntMemIniFile::LineKey(line, key) && !dest.ValueExists(section, key))
                    dest.AppendLine(section, line);
            }
        }
        dest.UpdateFile();
    } catch (const std::exception&) {
    }
}

// ---- opening and saving ----

QString GetConfigFilePath()
{
    const QString folder = (PortableMode || GlobalUtils::IsWin9x()) ? GetProgramFolder()
                                                                      : GetUserDataFolder();
    return folder + ConfigFileName;
}

namespace {
// The template's settings in memory, for a run whose own file cannot be read: nothing
// of this run is ever written, so the unreadable file stays exactly as it is.
std::unique_ptr<TTntMemIniFileEx> DefaultSettingsInMemory(const QString& templateIni)
{
    auto ini = std::make_unique<TTntMemIniFileEx>();
    try {
        const TTntMemIniFile src(templateIni);
        for (const QString& section : src.ReadSections()) {
            ini->EnsureSection(section);
            for (const QString& line : src.SectionLines(section))
                ini->AppendLine(section, line);
        }
    } catch (const std::exception&) {
        // Without a readable template the built-in defaults of every reader apply.
    }
    ini->WriteBool(kGeneral, QStringLiteral("ver.3"), true);
    return ini;
}

// Asks whether to go on with the default settings; false when the user quits.
bool AskToStartWithDefaults(const QString& path, const QString& reason)
{
    const QString text = TranslateFormat("rc_config_unreadable", TFormatArgs{TFormatArg(path), TFormatArg(reason)});
    return AppMessageBox(text, MB_YESNO | MB_ICONERROR) == IDYES;
}

QString ReasonOf(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZvError*>(&e))
        return z->Message();
    return QString::fromUtf8(e.what());
}
}

// When config.ini exists but cannot be read (a folder in its place, another user's file
// left by a run as root), the user is told the path and the reason and chooses: start
// with the template's settings held in memory only (the file is never written in this
// run), or quit, which leaves no settings object (GetConfig() is null).
void OpenConfig()
{
    const QString path = GetConfigFilePath();
    const QString templates = GetTemplatesFolder();
    const QString templateIni = templates + QStringLiteral("config.ini");
    // A save that was killed half-way leaves its temporary beside the file.
    SafeFile::RemoveStaleTemporaries(path);
    ConfigFileExisted = QFileInfo::exists(path);
    ConfigUpgraded = false;
    const bool beside = PortableMode || GlobalUtils::IsWin9x();
    if (beside || ConfigFileExisted) {
        try {
            g_config = std::make_unique<TTntMemIniFileEx>(path);
        } catch (const std::exception& e) {
            g_config.reset();
            if (AskToStartWithDefaults(QDir::toNativeSeparators(path), ReasonOf(e)))
                g_config = DefaultSettingsInMemory(templateIni);
            return;
        }
    }
    if (beside) {
        if (!g_config->ReadBool(kGeneral, QStringLiteral("ver.3"), false))
            SeedAndMerge(*g_config, templateIni);
        return;
    }
    if (g_config && g_config->ReadBool(kGeneral, QStringLiteral("ver.3"), false))
        return;
    CopyTemplates(templates, GetUserDataFolder());
    if (!g_config)
        g_config = std::make_unique<TTntMemIniFileEx>(path);
    SeedAndMerge(*g_config, templateIni);
}

bool ShouldSaveConfigAtExit()
{
    return g_config && GlobalUtils::ParamIndex("-exit") == 0 && !StartupIncomplete
           && g_config->ReadBool(kGeneral, QStringLiteral("main.shown"), false);
}

namespace {

// Set while the session ends unattended; cleared with the settings object.
bool g_logWriteFailures = false;

// Writes the file; a failure is shown in the program's box with the reason (logged while
// the session ends).
bool UpdateOrReport(TTntMemIniFile& ini)
{
    try {
        ini.UpdateFile();
        return true;
    } catch (const std::exception& e) {
        const QString reason = dynamic_cast<const EZvError*>(&e)
                                   ? static_cast<const EZvError&>(e).Message()
                                   : QString::fromUtf8(e.what());
        const QString text = QStringLiteral("Failed to update the configuration file (config.ini): ") + reason;
        if (g_logWriteFailures)
            DebugLog(text);
        else
            AppMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
}

} // namespace

bool SaveConfigAtExit()
{
    if (!ShouldSaveConfigAtExit())
        return false;
    return UpdateOrReport(*g_config);
}

bool WriteSettingsNow(TTntMemIniFile& ini)
{
    if (&ini == g_config.get() && !ShouldSaveConfigAtExit())
        return true;
    return UpdateOrReport(ini);
}

void LogSettingsWriteFailures()
{
    g_logWriteFailures = true;
}

void FreeConfig()
{
    g_config.reset();
    g_logWriteFailures = false;
}
