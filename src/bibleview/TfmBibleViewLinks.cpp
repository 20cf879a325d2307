// The Bible pane's links: the tip shown while the pointer rests on a link, and following
// a clicked link (in the pane's reader or in the popup window the pane filled). Module
// text decides what a link names, so a click only ever navigates, runs one of the pane's
// own commands or hands a web or mail address to the safe opener: a file, a share or a
// program named by a link is never opened.
#include <QCursor>
#include <QRegularExpression>
#include <QTimer>
#include "zvBibleViewKeys.h"
#include "IBiblePaneHost.h"
#include "ISystemInput.h"
#include "RvBibleUtil.h"
#include "RvBookUtil.h"
#include "RvReader.h"
#include "TURLData.h"
#include "TVolumeManager.h"
#include "TdataModViews.h"
#include "TfmBibleView.h"
#include "Ttips2.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeOpener.h"
#include "zvSettings.h"
#include "zvStrings.h"
#include "zvAppContext.h"

namespace {

QString ItemText(const RvPart& part, int itemNo)
{
    const RvItem& it = part.Items[size_t(itemNo)];
    return it.IsText() ? it.text : QString();
}

// The first verse range a text names, as verse indexes; false when it names none.
bool ReadVerseReference(const QString& text, TBCVR& range)
{
    int16_t first = 0, last = 0;
    if (text.trimmed().isEmpty() || !Utils::ParseVerseRange(text, first, last) || first < 1)
        return false;
    range = {VerseIndexToBcv(first), last > first ? VerseIndexToBcv(last) : 0};
    return true;
}

} // namespace

void TfmBibleView::ReaderHover(RvPart* part, int itemNo)
{
    if (!part || !part->ValidIndex(itemNo)) {
        if (HoveredVerse != 0) {
            HoveredVerse = 0;
            reader->viewport()->update();
        }
        return;
    }
    const int verse = VerseNumberOfItem(*part, itemNo);
    if (verse != HoveredVerse) {
        HoveredVerse = verse;
        reader->viewport()->update();
    }
}

void TfmBibleView::ShowLinkTip(RvPart* part, int itemNo, bool show)
{
    Ttips2* tips = Ttips2::Instance();
    if (!tips || !tips->IsAvailable() || !part || !part->ValidIndex(itemNo))
        return;
    QByteArray tag = RvBibleUtil::TagText(part->Items[size_t(itemNo)].tag);
    const QString text = ItemText(*part, itemNo);
    if (tag.isEmpty())
        tag = text.toUtf8();
    QPointer<TfmBibleView> self(this);
    auto follow = [self](RvPart&, int, const QByteArray& t) {
        if (self)
            self->readerJump(t, {}, Ttips2::Instance() ? Ttips2::Instance()->reader2 : nullptr);
    };
    TVolume* fallback = VolumeManager() ? VolumeManager()->DefaultVolume : nullptr;
    if (!TURLData::IsInternalLink(tag)) {
        TBCVR range;
        if (ReadVerseReference(text, range)) {
            TVolume* bible = TVolume::ChooseForVerse(ActiveVolume(), fallback, false, range.First);
            if (!bible || (bible == tips->ContentBible && SameBcvr(range, tips->ContentRange)))
                return;
            tips->ContentBible = bible;
            tips->ContentRange = range;
            tips->reader->Document().Clear();
            tips->PrepareContent(0);
            TdataModViews::RenderPassagesForTip(tips->reader, bible, {range}, m_iniSection);
            tips->SetJumpHandler(follow);
            if (show)
                tips->ShowAt(reader);
            return;
        }
        if (tag.startsWith("cmd:"))
            return;
        const int32_t key = int32_t(GlobalUtils::HashText(QString::fromUtf8(tag)));
        if (key == tips->ContentKey() && !tips->ContentModule)
            return;
        tips->SetContentKey(key);
        tips->ContentModule = nullptr;
        tips->reader->Document().Clear();
        tips->PrepareContent(1);
        RvDocument& doc = tips->reader->Document();
        if (RvBookUtil::RenderTopic(doc, nullptr, nullptr, 0, QString::fromUtf8(tag), RvBookUtil::PopupFlags) && show)
            tips->ShowAt(reader);
        return;
    }
    // Cross-references may be set to show only while Ctrl is held.
    const bool xref = ZvLinks::HasMarker(tag, "_XREF_") || tag.contains("_XREF_") ||
                      ZvLinks::HasMarker(tag, "_XREFMULTI_");
    if (xref && GetConfig() && BibleViewKeys::ReadBool(*GetConfig(), QString::fromLatin1(m_iniSection), "dbv.xrefs.ctrl") &&
        !(SystemInput().KeyboardModifiers() & Qt::ControlModifier))
        return;
    if (!show)
        return;
    TdataModViews::ShowLinkTip(reader, tag, ActiveVolume(), m_iniSection);
    if (tips->ShowPending() || tips->isVisible())
        tips->SetJumpHandler(follow);
}

