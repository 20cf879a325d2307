// The copy entry points and the one kept copy: deciding between the dialog and a direct
// copy, expanding lists into single verses, and placing the copy on the clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include "ISystemInput.h"
#include "RvBibleUtilOptions.h"
#include "TVolumeManager.h"
#include "TfrmCopyVerses.h"
#include "zvSettings.h"
#include "zvStrings.h"
#include "zvStudyTools.h"
#include "IToolsHost.h"
#include "zvAppContext.h"

namespace {

std::shared_ptr<const TVerseCopyJob>& KeptJob()
{
    static std::shared_ptr<const TVerseCopyJob> job;
    return job;
}

TfrmCopyVerses*& TheDialog()
{
    static TfrmCopyVerses* dialog = nullptr;
    return dialog;
}

const QByteArray kSection = "CopyVerses";

QString ReadTemplate(const char* key, const char* def)
{
    return GlobalUtils::UnquoteW(ReadConfigString(QString::fromLatin1(key), QString::fromLatin1(kSection),
                                                  QString::fromLatin1(def)));
}

// The active Bible pane's settings section, whose view options (Strong's numbers, words
// of Jesus, ...) the copy is rendered with.
QByteArray ActiveBibleSection()
{
    const IToolsHost* host = FindService<IToolsHost>();
    return VerseCopy::ViewSection(host ? host->ActiveBibleSection().toUtf8() : QByteArray());
}

// The Bibles the dialog offers: the visible ones sorted by short title, or the given
// ones when no volume manager runs.
TVolumes BibleChoices(const TVolumes& fallback)
{
    if (VolumeManager()) {
        TVolumes visible = VolumeManager()->GetVisibleSortedByTitle();
        if (!visible.empty())
            return visible;
    }
    return fallback;
}

// What a direct copy reads of the saved settings: the verse templates, the name style,
// text-only and the rendering sizes, all fixed in the job now.
TVerseCopyJob DirectJob(const TVolumes& volumes)
{
    TVerseCopyJob job;
    job.Volumes = volumes;
    job.BookNameStyle = ReadConfigInteger("alias", kSection, 3);
    job.Templates.BeforeVerse = ReadTemplate("before", "%b %c:%v ");
    job.Templates.AfterVerse = ReadTemplate("after", "%n");
    job.Templates.ChapterStart = ReadTemplate("chapter", "");
    job.AsTextOnly = ReadConfigBool("astext.only", kSection, false);
    job.Format = RvBibleUtil::ReadCopyFormat();
    // The dialog's option as it stands: unchecked until the dialog was first prepared.
    if (TfrmCopyVerses* dialog = TheDialog())
        job.NoStep4ForSingleVerse = dialog->cmdNoStep4ForSingleVerses->isChecked();
    job.Section = ActiveBibleSection();
    job.SuspendViewer = true;
    return job;
}

} // namespace

TfrmCopyVerses* TfrmCopyVerses::Instance()
{
    if (!TheDialog()) {
        const IToolsHost* host = FindService<IToolsHost>();
        TheDialog() = new TfrmCopyVerses(host ? host->ToolsOwner() : nullptr);
    }
    return TheDialog();
}

TfrmCopyVerses* TfrmCopyVerses::Existing() { return TheDialog(); }

void TfrmCopyVerses::FreeInstance()
{
    delete TheDialog();
    TheDialog() = nullptr;
}

std::shared_ptr<const TVerseCopyJob> TfrmCopyVerses::CurrentJob() { return KeptJob(); }

void TfrmCopyVerses::ExpandToVerses(const TVolumes& volumes, const TBCVRs& ranges, TVolumes& outVolumes,
                                    TBCVRs& outRanges)
{
    outVolumes.clear();
    outRanges.clear();
    for (size_t i = 0; i < ranges.size(); ++i) {
        TBCVR range = ranges[i];
        if (!IsValidBcvr(range))
            continue;
        if (range.Last == 0)
            range.Last = range.First;
        ExpandBcvrToVerses(range);
        TBCVs verses;
        BcvrToBcvs(range, verses);
        TVolume* bible = i < volumes.size() ? volumes[i] : (volumes.empty() ? nullptr : volumes.front());
        AddBcvrs(BcvsToBcvrs(verses), outRanges);
        // Each verse keeps the Bible of the range it came from.
        outVolumes.insert(outVolumes.end(), verses.size(), bible);
    }
}

