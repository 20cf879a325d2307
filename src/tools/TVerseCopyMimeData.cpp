/*
 * Offers copied verses to the clipboard and renders them only when a format is asked for.
 * OfferedFormats picks the formats from the job and the settings; retrieveData then calls
 * RenderJob once for each format requested and keeps the bytes for later requests. The job is
 * shared and constant, but the view options are read from the settings at rendering time, so a
 * change made between copy and first paste shows in the result.
 */
#include "TVerseCopyMimeData.h"
#include "RvPlainText.h"
#include "RvHtmlExport.h"
#include <QBuffer>
#include <QStringDecoder>
#include "RvBibleUtilOptions.h"
#include "TParsingHelper.h"
#include "TdataMod.h"
#include "zvSettings.h"
#include "zvStudyTools.h"

// Ranges takes precedence over Range when it has entries. First 5 with Last 0 or 5 is a single
// verse, 5 to 7 is not, and two ranges never are.
bool TVerseCopyJob::IsSingleVerse() const
{
    if (!Ranges.empty())
        return Ranges.size() == 1 && (Ranges[0].Last == 0 || Ranges[0].Last == Ranges[0].First);
    return Range.Last == 0 || Range.Last == Range.First;
}

namespace VerseCopy {

// Counts the renderings RenderJob really starts; answers from the cache and jobs refused for their
// volumes leave it alone.
int RenderCount = 0;

namespace {
// Keeps the clipboard viewer quiet for the lifetime of the guard.
struct TWatchPause {
    explicit TWatchPause(bool on) : On(on)
    {
        if (On)
            StudyTools::SuspendWatch();
    }
    ~TWatchPause()
    {
        if (On)
            StudyTools::ResumeWatch();
    }
    // Kept from construction, so a resume happens exactly when there was a suspend.
    bool On;
};
} // namespace

QByteArray ViewSection(const QByteArray& paneSection)
{
    return paneSection.isEmpty() ? QByteArray("tlbx.bibleview.template") : paneSection;
}

TRenderSetup PrepareRender(const TVerseCopyJob& job, int outputFormat, int maxVerses)
{
    TRenderSetup setup;
    setup.Format = job.Format;
    setup.Format.OutputFormat = outputFormat;
    setup.Format.MaxVerses = maxVerses;
    setup.Format.NameStyle = job.BookNameStyle;
    setup.Templates = job.Templates;
    if (job.NoStep4ForSingleVerse && job.IsSingleVerse())
        setup.Templates.BeforeVerse = setup.Templates.AfterVerse = setup.Templates.ChapterStart = QString();
    // State stays null without settings or a first volume, and RenderJob passes that null on.
    if (GetConfig() && !job.Volumes.empty() && job.Volumes.front()) {
        setup.State = std::make_unique<TParsingHelper>();
        RvBibleUtil::LoadViewOptions(*setup.State, job.Volumes.front(), ViewSection(job.Section), GetConfig());
    }
    return setup;
}

QByteArray RenderJob(const TVerseCopyJob& job, TRenderKind kind)
{
    // A single null volume refuses the whole job. The empty result is cached by retrieveData like
    // any other.
    if (job.Volumes.empty() || std::find(job.Volumes.begin(), job.Volumes.end(), nullptr) != job.Volumes.end())
        return {};
    TWatchPause pause(job.SuspendViewer);
    ++RenderCount;
    TRenderSetup setup = PrepareRender(job, kind == rkText ? 2 : 1, 0);
    RvBibleUtil::TCopyFormat& format = setup.Format;
    RvBibleUtil::TCopyTemplates& templates = setup.Templates;
    std::unique_ptr<TParsingHelper>& state = setup.State;
    RvDocument doc(dataMod().CopyBibleStyle());
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // For HTML no stream is passed and the result is exported from the document; RTF and text are
    // taken from the stream.
    RvBibleUtil::RenderCopyVerses(&doc, job.Volumes, state.get(), format, kind == rkHtml ? nullptr : &stream,
                                  templates, job.Ranges, job.Range);
    if (kind == rkHtml)
        return RvHtmlExport::FromDocument(doc).toUtf8();
    if (kind == rkRtf)
        return stream.data();
    // The text arrives in the stream as UTF-16LE and is converted to UTF-8, the form retrieveData
    // expects when it builds a QString.
    return RvPlainText::ForClipboard(QStringDecoder(QStringDecoder::Utf16LE)(stream.data())).toUtf8();
}

QStringList OfferedFormats(const TVerseCopyJob& job)
{
    QStringList formats;
    if (!job.AsTextOnly && ReadConfigBool("clipboard.format.bible.rtf", "general", true))
        formats << RtfMime << HtmlMime;
    // Either of the two settings is enough to offer text, as both lead to the same MIME type.
    if (ReadConfigBool("clipboard.format.bible.unicode", "general", true)
        || ReadConfigBool("clipboard.format.bible.text", "general", true))
        formats << TextMime;
    return formats;
}

} // namespace VerseCopy

TVerseCopyMimeData::TVerseCopyMimeData(std::shared_ptr<const TVerseCopyJob> job, QStringList formats)
    : m_job(std::move(job)), m_formats(std::move(formats))
{
}

QStringList TVerseCopyMimeData::formats() const { return m_formats; }

bool TVerseCopyMimeData::hasFormat(const QString& mimeType) const { return m_formats.contains(mimeType); }

QVariant TVerseCopyMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!m_formats.contains(mimeType))
        return {};
    auto it = m_rendered.find(mimeType);
    if (it == m_rendered.end()) {
        const auto kind = mimeType == VerseCopy::RtfMime    ? VerseCopy::rkRtf
                          : mimeType == VerseCopy::HtmlMime ? VerseCopy::rkHtml
                                                            : VerseCopy::rkText;
        it = m_rendered.emplace(mimeType, VerseCopy::RenderJob(*m_job, kind)).first;
    }
    // A caller asking for a QString gets decoded text; for other types the UTF-8 or RTF bytes go
    // out as they are.
    if (type.id() == QMetaType::QString)
        return QString::fromUtf8(it->second);
    return it->second;
}
