#pragma once
// A verse copy on the clipboard: the job (verses, Bibles, templates and every setting the
// rendering needs, taken when the copy is made) and the QMimeData that offers its formats
// without rendering them. A format is rendered the first time some program asks for it
// and kept, so a paste into a plain editor never builds RTF and a second paste does not
// render again. Because the job owns its settings, a later change of the copy settings
// (or Cancel in the copy dialog) does not change what a later paste gets.
#include <QMimeData>
#include <QStringList>
#include <map>
#include <memory>
#include "RvCopyUtil.h"
#include "TParsingHelper.h"
#include "TVolume.h"
#include "zvConst.h"

struct TVerseCopyJob {
    TVolumes Volumes;  // element 0 is the Bible of a single range; entry i of a list uses i
    TBCVR Range{};     // a single range (Last 0: one verse); unused with a list
    TBCVRs Ranges;     // a list copy, one entry per verse; empty for a single range
    int BookNameStyle = 3;  // 3 short book names, 1 full names
    RvBibleUtil::TCopyTemplates Templates;
    bool SuspendViewer = true;
    bool AsTextOnly = false;
    // Sizes, bold and references-only as they were when the copy was made.
    RvBibleUtil::TCopyFormat Format;
    // "No verse reference for single verses": the verse templates are left out of a
    // one-verse copy.
    bool NoStep4ForSingleVerse = false;
    // The Bible pane settings section whose view options the verses are rendered with
    // (empty: the first Bible's own options).
    QByteArray Section;

    // Whether this is a copy of one verse (a list of one entry, or a range of one verse).
    bool IsSingleVerse() const;
};

namespace VerseCopy {

inline const QString RtfMime = QStringLiteral("text/rtf");
inline const QString TextMime = QStringLiteral("text/plain");
inline const QString HtmlMime = QStringLiteral("text/html");

// The forms a job is rendered in.
enum TRenderKind { rkRtf = 1, rkText = 2, rkHtml = 3 };

// The settings section whose view options a copy is rendered with: the given pane's, or
// the template section of new Bible panes.
QByteArray ViewSection(const QByteArray& paneSection);

// What a rendering of the job takes, for the clipboard and the dialog's preview alike:
// the job's format with the output form and verse limit set, its templates (without the
// verse templates for a single verse when the job says so), and the view options of its
// pane (null without settings: the Bible's own).
struct TRenderSetup {
    RvBibleUtil::TCopyFormat Format;
    RvBibleUtil::TCopyTemplates Templates;
    std::unique_ptr<TParsingHelper> State;
};
TRenderSetup PrepareRender(const TVerseCopyJob& job, int outputFormat, int maxVerses);

// Renders the job: RTF bytes, or the plain text or HTML as UTF-8. The clipboard viewer is
// kept from reacting meanwhile when the job says so.
QByteArray RenderJob(const TVerseCopyJob& job, TRenderKind kind);

// How many renderings were done since the start (a seam for tests: a copy renders
// nothing until it is pasted).
extern int RenderCount;

// The formats offered for a job, from the settings of section "general":
// clipboard.format.bible.rtf (and the job not text-only) offers RTF, and HTML with it for
// the programs that read no RTF; .unicode or .text offer the one plain text.
QStringList OfferedFormats(const TVerseCopyJob& job);

} // namespace VerseCopy

class TVerseCopyMimeData : public QMimeData {
    Q_OBJECT
public:
    TVerseCopyMimeData(std::shared_ptr<const TVerseCopyJob> job, QStringList formats);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    const TVerseCopyJob& Job() const { return *m_job; }
    // Whether the format has been rendered already.
    bool IsRendered(const QString& mimeType) const { return m_rendered.count(mimeType) > 0; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<const TVerseCopyJob> m_job;
    QStringList m_formats;
    mutable std::map<QString, QByteArray> m_rendered;
};
