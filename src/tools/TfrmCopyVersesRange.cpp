// The copy dialog's range controls (the two verse buttons with the Bible menu, wheel and
// Page Up/Page Down stepping, the reset button, the Bible chooser) and its live preview.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include "RvBibleUtilOptions.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "TBibleMenu.h"
#include "TParsingHelper.h"
#include "TfrmCopyVerses.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

// Keeps the two ends of the verse range in step with their buttons and draws the preview from
// them. The ends are verse indexes in m_from and m_to, where 0 means not chosen yet. Wheel, Page
// keys and the verse menu change these fields first, then UpdateRangeControls copies them to the
// buttons and RefreshPreview renders a job built from the dialog's state. While m_updating is set,
// the Bible chooser and the preview return at once.
QString VerseText(int verseIndex)
{
    return GlobalUtils::BcvrToDisplayText(VerseIndexToBcvr(verseIndex), 1);
}

} // namespace

void TfrmCopyVerses::UpdateRangeControls()
{
    const bool single = !IsListMode();
    for (QWidget* w : std::initializer_list<QWidget*>{sbFrom, sbTo, cmbVol, chkHeader, chkFooter})
        w->setEnabled(single);
    // The format fields need both the single-range mode and their own ticked box, so list mode
    // disables them even when the box is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{lblHeaderFormat, txtHeaderFormat, cmdHeaderFormat})
        w->setEnabled(single && chkHeader->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{lblFooterFormat, txtFooterFormat, cmdFooterFormat})
        w->setEnabled(single && chkFooter->isChecked());
    sbFrom->setText(m_from > 0 ? TranslateFormat("rc_copy_verse_from_with", {VerseText(m_from)})
                               : Translate("rc_copy_verse_from"));
    sbTo->setText(m_to > 0 ? TranslateFormat("rc_copy_verse_to_with", {VerseText(m_to)})
                           : Translate("rc_copy_verse_to"));
    // Both ends count: indexes 100 and 104 give 5 verses. With either end unset the label stays
    // empty.
    if (m_from > 0 && m_to > 0)
        lblRangeCount->setText(u'(' + QString::number(m_to - m_from + 1) + u' ' + Translate("rc_copy_verse_verses")
                               + u')');
    else
        lblRangeCount->clear();
}

void TfrmCopyVerses::SetFrom(int verseIndex)
{
    // Clamping also covers an unset end: stepping back from 0 gives -1, which becomes verse 1. An
    // unset To stays 0.
    m_from = std::clamp(verseIndex, 1, int(MaxVerseIndex));
    if (m_to > 0 && m_to < m_from)
        m_to = m_from;  // a From moved past To moves To along
}

void TfrmCopyVerses::SetTo(int verseIndex)
{
    // With both ends at 10, a step back gives To 9 and pulls From to 9. An unset From is 0, never
    // above To, so it stays unset.
    m_to = std::clamp(verseIndex, 1, int(MaxVerseIndex));
    if (m_from > m_to)
        m_from = m_to;  // a To moved before From moves From along
}

void TfrmCopyVerses::StepRange(QToolButton* button, int delta)
{
    if (button == sbFrom)
        SetFrom(m_from + delta);
    else
        SetTo(m_to + delta);
    UpdateRangeControls();
    RefreshPreview();
}