void TfmBibleView::RunCommand(const QByteArray& command, RvReader* clicked)
{
    if (command.startsWith("viewCh:")) {
        bool ok = false;
        const int ci = command.mid(7).toInt(&ok);
        if (ok && ci >= 1 && ci <= MaxChapterIndex)
            GoToVerse(ChapterFirstVerse[size_t(ci)]);
    } else if (command == "parallelSelectBible") {
        actParallelSelect->trigger();
    } else if (command == "scrollToTop") {
        (clicked ? clicked : reader)->ScrollTo(0);
    } else if (command == "rpClose") {
        ReadingPlanSession = EmptyReadingPlanSession;
        RefreshText();
    } else if (command == "rpDone") {
        if (ReadingPlanSession.Plan && ReadingPlanSession.Sid) {
            if (!ReadingPlanSession.Plan->SetSessionDone(ReadingPlanSession.Sid, true)) {
                // The session stays open, with its bar, and the user hears why.
                AppMessageBox(Translate("rc_rdp_updateerr"), MB_OK | MB_ICONERROR, this);
                return;
            }
            ReadingPlanSession.Done = true;
            if (IBiblePaneHost* host = FindService<IBiblePaneHost>())
                host->ReadingPlanProgress(this, ReadingPlanSession);
        }
        ReadingPlanSession = EmptyReadingPlanSession;
        RefreshText();
    }
}

void TfmBibleView::readerJump(const QByteArray& tag, const QString& itemText, RvReader* clicked)
{
    QByteArray target = RvBibleUtil::TagText(tag);
    if (target.isEmpty())
        target = itemText.toUtf8();
    if (target.isEmpty() || target.startsWith('#'))
        return;
    if (target.startsWith("cmd:")) {
        RunCommand(target.mid(4), clicked);
        return;
    }
    Ttips2* tips = Ttips2::Instance();
    if (target.contains(ZvLinks::MarkActivateOnClick) && tips && tips->isVisible()) {
        tips->ActivateTip();
        QCursor::setPos(tips->mapToGlobal(QPoint(5, 5)));
        return;
    }
    // The tip of a link clicked in the text has served its turn, wherever the link leads.
    if (tips && tips->isVisible() && clicked && clicked != tips->reader && clicked != tips->reader2)
        tips->HideTip(0);
    if (TURLData::IsInternalLink(target)) {
        IURLDataPtr url = ParseURL(target, nullptr, QString::fromLatin1(m_iniSection));
        if (!url->IsValid())
            return;
        // Fragments made for a hover list live only as long as the list.
        if (url->GetModule() && url->GetModule()->IsMemoryModule())
            return;
        if (url->IsModuleLink()) {
            if (OnBookTopic && url->GetModule())
                OnBookTopic(this, url->GetModule(), url->GetTopicId(), url->GetAnchor());
            return;
        }
        TBCVR range = url->GetRange();
        const TBCV first = range.First;
        ChapterBcvrToVerses(range);
        const int vi = BcvToVerseIndex(BcvVerse(range.First) ? range.First : MakeBcv(BcvBook(first), BcvChapter(first), 1));
        if (vi < 1)
            return;
        bool handled = false;
        if (OnVerseLink)
            OnVerseLink(this, first, url->GetVolume(), handled);
        if (handled)
            return;
        if (tips && tips->isVisible())
            tips->HideTip(0);
        if (url->GetVolume() && m_viewType != vtParallel)
            GoToVerseInVolume(vi, url->GetVolume());
        else
            GoToVerse(vi);
        return;
    }
    // An address with a scheme: only the web and mail go out, through the safe opener.
    static const QRegularExpression external(QStringLiteral("(.+\\|)?(.*://[^\\|]+)"));
    const QString unquoted = QString::fromUtf8(GlobalUtils::Unquote(target));
    const QRegularExpressionMatch m = external.match(unquoted);
    if (m.hasMatch()) {
        SafeOpener::OpenExternal(m.captured(2));
        return;
    }
    TBCVR range;
    if (ReadVerseReference(QString::fromUtf8(target), range) || ReadVerseReference(itemText, range)) {
        bool handled = false;
        if (OnVerseLink)
            OnVerseLink(this, range.First, nullptr, handled);
        if (!handled) {
            TVolume* fallback = VolumeManager() ? VolumeManager()->DefaultVolume : nullptr;
            if (TVolume* bible = TVolume::ChooseForVerse(ActiveVolume(), fallback, false, range.First))
                GoToVerseInVolume(BcvToVerseIndex(range.First), bible);
        }
        return;
    }
    // Anything else names no place in the program. A mail address still goes to the
    // mail program; a file name or a command line is never started from module text.
    SafeOpener::OpenExternal(unquoted);
}
