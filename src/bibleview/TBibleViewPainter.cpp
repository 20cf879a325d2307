#include "TBibleViewPainter.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include "RvReader.h"
#include "TBibleViewColors.h"
#include "TParsingHelper.h"
#include "TfmBibleView.h"
#include "zvFillGradient.h"
#include "zvRtfColor.h"

namespace {

bool IsVerseParagraph(const RvStyleSheet& sheet, const RvPart& part, int itemNo)
{
    return sheet.Para(part.Items[size_t(itemNo)].paraNo).name.startsWith(QLatin1String("Bible Text"));
}

// Whether the text-background painter marks the item: an item of the current verse,
// when the verse is not marked by its paragraph (paragraph mode, the parallel view, or
// paragraph marks that break verses also outside paragraph mode). Asked for every text
// item painted, so the quick test on the tag comes before the full parse of it.
bool MarksTextItem(TfmBibleView& v, const RvPart& part, int itemNo)
{
    if (v.IsGrabSuppressed() || v.GetVerseAbsolute() < 1 || !part.ValidIndex(itemNo))
        return false;
    if (!v.ParsingHelper().Options.ParagraphMode && v.ViewType() != vtParallel && !v.ParasOutsideParagraphMode())
        return false;
    // Strong's numbers, morphology codes and note marks inside the verse are marked too:
    // the verse is one band, not a box behind each word with gaps at every number.
    const QByteArray& tag = part.Items[size_t(itemNo)].tag;
    const TBCV verse = VerseIndexToBcv(v.GetVerseAbsolute());
    if (v.MarkedLastVerse() == v.GetVerseAbsolute()) {
        if (!tag.contains("verse:" + BcvToStr(verse)))
            return false;
        return TfmBibleView::VerseOfItem(part, itemNo) == verse;
    }
    // A marked range: every item of its verses.
    if (!tag.contains("verse:"))
        return false;
    const TBCV of = TfmBibleView::VerseOfItem(part, itemNo);
    return of >= verse && of <= VerseIndexToBcv(v.MarkedLastVerse());
}

QRect Rounded(const QRect& r)
{
    return QRect(QPoint(r.left() - 3, r.top() - 1), QPoint(r.right() + 3, r.bottom() + 1));
}

// A vertical band from `top` to `bottom` colour with a line along one edge.
void PlanBar(QPainter& p, const QRect& r, TColor top, TColor bottom, TColor line, bool lineAtTop)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, ToQColor(top));
    g.setColorAt(1, ToQColor(bottom));
    p.fillRect(r, g);
    p.setPen(ToQColor(line));
    if (lineAtTop)
        p.drawLine(r.topLeft(), r.topRight());
    else
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void TBibleViewPainter::Install(TfmBibleView& pane, RvStyleSheet& sheet)
{
    RvStyleSheet* s = &sheet;
    TfmBibleView* v = &pane;
    // Painting reads no settings: what they decide was read with the display options for
    // the rendering (the parsing helper's options and the pane's own copy).
    sheet.Hooks.OnDrawParaBack = [v, s](QPainter& p, const QRect& rect, const RvPart& part, int itemNo,
                                        bool& doDefault) {
        if (v->GetVerseAbsolute() < 1 || !part.ValidIndex(itemNo))
            return;
        const TParsingHelper& ph = v->ParsingHelper();
        const QString& text = part.Items[size_t(itemNo)].text;
        const bool picture = !v->reader->BackgroundPicture().isNull();
        if (text == QLatin1String("reading_plan_tbl_start") || text == QLatin1String("reading_plan_tbl_stop")) {
            const bool start = text == QLatin1String("reading_plan_tbl_start");
            if (picture) {
                QColor c = ToQColor(ph.BackColor);
                c.setAlpha(128);
                p.fillRect(rect, c);
            } else {
                const bool dark = GlobalUtils::IsDarkColor(ph.BackColor);
                const TColor tint = GlobalUtils::SetColorLuminance(v->ActiveVerseColor(), dark ? 50 : 200);
                const TColor line = GlobalUtils::SetColorLuminance(v->ActiveVerseColor(), 150);
                if (start)
                    PlanBar(p, rect, tint, ph.BackColor, line, true);
                else
                    PlanBar(p, rect, ph.BackColor, tint, line, false);
            }
            doDefault = false;
            return;
        }
        if (ph.Options.ParagraphMode || v->ViewType() == vtParallel || !IsVerseParagraph(*s, part, itemNo))
            return;
        const int verse = TfmBibleView::VerseNumberOfItem(part, itemNo);
        if (verse <= 0)
            return;
        const QRect box = Rounded(rect);
        p.save();
        p.setPen(ToQColor(ph.Options.FontColor));
        if (v->IsMarkedVerseNumber(verse) && !v->IsGrabSuppressed() && !v->ParasOutsideParagraphMode()) {
            QColor brush = ToQColor(v->ActiveVerseBrush());
            if (picture)
                brush.setAlpha(128);
            p.setBrush(brush);
            p.setPen(picture ? p.pen() : Qt::NoPen);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawRoundedRect(box, 4, 4);
        } else if (verse == v->HoveredVerse) {
            // Only the two ends of the outline: the middle stays open.
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRect(box.adjusted(-1, -1, 1, 1));
            QPainterPath middle;
            middle.addRect(QRect(QPoint(rect.left() + 2, box.top() - 1), QPoint(rect.right() - 2, box.bottom() + 1)));
            p.setClipPath(clip.subtracted(middle));
            p.drawRoundedRect(box, 4, 4);
        }
        p.restore();
    };
    sheet.Hooks.WantsTextBack = [v](const RvPart& part, int itemNo) { return MarksTextItem(*v, part, itemNo); };
    sheet.Hooks.OnDrawTextBack = [v](QPainter& p, const QRect& box, const RvPart& part, int itemNo, bool&) {
        if (!MarksTextItem(*v, part, itemNo))
            return;
        QColor brush = ToQColor(v->ActiveVerseBrush());
        if (!v->reader->BackgroundPicture().isNull())
            brush.setAlpha(128);
        p.fillRect(box, brush);
    };
}
