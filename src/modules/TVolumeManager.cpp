#include "TVolumeManager.h"
#include "zvSafeFormat.h"

#include <algorithm>
#include <climits>
#include <QCoreApplication>
#include <QFileInfo>
#include "IFolderPicker.h"
#include "StartupWindow.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvRestart.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvStrings.h"

namespace {

const QString SeparatorMarker = QStringLiteral("__SEPARATOR__");
const QString SeparatorCandidates = QStringLiteral(",|;~#%*/_=+-@`!");
constexpr int32_t NoOrder = INT_MAX;

// The reader is told what is wrong with the file; the name of an exception class would
// mean nothing to them.
QString FailureText(const std::exception& e)
{
    const auto* zv = dynamic_cast<const EZvError*>(&e);
    return zv ? zv->Message() : QString::fromLocal8Bit(e.what());
}

bool Shown(const TVolume* v) { return v->Visible != 0 && !v->RequiresNewer; }

} // namespace

QString BrowseForFolder(const QString& caption)
{
    IFolderPicker* picker = FindService<IFolderPicker>();
    return picker ? picker->BrowseForFolder(caption) : QString();
}

// ---------------------------------------------------------------------------------------
// Creation

bool TVolumeManager::FindTexts(QStringList& files)
{
    TFileManager::GetBibleModules(files);
    DebugLog(QStringLiteral("VolumeManager: TFileManager.GetBibleModules"));
    while (files.isEmpty()) {
        // No event loop runs yet while the managers load: ending the application leaves
        // this manager without Bibles, and the start ends instead of creating windows.
        if (AppMessageBox(Translate("rc_msg_no_bible_found"), MB_YESNO | MB_ICONINFORMATION) != IDYES) {
            TerminateApplication();
            return false;
        }
        const QString folder = BrowseForFolder(Translate("rc_msg_bible_files_path"));
        if (folder.isEmpty()) {
            TerminateApplication();
            return false;
        }
        if (TTntMemIniFileEx* config = GetConfig())
            config->WriteString(QStringLiteral("general"), QStringLiteral("volume.root.paths"), folder);
        TFileManager::AddRoot(folder);
        TFileManager::GetBibleModules(files);
    }
    return true;
}

std::unique_ptr<TVolume> TVolumeManager::OpenVolume(const QString& path)
{
    auto module = std::make_unique<TBibleModule>(path);
    if (module->Rebuilt) {
        QString shown = QFileInfo(path).fileName();
        shown.replace(u'&', QStringLiteral("&&"));
        const QString status = Translate("rc_splash_build_index") + QStringLiteral(" \"") + shown + u'"';
        if (IStartupWindow* startup = StartupWindow(); startup && startup->IsShowing())
            startup->SetStatusText(status);
        else
            Utils::ShowStatus(status);
        // The letters and the side index go; the index just built (open, and on Linux
        // deletable while open) and the UTF-8 copy it points into stay.
        DeleteCacheFiles(path, {BibleIndexSuffix, BibleUtf8CopySuffix});
    }
    if (ProcessEventsWhileOpening && QCoreApplication::instance())
        QCoreApplication::processEvents();
    const QString name = QFileInfo(path).completeBaseName();
    QStringList lines;
    if (TTntMemIniFileEx* config = GetConfig())
        lines = config->ReadSectionValues(QStringLiteral("bible:") + name);
    auto volume = std::make_unique<TVolume>(std::move(module), lines);
    DebugLog(QStringLiteral("VolumeManager: Added: ") + name);
    return volume;
}

