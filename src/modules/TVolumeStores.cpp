// The parts of a volume that live in SQLite files: its side index (cross references,
// headings and paragraph marks taken from its text, in the cache folder) and the user's
// highlights, which a highlight store keeps per volume and verse.
#include <QFile>
#include <QFileInfo>
#include "IVolumeObserver.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TBibleHL.h"
#include "TVolume.h"
#include "zvAppContext.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvSqlite.h"

TVolume::TVolume(std::unique_ptr<TBibleModule> module, const QStringList& userSectionLines)
    : HighlightSet(size_t(MaxVerseIndex) + 1, false), Module(std::move(module))
{
    Name = QFileInfo(Module->FileName).completeBaseName();
    LoadProperties(userSectionLines);
    OpenSideIndex();
}

TVolume::~TVolume()
{
    if (IVolumeObserver* observer = FindService<IVolumeObserver>())
        observer->VolumeDestroyed(this);
    CloseSideIndex();
}

// ---------------------------------------------------------------------------------------
// Side index

void TVolume::CloseSideIndex()
{
    // The tables borrow the connection: they go first, the connection last.
    Xrefs.reset();
    Headings.reset();
    Paras.reset();
    if (SideIndexDb) {
        sql_close(SideIndexDb);
        SideIndexDb = nullptr;
    }
}

void TVolume::OpenSideIndex()
{
    const QString path = GetCacheFilePath(GetFileName(), SideIndexSuffix);
    if (!Module->Rebuilt) {
        if (!QFileInfo::exists(path))
            return;
        SideIndexDb = sql_open(path);
        Xrefs = std::make_unique<TBXrefs>(path, SideIndexDb, "xrefs", false, Name, false);
        Headings = std::make_unique<TBHeadings>(path, SideIndexDb, "headings", false, Name);
        Paras = std::make_unique<TBParas>(path, SideIndexDb, "paragraphs", false, Name);
        return;
    }
    QFile::remove(path);
    try {
        BuildSideIndex(path);
    } catch (...) {
        // A half-built side index would be trusted by every later start, since the line
        // index stays current: drop both, so that the next start builds them again.
        CloseSideIndex();
        QFile::remove(path);
        QFile::remove(Module->IndexPath());
        throw;
    }
    if (!Xrefs->HasRows() && !Headings->HasRows() && !Paras->HasRows()) {
        CloseSideIndex();
        QFile::remove(path);
    }
}

void TVolume::BuildSideIndex(const QString& path)
{
    EnsureFolder(GetCacheFolder());
    SideIndexDb = sql_create(path);
    sql_skip_syncs(SideIndexDb);
    Xrefs = std::make_unique<TBXrefs>(path, SideIndexDb, "xrefs", false, Name, false);
    Headings = std::make_unique<TBHeadings>(path, SideIndexDb, "headings", false, Name);
    Paras = std::make_unique<TBParas>(path, SideIndexDb, "paragraphs", false, Name);
    Xrefs->CreateTable();
    Headings->CreateTable();
    Paras->CreateTable();
    TSqlTransaction transaction(SideIndexDb);
    QByteArray text;
    for (int vi = GetFirstVerse(); vi <= GetLastVerse(); ++vi) {
        GetVerseText(vi, nullptr, text, nullptr, nullptr, vmAllRules);
        const TBCV bcv = VerseIndexToBcv(vi);
        Xrefs->IndexVerse(bcv, text);
        Headings->IndexVerse(bcv, text);
        Paras->IndexVerse(bcv, text);
    }
    transaction.Commit();
}

bool TVolume::HasXrefs() const { return Xrefs && Xrefs->HasRows(); }
bool TVolume::HasHeadings() const { return Headings && Headings->HasRows(); }
bool TVolume::HasParas() const { return Paras && Paras->HasRows(); }

void TVolume::GetXrefs(const TBCVR& range, TBCVRs& result)
{
    result = Xrefs ? Xrefs->GetXrefs(range, true) : TBCVRs{};
}

QString TVolume::GetHeading(TBCV verse, int n, int& count, int& level, int& pos)
{
    QString content;
    count = 0;
    if (Headings)
        Headings->GetHeading(verse, n, count, content, level, pos);
    return content;
}

// ---------------------------------------------------------------------------------------
// Verse text with highlights

void TVolume::GetVerseText(int verseIndex, TBibleHL* highlightStore, QByteArray& text, TOptionSwitches* options,
                           const TTagDataList* extraTags, uint8_t mode)
{
    if (highlightStore && !HighlightSetLoaded) {
        highlightStore->GetMarkedVerses(Name, HighlightSet);
        HighlightSetLoaded = true;
    }
    const bool marked = highlightStore && verseIndex >= 0 && size_t(verseIndex) < HighlightSet.size()
                        && HighlightSet[size_t(verseIndex)];
    int length = 0;
    try {
        const char* bytes = GetVerseBuffer(verseIndex, length);
        text = bytes ? QByteArray(bytes, length) : QByteArray();
    } catch (const EZvError& e) {
        throw EZvError(QStringLiteral("Error getting text from %1: %2\rvsindex:%3, vsize:%4")
                           .arg(Name, e.Message(), QString::number(verseIndex), QString::number(length)));
    }
    if (text.isEmpty())
        return;
    if (mode != vmNoRules)
        ApplyVerseRules(text, verseIndex, text, options, mode);
    // The runs of an earlier verse must never be drawn into this one.
    Highlights.clear();
    if (marked)
        highlightStore->GetVerseRows(Name, VerseIndexToBcv(verseIndex), Highlights);
    if (extraTags) {
        QByteArray unused;
        for (const auto& tag : *extraTags)
            HtmlFmt::SetRange({}, tag->StartPos, unused, Highlights, tag->Kind, tag->Tag, tag->EndPos);
    }
    if (!Highlights.empty())
        InsertHighlights(text);
    if (!IsUtf8())
        text = GlobalUtils::AnsiToUtf8(text, CodePage);
}

void TVolume::SetVerseHighlight(TBibleHL* highlightStore, int verseIndex, int startPos, int endPos,
                                const QByteArray& value, uint8_t kind)
{
    CheckRange(verseIndex, 1, MaxVerseIndex);
    const TBCV bcv = VerseIndexToBcv(verseIndex);
    Highlights.clear();
    highlightStore->GetVerseRows(Name, bcv, Highlights);
    QByteArray raw;
    GetRawVerseText(verseIndex, raw);
    if (IsUtf8()) {
        QString unused;
        HtmlFmt::SetRangeW(Utf8ToWide(raw), startPos, unused, Highlights, kind, value, endPos);
    } else {
        QByteArray unused;
        HtmlFmt::SetRange(raw, startPos, unused, Highlights, kind, value, endPos);
    }
    highlightStore->ReplaceVerseRows(Name, bcv, Highlights);
    HighlightSet[size_t(verseIndex)] = !Highlights.empty();
}

void TVolume::ResetHighlightBits()
{
    HighlightSet.assign(size_t(MaxVerseIndex) + 1, false);
    HighlightSetLoaded = false;
}
