// The welcome settings source: chosen once, kept until the run ends.
#include "zvWelcomeSettings.h"
#include <QFileInfo>
#include <memory>
#include "TTntMemIniFile.h"
#include "zvMainRoutine.h"
#include "zvSettings.h"

namespace {
std::unique_ptr<TTntMemIniFile> OwnFile;  // a separate welcome file, read into memory
TTntMemIniFile* Chosen = nullptr;

// The file in memory when it exists, can be read and has a section "welcome".
std::unique_ptr<TTntMemIniFile> ReadWelcomeFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    try {
        auto file = std::make_unique<TTntMemIniFile>(path);
        if (file->SectionExists(WelcomeSection))
            return file;
    } catch (const std::exception&) {
        // An unreadable welcome file is passed over like one without the section.
    }
    return nullptr;
}
}

TTntMemIniFile* WelcomeSettingsSource()
{
    if (Chosen)
        return Chosen;
    OwnFile = ReadWelcomeFile(CustomWelcomeFile);
    if (!OwnFile)
        OwnFile = ReadWelcomeFile(QFileInfo(GetConfigFilePath()).absolutePath() + QStringLiteral("/welcome.ini"));
    if (OwnFile) {
        // Only this object writes: the file itself stays as it was.
        OwnFile->Rename(QString(), false);
        Chosen = OwnFile.get();
    } else {
        Chosen = GetConfig();
    }
    return Chosen;
}

bool WelcomeSourceIsSeparateFile()
{
    return Chosen && Chosen == OwnFile.get();
}

void FreeWelcomeSettingsSource()
{
    Chosen = nullptr;
    OwnFile.reset();
}
