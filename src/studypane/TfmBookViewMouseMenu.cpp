// The context menu of the study pane's reader: the verse actions for a link or a written
// reference, the picture commands, taking back a detected reference and removing the
// user's formatting from a publisher's topic. Spelling suggestions are not offered: no
// spelling engine is linked into this program.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include "ITipsWindow.h"
#include "RvBibleUtilVerse.h"
#include "RvEditor.h"
#include "TURLData.h"
#include "TdataModPopupVerses.h"
#include "TfmBookView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeFormat.h"

std::function<void(const TBCVRs& ranges, QMenu* submenu)> TfmBookView::FillVerseLinkActions =
    [](const TBCVRs& ranges, QMenu* submenu) { TdataModPopupVerses::Instance().PreparePopup(ranges, submenu, {}); };

namespace {

QAction* MenuAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The verses a link item refers to: its target when that is a Bible link, else its text
// read as a reference. Empty when it refers to none.
TBCVR LinkedRange(const QByteArray& tag, const QString& text, TModule* module)
{
    if (tag.contains("zv://")) {
        const IURLDataPtr link = ParseURL(tag, module);
        if (link && link->IsValid() && !link->IsModuleLink() && link->GetCmd().isEmpty() && BcvBook(link->GetRange().First))
            return link->GetRange();
    }
    int16_t first = 0, last = 0;
    if (Utils::ParseVerseRange(text, first, last) && first > 0)
        return {VerseIndexToBcv(first), VerseIndexToBcv(last > 0 ? last : first)};
    return {};
}

} // namespace

void TfmBookView::CreateReaderMenu()
{
    popupReader = new QMenu(this);
    popupReader->setObjectName(QStringLiteral("popupReader"));
    // actUndoVREF belongs to the reference detection (made before the menu).
    cmdVerseLinkActions = new QMenu(popupReader);
    cmdVerseLinkActions->setObjectName(QStringLiteral("cmdVerseLinkActions"));
    cmdVerseLinkActions->menuAction()->setObjectName(QStringLiteral("cmdVerseLinkActionsAction"));
    // The command itself belongs to the editing commands (made before the menu).
    popupReader->addAction(cmdVerseLinkActions->menuAction());
    popupReader->addAction(actUndoVREF);
    popupReader->addSeparator();
    // The picture submenu (cmdImage) is added by CreatePictureCommands.
    popupReader->addAction(actRemoveUserFormatting);
}

bool TfmBookView::IsPartOf(RvDocument& doc, const RvPart* part)
{
    bool found = part && part == &doc.Main();
    if (part && !found)
        RvForEachItem(doc.Main(), true, [&](RvPart& p, int) {
            found = &p == part;
            return !found;
        });
    return found;
}

bool TfmBookView::IsUndoableDetectedRef(const RvStyleSheet& sheet, const RvItem& item)
{
    return item.IsText() && item.styleNo < sheet.TextStyleCount() && sheet.Text(item.styleNo).nextStyleNo >= 0 &&
           item.tag.contains("_AUTODETECT_");
}

void TfmBookView::PrepareReaderMenu(const QPoint& client)
{
    const RvHit hit = reader->HitTest(client, true);
    const RvHit any = hit.Valid() ? hit : reader->HitTest(client, false);
    LastClickedPart = any.part ? any.part : &reader->Document().Main();
    const RvItem* item = hit.Valid() ? &hit.part->Item(hit.item) : nullptr;
    const QByteArray tag = item ? RvBibleUtil::TagText(item->tag) : QByteArray();

    actUndoVREF->setVisible(item && IsUndoableDetectedRef(reader->Style(), *item));
    actUndoVREF->setData(hit.item);
    UndoVrefPart = hit.part;

    // Verse actions for a link that names verses, by its target or its text.
    cmdVerseLinkActions->clear();
    TBCVR range;
    if (item && item->IsText() && reader->Style().Text(item->styleNo).jump)
        range = LinkedRange(tag, item->text, Module.get());
    const bool verses = BcvBook(range.First) != 0 && FillVerseLinkActions;
    if (verses) {
        cmdVerseLinkActions->setTitle(TranslateFormat("rc_bookview_verseactions", {GlobalUtils::BcvrToDisplayText(range, 1)}));
        TBCVR whole = range;
        ChapterBcvrToVerses(whole);
        FillVerseLinkActions({whole}, cmdVerseLinkActions);
    }
    cmdVerseLinkActions->menuAction()->setVisible(verses);

    const bool picture = item && item->IsPicture();
    cmdImage->menuAction()->setVisible(picture);
    if (picture)
        RememberPicture(hit.part, hit.item);

    actRemoveUserFormatting->setVisible(Module && !Module->IsUserModule() && TopicId != 0 &&
                                        (Module->HasOriginalContent(TopicId) || reader->Modified()));

    if (PopupTips::Window)
        PopupTips::Window->HideTip();
    popupReader->popup(reader->viewport()->mapToGlobal(client + QPoint(3, 3)));
}


