// The current verse: finding verses in the rendered document, scrolling to them, the
// colours the current verse is marked with, and what a click or hover on a link does.
#include <QAction>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QToolBar>
#include "zvBibleViewKeys.h"
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "TBibleViewColors.h"
#include "TParsingHelper.h"
#include "TURLData.h"
#include "TdataModViews.h"
#include "TfmBibleView.h"
#include "zvFolders.h"
#include "zvRtfColor.h"
#include "zvSettings.h"

namespace {

// A verse is found by a checkpoint whose tag is this prefix followed by the verse number in
// decimal. CheckpointY looks up the whole tag and VerseNumberOfItem reads the number back, so both
// depend on the same spelling.
const QByteArray VerseMark = "_ZV_VLIDX:";

// Document y of a verse's checkpoint: -2 when there is no such checkpoint, -1 when it is
// not laid out.
int CheckpointY(RvReader* reader, int verse)
{
    RvPart* part = &reader->Document().Main();
    TCheckpointRef ref = RvBibleUtil::FindCheckpointByTag(VerseMark + QByteArray::number(verse), part);
    if (!ref)
        return -2;
    return reader->ItemTop(ref.Part, ref.ItemNo);
}

} // namespace

// Walks back from the item to the nearest verse checkpoint, so text between two marks belongs to
// the earlier one: with marks for 3 at item 4 and for 4 at item 9, item 7 gives 3. An index past
// the end starts at the last item; a negative one, or no mark before the item, gives 0.
int TfmBibleView::VerseNumberOfItem(const RvPart& part, int itemNo)
{
    for (int i = std::min(itemNo, part.ItemCount() - 1); i >= 0; --i) {
        const auto& cp = part.Items[size_t(i)].checkpoint;
        if (cp && cp->tag.startsWith(VerseMark))
            return cp->tag.mid(VerseMark.size()).toInt();
    }
    return 0;
}

