// The clipboard verse viewer: the one instance, watching the clipboard, and the
// suspension around the program's own clipboard writes.
#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include "ISystemInput.h"
#include "TfrmClipboardViewer.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

TfrmClipboardViewer* g_viewer = nullptr;

// A copied text arrives several times when the copying program offers it again; the
// same text within this time is shown once.
constexpr qint64 kDuplicateMs = 150;
// After the program's own write the clipboard may still report it for a moment.
constexpr int kResumeDelayMs = 350;

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlankOrControl(text[from]))
        ++from;
    while (to > from && IsBlankOrControl(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

TfrmClipboardViewer* TfrmClipboardViewer::Create()
{
    if (!g_viewer)
        g_viewer = new TfrmClipboardViewer;
    return g_viewer;
}

TfrmClipboardViewer* TfrmClipboardViewer::Instance()
{
    return g_viewer;
}

void TfrmClipboardViewer::Destroy()
{
    delete g_viewer;
    g_viewer = nullptr;
}

void TfrmClipboardViewer::SuspendWatch()
{
    if (g_viewer)
        g_viewer->Suspend();
}

void TfrmClipboardViewer::ResumeWatch()
{
    if (g_viewer)
        g_viewer->Resume();
}

void TfrmClipboardViewer::CopyShownVerses()
{
    if (g_viewer)
        g_viewer->CopyFirstAndHide();
}

void TfrmClipboardViewer::Suspend()
{
    const bool temporarily = ReadConfigBool("disable.temporarily", "clipview", true);
    const bool shift = SystemInput().KeyboardModifiers().testFlag(Qt::ShiftModifier);
    if (temporarily != shift) {
        m_reacting = false;
        // A resume still pending from an earlier write must not end this suspension.
        m_resumeTimer->stop();
    }
}

void TfrmClipboardViewer::Resume()
{
    m_resumeTimer->start(kResumeDelayMs);
}

void TfrmClipboardViewer::ClipboardChanged()
{
    if (!m_reacting || ReadConfigBool("disable", "clipview", false))
        return;
    try {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!data || !data->hasText())
            return;
        int maxSize = ReadConfigInteger("maxsize", "clipview", 100);
        if (maxSize < 1)
            maxSize = 100;  // a cut to nothing would only hide every copy
        // However large the setting, a copy of many megabytes is never searched whole.
        maxSize = std::min(maxSize, MaxCutKB);
        const qsizetype limit = qsizetype(maxSize) * 1024;
        QString text = data->text();
        // Leading blanks are trimmed below: what is kept beyond the cut leaves room for them.
        if (text.size() > 2 * limit)
            text.truncate(2 * limit);
        text = TrimBlanksAndControls(text);
        if (text.size() > limit) {
            text.truncate(limit);
            lblTop->setText(QStringLiteral("  ") + Translate("rc_clip_truncate") + QString::number(maxSize)
                            + QStringLiteral("K"));
        } else {
            lblTop->clear();
        }
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        const qint64 now = SystemInput().Milliseconds();
        const bool duplicate = now >= m_lastTime && now - m_lastTime <= kDuplicateMs && text == m_lastText;
        if (!duplicate) {
            m_lastText = text;
            clpViewerText(text);
        }
        m_lastTime = now;
    } catch (const std::exception&) {
        // A text that cannot be read or parsed is simply not shown.
    }
}

bool TfrmClipboardViewer::DetectReferences(const QString& text)
{
    m_refs = ClipRefs::DetectReferences(text);
    // A copied list of thousands of references would keep the window busy for seconds
    // laying out their verses: the first ones are shown, and the viewer says so.
    size_t shown = 0;
    int verses = 0;
    while (shown < m_refs.size() && shown < MaxShownReferences && verses < MaxShownVerses) {
        for (const TClipRefItem& item : m_refs[shown].Items)
            verses += std::max(1, item.LastIndex - item.FirstIndex + 1);
        ++shown;
    }
    if (shown < m_refs.size()) {
        m_refs.resize(shown);
        const QString cut = QStringLiteral("  ") + TranslateFormat("rc_clip_refs_cut", {int(shown)});
        if (!lblTop->text().contains(cut))
            lblTop->setText(lblTop->text() + cut);
    }
    m_lastRef = int(m_refs.size()) - 1;
    m_currentRef = 0;
    cmdNext->setEnabled(!m_refs.empty());
    cmdPrev->setEnabled(!m_refs.empty());
    ShowReferences();
    return !m_refs.empty();
}
