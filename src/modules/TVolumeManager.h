#pragma once
// The one owner of all Bible volumes of the process. It opens every Bible text file
// that module discovery found, drops those that cannot be used, orders them, and
// decides which are visible and which is the default. Panes store their choice of
// volumes as volume-list texts, which it writes and reads back.
#include <memory>
#include <vector>
#include <QList>
#include <QString>
#include "TVolume.h"
#include "zvAppContext.h"

class TBHeadings;
class TBParas;

class TVolumeManager {
public:
    // Opens everything; a file that fails is reported (AppMessageBox) and skipped.
    TVolumeManager();
    ~TVolumeManager();
    TVolumeManager(const TVolumeManager&) = delete;
    TVolumeManager& operator=(const TVolumeManager&) = delete;

    TVolume* DefaultVolume = nullptr;
    int VisibleCount = 0;
    TVolumes VisibleVolumes;  // in display order
    int Count = 0;
    TVolumes Volumes;  // all, in display order; owned

    bool IsVisible(const TVolume* volume) const;
    // Orders the volumes and rebuilds the visible list and the default volume.
    void RebuildVisible();
    // Name with or without ".ont", ".ot", ".nt" (stripped only in that exact case),
    // compared without regard to case.
    TVolume* FindByFileName(const QString& name) const;
    TVolume* FindById(const QString& id) const;
    // Stores vol.default and makes the volume the default.
    void SetDefaultVolume(TVolume* volume);
    TVolumes GetVisibleSortedByTitle() const;
    // A copy sorted by short title, comparing UTF-16 code units.
    static TVolumes SortByShortTitle(const TVolumes& volumes);

    // Volume-list texts: "__SEPARATOR__", a separator that no name holds, then the
    // names joined by it. A text without the marker uses defaultSeparator. Unknown
    // names become fallback, or are dropped without one.
    void ParseVolumeList(const QString& text, QChar defaultSeparator, TVolume* fallback, TVolumes& result) const;
    // B's volumes that A has too, in B's order, then A's others in A's order.
    void ParseVolumeListInOrder(const QString& textA, const QString& textB, TVolumes& result) const;
    // Raises ERangeError when every candidate separator occurs in some name.
    static QString JoinVolumeList(const TVolumes& volumes);
    static QString JoinVolumeListFromList(const QList<TVolume*>& volumes);
    static QList<TVolume*> VolumesToList(const TVolumes& volumes);
    static TVolumes ListToVolumes(const QList<TVolume*>& list);

    // The side-index table (of any volume) whose table id equals id.
    TBHeadings* FindHeadingsById(const QString& id) const;
    TBParas* FindParasById(const QString& id) const;

    // Reopens a visible volume after its file changed. The old volume is freed first
    // (its files must be closed for the index to be rebuilt); when the new one cannot
    // be opened the volume is gone from every list and the error passes on. Answers the
    // new volume (the same one for a volume that is not visible): whoever held the old
    // one must take it, the old one no longer exists.
    TVolume* ReloadVolume(TVolume* volume);
    // Whether opening a volume lets the application handle pending events (it keeps the
    // start-up window alive). The main window turns it off while it hands reloaded
    // volumes out, so that no event reaches a pane that still holds the freed one.
    bool ProcessEventsWhileOpening = true;

private:
    bool FindTexts(QStringList& files);
    std::unique_ptr<TVolume> OpenVolume(const QString& path);
    void Drop(TVolume* volume);

    std::vector<std::unique_ptr<TVolume>> m_owned;
};

// The folder picker of the application window (IFolderPicker); empty when cancelled or
// when there is none.
QString BrowseForFolder(const QString& caption);

// The volume manager of the run, provided in the run's context by its owner (the program
// body, or a test); null while there is none. Panes find saved Bibles through it, and
// renderers look up overlay cross-references and heading tables by volume.
inline TVolumeManager* VolumeManager()
{
    return FindService<TVolumeManager>();
}