void TfrmCopyVerses::CopyRanges(const TVolumes& volumes, const TBCVRs& ranges)
{
    TVolumes listVolumes;
    TBCVRs list;
    ExpandToVerses(volumes, ranges, listVolumes, list);
    const Qt::KeyboardModifiers keys = SystemInput().KeyboardModifiers();
    if (!StudyTools::CopyingByShortcut && keys.testFlag(Qt::ControlModifier) && !keys.testFlag(Qt::ShiftModifier)
        && !volumes.empty() && !list.empty()) {
        TfrmCopyVerses* dialog = Instance();
        dialog->PrepareDialog(list.front(), volumes.front(), ActiveBibleSection(), BibleChoices(volumes));
        dialog->SetList(listVolumes, list);
        dialog->exec();
        return;
    }
    if (list.empty() || volumes.empty())
        return;  // nothing to copy, or no Bible to copy it from
    TVerseCopyJob job = DirectJob(listVolumes);
    job.Range = BcvToBcvr(MakeBcv(1, 1, 1));  // not used with a list
    job.Ranges = list;
    PlaceOnClipboard(job);  // a list copy never has a header or footer
}

void TfrmCopyVerses::CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter)
{
    const Qt::KeyboardModifiers keys = SystemInput().KeyboardModifiers();
    if (!StudyTools::CopyingByShortcut && keys.testFlag(Qt::ControlModifier) && !volumes.empty()) {
        TVolumes listVolumes;
        TBCVRs list;
        // A single range is one Bible's text: every verse comes from the first Bible.
        ExpandToVerses({volumes.front()}, {range}, listVolumes, list);
        TfrmCopyVerses* dialog = Instance();
        dialog->PrepareDialog(range, volumes.front(), ActiveBibleSection(), BibleChoices(volumes));
        dialog->SetList(listVolumes, list);
        dialog->exec();
        return;
    }
    if (volumes.empty() || !volumes.front() || !IsValidBcvr(range))
        return;
    TVerseCopyJob job = DirectJob(volumes);
    job.Range = range;
    if (!noHeader && ReadConfigBool("header", kSection, false))
        job.Templates.Header = GlobalUtils::UnquoteW(ReadConfigString(QStringLiteral("header.pat"), QString::fromLatin1(kSection), QStringLiteral("%r (%t)%n")));
    if (!noFooter && ReadConfigBool("footer", kSection, true))
        job.Templates.Footer = ReadTemplate("footer.pat", " (%r, %t)");
    PlaceOnClipboard(job);
}

void TfrmCopyVerses::ShowDialog(const TBCVR& range, TVolume* bible, const TVolumes& choices)
{
    TfrmCopyVerses* dialog = Instance();
    dialog->PrepareDialog(range, bible, ActiveBibleSection(), choices);
    dialog->exec();
}

void TfrmCopyVerses::PlaceOnClipboard(const TVerseCopyJob& job)
{
    auto kept = std::make_shared<const TVerseCopyJob>(job);
    const QStringList formats = VerseCopy::OfferedFormats(*kept);
    KeptJob() = kept;
    if (job.SuspendViewer)
        StudyTools::SuspendWatch();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (formats.isEmpty())
        clipboard->clear(QClipboard::Clipboard);
    else
        clipboard->setMimeData(new TVerseCopyMimeData(kept, formats), QClipboard::Clipboard);
    if (job.SuspendViewer)
        StudyTools::ResumeWatch();
}

QByteArray TfrmCopyVerses::RenderJob(VerseCopy::TRenderKind kind)
{
    const auto job = KeptJob();
    return job ? VerseCopy::RenderJob(*job, kind) : QByteArray();
}

void TfrmCopyVerses::RenderOwnedCopy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto* ours = qobject_cast<const TVerseCopyMimeData*>(clipboard->mimeData(QClipboard::Clipboard));
    if (!ours)
        return;
    auto* rendered = new QMimeData;
    for (const QString& format : ours->formats())
        rendered->setData(format, ours->data(format));
    const bool suspend = ours->Job().SuspendViewer;
    if (suspend)
        StudyTools::SuspendWatch();
    clipboard->setMimeData(rendered, QClipboard::Clipboard);
    if (suspend)
        StudyTools::ResumeWatch();
}