// Reads the full reference from the item's own tag, without looking back at earlier items. A bad
// index, a tag with no match and numbers that StrToBcv rejects with an exception give 0.
TBCV TfmBibleView::VerseOfItem(const RvPart& part, int itemNo)
{
    if (!part.ValidIndex(itemNo))
        return 0;
    static const QRegularExpression pattern(QStringLiteral("verse:(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(part.Items[size_t(itemNo)].tag));
    if (!m.hasMatch())
        return 0;
    try {
        return StrToBcv(m.captured(1).toLatin1(), m.captured(2).toLatin1(), m.captured(3).toLatin1());
    } catch (const std::exception&) {
        return 0;
    }
}

int TfmBibleView::VerseNumberAtPoint(int x, int y)
{
    const RvHit hit = reader->HitTest(QPoint(x, y), false);
    if (!hit.Valid())
        return 0;
    // The item number counts within the part that was hit, so the search must run in that part and
    // not in the main one.
    return VerseNumberOfItem(*hit.part, hit.item);
}

bool TfmBibleView::IsGrabSuppressed() const
{
    return actGrabMode->isChecked() && m_ph->Options.NoVerseHighlightInGrabMode;
}

// A colour other than the derived marker is used as it is. Otherwise the colour is a shade of the
// text background, by one of two amounts depending on whether that background is dark.
TColor TfmBibleView::ActiveVerseBrush() const
{
    if (m_activeVerseColor != BibleViewColors::DerivedActiveVerseColor)
        return m_activeVerseColor;
    const TColor back = m_ph->BackColor;
    return BibleViewColors::Lighten(back, GlobalUtils::IsDarkColor(back) ? m_activeDark : m_activeLight);
}

// Passes on the negative codes of CheckpointY, so a caller must test the sign before using the
// result as a position.
int TfmBibleView::VerseTop(int verse)
{
    return CheckpointY(reader, verse);
}

bool TfmBibleView::VerseInView(int verse)
{
    const int top = CheckpointY(reader, verse);
    if (top < 0)
        return false;
    int bottom = CheckpointY(reader, verse + 1);
    // The verse ends where the next one starts. For a missing or not laid out next verse the code
    // is negative, hence below top, and the end of the document serves instead.
    if (bottom < top)
        bottom = reader->DocumentHeight();
    const int from = reader->ScrollY(), to = from + reader->viewport()->height();
    return top >= from && bottom <= to;
}

void TfmBibleView::ScrollToCurrentVerse()
{
    ScrollToVerse(Verse(), true, -1);
}

// A verse of 0 or less does nothing. With scroll false the position stays and only the repaint at
// the end happens.
void TfmBibleView::ScrollToVerse(int verse, bool scroll, int mode)
{
    if (verse <= 0)
        return;
    // A mode of -1 means the configured one, or the built-in default when there is no
    // configuration.
    if (mode == -1)
        mode = GetConfig() ? BibleViewKeys::ReadInt(*GetConfig(), QString::fromLatin1(m_iniSection), "dbv.verse.in.view")
                           : BibleViewKeys::DefaultNumber("dbv.verse.in.view");
    if (scroll && mode > 0 && verse > 1) {
        int y = CheckpointY(reader, verse);
        // A verse not laid out yet ends the call without a repaint; a verse with no checkpoint
        // (-2) skips the scrolling but is still followed by the repaint.
        if (y == -1)
            return;
        if (y >= 0) {
            // Negative codes become 0, which below stands for "no next verse".
            const int next = std::max(0, CheckpointY(reader, verse + 1));
            const int height = reader->viewport()->height();
            if (mode == 1) {
                // Centres a verse that fits: y 500, next 560 and height 400 give 500 + 30 - 200 =
                // 330. A taller verse, or one with no next verse, goes to the top of the window.
                if (next > 0 && next - y < height)
                    y = y + (next - y) / 2 - height / 2;
                reader->ScrollTo(std::max(0, y));
            } else if (mode == 2) {
                reader->ScrollTo(std::max(0, y));
            } else if (mode == 3) {
                if (y < reader->ScrollY())
                    reader->ScrollTo(std::max(0, y));
                // Mode 3 moves as little as it can, keeping two text lines free below the verse.
                // With height 400, next 600 and w 40, a view at 0 moves to 240 in paragraph mode,
                // else to 200. If that would push the verse's start off the top, the start wins.
                const int w = QFontMetrics(reader->font()).height() * 2;
                if (reader->ScrollY() + height < next + w) {
                    int t = next - height + (m_ph->Options.ParagraphMode ? w : 0);
                    if (y < t)
                        t = y;
                    reader->ScrollTo(std::max(0, t));
                }
                if (next == 0)
                    reader->ScrollTo(reader->DocumentHeight());
            }
        }
    } else if (scroll && mode > 0 && verse == 1) {
        // Verse 1 goes to the very top, so that whatever stands above it shows too.
        reader->ScrollTo(0);
    }
    reader->viewport()->update();
}

void TfmBibleView::ApplyColors()
{
    TTntMemIniFile* ini = Ini();
    const QString section = QString::fromLatin1(m_iniSection);
    m_activeVerseColor = ini && !section.isEmpty()
                             ? BibleViewKeys::ReadColor(*ini, section, "dbv.active.verse.color")
                             : BibleViewColors::DerivedActiveVerseColor;
    const int style = ini && !section.isEmpty() ? BibleViewKeys::ReadInt(*ini, section, "dbv.background.style") : 0;
    // Only the low seven bits of the setting choose the style, and the clamp keeps the cast within
    // the enumeration.
    reader->SetBackgroundStyle(RvBackgroundStyle(std::clamp(style & 0x7F, 0, int(RvBackgroundStyle::TopLeft))));
    m_backgroundImage =
        ini && !section.isEmpty() ? BibleViewKeys::ReadText(*ini, section, "dbv.background.image") : QString();
    QImage picture;
    // A file that fails to load leaves the picture null, so the toolbar is then coloured as if no
    // picture were set.
    if (!m_backgroundImage.isEmpty())
        picture.load(m_backgroundImage);
    reader->SetBackgroundPicture(picture, reader->BackgroundStyle());
    // The navigation toolbar takes a shade of the text background.
    if (picture.isNull()) {
        TColor c = reader->Color() == clNone ? clWindow : reader->Color();
        // A dark background is lightened for the toolbar, but pure black and the system window
        // colour are kept as they are.
        if (GlobalUtils::IsDarkColor(c) && ColorToRGB(c) != 0 && c != clWindow)
            c = BibleViewColors::Lighten(c, 70);
        tlbxBible->setStyleSheet(QStringLiteral("QToolBar#tlbxBible { background: %1; }").arg(ToQColor(c).name()));
    } else {
        tlbxBible->setStyleSheet(QString());
    }
    ApplyBarColor();
    reader->viewport()->update();
}

// The border depends on m_active, so this has to run again when that changes, not only when the
// colours do.
void TfmBibleView::ApplyBarColor()
{
    if (m_barColor == clNone) {
        tlbxBibles->setStyleSheet(m_active ? QStringLiteral("QToolBar#tlbxBibles { border: 1px solid palette(highlight); }")
                                           : QString());
        return;
    }
    // A band from a little darker at the top to a little lighter at the bottom.
    const QString top = ToQColor(BibleViewColors::Lighten(m_barColor, -20)).name();
    const QString bottom = ToQColor(BibleViewColors::Lighten(m_barColor, 25)).name();
    tlbxBibles->setStyleSheet(
        QStringLiteral("QToolBar#tlbxBibles { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                       "stop:1 %2); %3 }")
            .arg(top, bottom, m_active ? QStringLiteral("border: 1px solid palette(highlight);") : QString()));
}

// Tries the candidates in order and returns the first one present. The result is null when even
// the default volume is not set.
TVolume* TfmBibleView::ActiveVolume() const
{
    // Side by side, the Bible is the column the last context menu was opened on, else the
    // first of the chosen ones.
    if (m_viewType == vtParallel) {
        if (m_ctxBible)
            return m_ctxBible;
        if (!m_parallelVolumes.empty())
            return m_parallelVolumes.front();
    }
    if (m_currentVolume)
        return m_currentVolume;
    if (!m_shownParallel.empty())
        return m_shownParallel.front();
    return m_defaultVolume;
}