bool TfrmCopyVerses::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && (button == sbFrom || button == sbTo) && button->isEnabled()) {
        if (event->type() == QEvent::Wheel) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // A purely horizontal turn counts too. Only the sign matters, so each event moves one
            // verse however large its delta.
            const int notch = delta.y() != 0 ? delta.y() : delta.x();
            if (notch != 0)
                StepRange(button, notch > 0 ? -1 : 1);  // away from the user: the previous verse
            // The wheel event is consumed even with a zero delta, so it goes no further than the
            // button.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                StepRange(button, key == Qt::Key_PageUp ? -1 : 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCopyVerses::OpenBibleMenu(QToolButton* button)
{
    if (!m_bibleMenu) {
        // One menu serves both buttons and is built once, so the handler can't capture the button;
        // it reads m_menuButton, which each opening sets anew.
        m_bibleMenu = new TBibleMenu(this);
        m_bibleMenu->setObjectName("BibleMenu");
        m_bibleMenu->OnVerseClick = [this](TBibleMenu*, int16_t book, int16_t chapter, int16_t verse) {
            const int index = BcvToVerseIndex(MakeBcv(book, chapter, verse));
            if (index < 1)
                return;
            // Picking does not reorder the ends.
            if (m_menuButton == sbFrom) {
                m_from = index;
                // The first pick of From alone already makes a one-verse range.
                if (m_to == 0)
                    m_to = index;
            } else {
                m_to = index;
            }
            UpdateRangeControls();
            RefreshPreview();
        };
    }
    m_menuButton = button;
    // The menu is reused, so the limit set for the other button must go before the new one is set.
    m_bibleMenu->ClearRange();
    // From offers the verses up to To; To those from From.
    if (button == sbFrom && m_to > 0)
        m_bibleMenu->RangeToVerseIndex = int16_t(m_to);
    if (button == sbTo && m_from > 0)
        m_bibleMenu->RangeFromVerseIndex = int16_t(m_from);
    m_bibleMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfrmCopyVerses::ResetRange()
{
    // Emptying the list ends list mode, so it must come before UpdateRangeControls, which then
    // enables the range controls again.
    m_list.clear();
    m_listVolumes.clear();
    m_from = m_to = 0;
    UpdateRangeControls();
    TemplateEdited();
}

void TfrmCopyVerses::cmbVolChange(int index)
{
    if (m_updating)
        return;
    // The combo index is used directly as an index into m_choices, so both must keep the same
    // order. An index of -1, no selection, leaves the Bible as it was.
    if (index >= 0 && size_t(index) < m_choices.size())
        m_bible = m_choices[size_t(index)];
    RefreshPreview();
}

void TfrmCopyVerses::RefreshPreview()
{
    if (m_updating || !reader)
        return;
    // Painting stays off until the document is filled and formatted, so the emptied state in
    // between is not shown.
    reader->setUpdatesEnabled(false);
    RvDocument& doc = reader->Document();
    doc.Clear();
    const TVerseCopyJob job = MakeJob();
    // A list needs a Bible for its first verse, a range needs From and a Bible. Otherwise the
    // document stays cleared and the preview is blank.
    const bool drawable = IsListMode() ? !job.Volumes.empty() && job.Volumes.front() : m_from > 0 && m_bible;
    if (drawable) {
        // At most the first and PreviewMaxVerses - 1 more.
        VerseCopy::TRenderSetup setup = VerseCopy::PrepareRender(job, 1, PreviewMaxVerses - 1);
        const RvBibleUtil::TCopyFormat& format = setup.Format;
        const RvBibleUtil::TCopyTemplates& templates = setup.Templates;
        std::unique_ptr<TParsingHelper>& state = setup.State;
        TBCVRs list = job.Ranges;
        // The limit given to PrepareRender is joined by a cut of the list itself: 200 single
        // verses become the first 51.
        if (list.size() > size_t(PreviewMaxVerses))
            list.resize(size_t(PreviewMaxVerses));
        RvBibleUtil::RenderCopyVerses(&doc, job.Volumes, state.get(), format, nullptr, templates, list, job.Range);
        if (job.AsTextOnly) {
            // What a text-only copy gives: the text alone, without any formatting.
            const QStringList lines = RvPlainText::FromDocument(doc).split(u'\n');
            doc.Clear();
            for (const QString& line : lines) {
                QString text = line;
                if (text.endsWith(u'\r'))
                    text.chop(1);
                doc.Main().AddText(text, 0, 0);
            }
        }
    }
    reader->Format();
    reader->setUpdatesEnabled(true);
}