TVolumeManager::TVolumeManager()
{
    QStringList files;
    if (!FindTexts(files))
        return;
    DebugLog(QStringLiteral("VolumeManager: SearchForTexts"));
    StartupIncomplete = false;
    DebugLog(QStringLiteral("VolumeManager: Start adding texts"));

    for (const QString& path : std::as_const(files)) {
        if (IStartupWindow* startup = StartupWindow())
            startup->StepProgress(100 / int(files.size()));
        try {
            m_owned.push_back(OpenVolume(path));
        } catch (const std::exception& e) {
            AppMessageBox(TranslateFormat("rc_error_opening_bible_file", {path, FailureText(e)}),
                          MB_OK | MB_ICONERROR);
        }
    }
    std::erase_if(m_owned, [](const std::unique_ptr<TVolume>& v) {
        if (!v->RequiresNewer)
            return false;
        AppMessageBox(TranslateFormat("rc_msg_requires_newer_ver", {v->GetFileName()}), MB_OK | MB_ICONWARNING);
        return true;
    });
    Volumes.clear();
    for (const auto& v : m_owned)
        Volumes.push_back(v.get());
    if (!Volumes.empty() && std::none_of(Volumes.begin(), Volumes.end(), Shown))
        Volumes.front()->Visible = 1;  // for this run only; nothing is written
    RebuildVisible();
    if (Volumes.empty())
        AppMessageBox(Translate("rc_msg_no_valid_bibles"), MB_OK | MB_ICONERROR);
}

TVolumeManager::~TVolumeManager() = default;

// ---------------------------------------------------------------------------------------
// Order, visibility, default

void TVolumeManager::RebuildVisible()
{
    std::stable_sort(Volumes.begin(), Volumes.end(), [](const TVolume* a, const TVolume* b) {
        return a->ShortTitle.compare(b->ShortTitle, Qt::CaseInsensitive) < 0;
    });
    for (size_t i = 0; i < Volumes.size(); ++i)
        if (Volumes[i]->Order == NoOrder)
            Volumes[i]->Order = 1000000 + int(i);
    std::stable_sort(Volumes.begin(), Volumes.end(),
                     [](const TVolume* a, const TVolume* b) { return a->Order < b->Order; });
    VisibleVolumes.clear();
    std::copy_if(Volumes.begin(), Volumes.end(), std::back_inserter(VisibleVolumes), Shown);
    Count = int(Volumes.size());
    VisibleCount = int(VisibleVolumes.size());
    DefaultVolume = FindByFileName(ReadConfigString(QStringLiteral("vol.default"), QString(), QString()));
    if (!DefaultVolume)
        DefaultVolume = VisibleVolumes.empty() ? nullptr : VisibleVolumes.front();
}

bool TVolumeManager::IsVisible(const TVolume* volume) const
{
    return std::find(VisibleVolumes.begin(), VisibleVolumes.end(), volume) != VisibleVolumes.end();
}

void TVolumeManager::SetDefaultVolume(TVolume* volume)
{
    if (!volume || volume == DefaultVolume)
        return;
    if (TTntMemIniFileEx* config = GetConfig())
        config->WriteString(QStringLiteral("general"), QStringLiteral("vol.default"), volume->Name);
    DefaultVolume = volume;
}

// ---------------------------------------------------------------------------------------
// Look-ups

TVolume* TVolumeManager::FindByFileName(const QString& name) const
{
    QString n = name;
    for (const char* ext : {".ont", ".ot", ".nt"})
        if (n.endsWith(QLatin1String(ext), Qt::CaseSensitive)) {
            n.chop(qsizetype(strlen(ext)));
            break;
        }
    for (TVolume* v : Volumes)
        if (v->Name.compare(n, Qt::CaseInsensitive) == 0)
            return v;
    return nullptr;
}

TVolume* TVolumeManager::FindById(const QString& id) const
{
    for (TVolume* v : Volumes)
        if (v->Id == id)
            return v;
    return nullptr;
}

TVolumes TVolumeManager::SortByShortTitle(const TVolumes& volumes)
{
    TVolumes sorted = volumes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TVolume* a, const TVolume* b) { return a->ShortTitle < b->ShortTitle; });
    return sorted;
}

TVolumes TVolumeManager::GetVisibleSortedByTitle() const { return SortByShortTitle(VisibleVolumes); }

TBHeadings* TVolumeManager::FindHeadingsById(const QString& id) const
{
    for (TVolume* v : Volumes)
        if (v->GetHeadingsTable() && v->GetHeadingsTable()->Id() == id)
            return v->GetHeadingsTable();
    return nullptr;
}

TBParas* TVolumeManager::FindParasById(const QString& id) const
{
    for (TVolume* v : Volumes)
        if (v->GetParasTable() && v->GetParasTable()->Id() == id)
            return v->GetParasTable();
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Volume-list texts

void TVolumeManager::ParseVolumeList(const QString& text, QChar defaultSeparator, TVolume* fallback,
                                     TVolumes& result) const
{
    result.clear();
    const QChar separator = text.contains(SeparatorMarker) && text.size() >= 14 ? text[13] : defaultSeparator;
    QStringList pieces;
    GlobalUtils::SplitWideString(text, separator, pieces);
    for (const QString& piece : std::as_const(pieces)) {
        if (piece.contains(SeparatorMarker))
            continue;
        if (TVolume* v = FindByFileName(piece))
            result.push_back(v);
        else if (fallback)
            result.push_back(fallback);
    }
}

void TVolumeManager::ParseVolumeListInOrder(const QString& textA, const QString& textB, TVolumes& result) const
{
    TVolumes a, b;
    ParseVolumeList(textA, u',', nullptr, a);
    ParseVolumeList(textB, u',', nullptr, b);
    result.clear();
    for (TVolume* v : b)
        if (std::find(a.begin(), a.end(), v) != a.end())
            result.push_back(v);
    for (TVolume* v : a)
        if (std::find(result.begin(), result.end(), v) == result.end())
            result.push_back(v);
}

QString TVolumeManager::JoinVolumeList(const TVolumes& volumes)
{
    if (volumes.empty())
        return SeparatorMarker;
    for (QChar separator : SeparatorCandidates) {
        const bool used = std::any_of(volumes.begin(), volumes.end(),
                                      [&](const TVolume* v) { return v->Name.contains(separator); });
        if (used)
            continue;
        QStringList names;
        for (const TVolume* v : volumes)
            names.append(v->Name);
        return SeparatorMarker + separator + names.join(separator);
    }
    throw ERangeError();
}

QString TVolumeManager::JoinVolumeListFromList(const QList<TVolume*>& volumes)
{
    return JoinVolumeList(ListToVolumes(volumes));
}

QList<TVolume*> TVolumeManager::VolumesToList(const TVolumes& volumes)
{
    return QList<TVolume*>(volumes.begin(), volumes.end());
}

TVolumes TVolumeManager::ListToVolumes(const QList<TVolume*>& list) { return TVolumes(list.begin(), list.end()); }

// ---------------------------------------------------------------------------------------
// Reloading

void TVolumeManager::Drop(TVolume* volume)
{
    std::erase(Volumes, volume);
    std::erase(VisibleVolumes, volume);
    Count = int(Volumes.size());
    VisibleCount = int(VisibleVolumes.size());
    if (DefaultVolume == volume)
        DefaultVolume = VisibleVolumes.empty() ? nullptr : VisibleVolumes.front();
    // A volume being reloaded has already been freed: its slot is empty.
    std::erase_if(m_owned, [volume](const std::unique_ptr<TVolume>& v) { return !v || v.get() == volume; });
}

TVolume* TVolumeManager::ReloadVolume(TVolume* volume)
{
    if (!IsVisible(volume))
        return volume;
    const QString path = volume->GetFileName();
    const bool wasDefault = DefaultVolume == volume;
    const auto place = std::find_if(m_owned.begin(), m_owned.end(),
                                    [volume](const std::unique_ptr<TVolume>& v) { return v.get() == volume; });
    place->reset();  // closes its files
    std::unique_ptr<TVolume> fresh;
    try {
        fresh = OpenVolume(path);
    } catch (...) {
        Drop(volume);
        throw;
    }
    TVolume* now = fresh.get();
    *place = std::move(fresh);
    std::replace(Volumes.begin(), Volumes.end(), volume, now);
    std::replace(VisibleVolumes.begin(), VisibleVolumes.end(), volume, now);
    if (wasDefault)
        DefaultVolume = now;
    return now;
}
