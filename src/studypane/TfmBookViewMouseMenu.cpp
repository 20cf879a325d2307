// The context menu of the study pane's reader: the verse actions for a link or a written
// reference, the picture commands, the jump to a commentary entry's verse, the clipboard,
// the paragraph dialogs, the lookups of the word under the mouse, saving, bookmarks,
// links, a picture from a file, taking back a detected reference, removing the user's
// formatting from a publisher's topic, reference detection and closing the pane; the
// spelling entries come from TfmBookViewSpelling.cpp.
// Printing is not offered here: it comes with the print preview.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include "ITipsWindow.h"
#include "RvActionTexts.h"
#include "RvBibleUtilVerse.h"
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "RvEditorParaDialogs.h"
#include "RvReaderAccess.h"
#include "TfmBookViewLookup.h"
#include "zvEditHyperlink.h"
#include "zvRvFindReplace.h"
#include "zvStudyTools.h"
#include "TURLData.h"
#include "TdataModPopupVerses.h"
#include "TfmBookView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeFormat.h"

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

void TfmBookView::ApplyEditorActionTexts()
{
    actParagraph->setText(RvActionTexts::Text(RvActionTexts::rvam_act_Paragraph));
    actParaBorder->setText(RvActionTexts::Text(RvActionTexts::rvam_act_ParaBorder));
    actParaList->setText(RvActionTexts::Text(RvActionTexts::rvam_act_ParaList));
}

void TfmBookView::CreateReaderMenu()
{
    popupReader = new QMenu(this);
    popupReader->setObjectName(QStringLiteral("popupReader"));
    CreateLookupCommands();
    // actUndoVREF belongs to the reference detection (made before the menu).
    cmdVerseLinkActions = new QMenu(popupReader);
    cmdVerseLinkActions->setObjectName(QStringLiteral("cmdVerseLinkActions"));
    cmdVerseLinkActions->menuAction()->setObjectName(QStringLiteral("cmdVerseLinkActionsAction"));
    popupReader->addAction(cmdVerseLinkActions->menuAction());
    // The picture submenu (cmdImage) is put here by CreatePictureCommands.
    popupReader->addAction(actJumpToVerse);
    popupReader->addSeparator();
    CreateSpellingCommands();

    // The clipboard commands act on the reader; the program's own clipboard writes do not
    // wake the clipboard verse viewer.
    cmdCut = MenuAction(this, "cmdCut", QStringLiteral("Cu&t"));
    cmdCopy = MenuAction(this, "cmdCopy", QStringLiteral("&Copy"));
    cmdPaste = MenuAction(this, "cmdPaste", QStringLiteral("&Paste"));
    cmdSelectAll = MenuAction(this, "cmdSelectAll", QStringLiteral("Select &All"));
    connect(cmdCut, &QAction::triggered, this, [this] {
        StudyTools::SuspendWatch();
        reader->cut();
        StudyTools::ResumeWatch();
    });
    connect(cmdCopy, &QAction::triggered, this, [this] {
        StudyTools::SuspendWatch();
        reader->copy();
        StudyTools::ResumeWatch();
    });
    connect(cmdPaste, &QAction::triggered, this, [this] { reader->paste(); });
    connect(cmdSelectAll, &QAction::triggered, this, [this] { reader->selectAll(); });
    popupReader->addActions({cmdCut, cmdCopy, cmdPaste, cmdSelectAll});
    // The paragraph dialogs: enabled for the user's own modules alone, like replacing.
    connect(actParagraph, &QAction::triggered, this, [this] {
        if (actParagraph->isEnabled() && !reader->isReadOnly())
            RvParaDialogs::ExecParagraph(*reader, this);
    });
    connect(actParaBorder, &QAction::triggered, this, [this] {
        if (actParaBorder->isEnabled() && !reader->isReadOnly())
            RvParaDialogs::ExecBorder(*reader, this);
    });
    connect(actParaList, &QAction::triggered, this, [this] {
        if (actParaList->isEnabled() && !reader->isReadOnly())
            RvParaDialogs::ExecList(*reader, this);
    });
    popupReader->addActions({actParagraph, actParaBorder, actParaList});
    ApplyEditorActionTexts();
    popupReader->addSeparator();

    popupReader->addAction(cmdFind);
    popupReader->addMenu(cmdLookup);
    popupReader->addAction(cmdFindInBible);
    // Replacing only in the user's own modules: the action is enabled for those alone.
    actReplace->setText(QStringLiteral("Replace in topic..."));
    connect(actReplace, &QAction::triggered, this, [this] {
        if (actReplace->isEnabled() && !reader->isReadOnly())
            TRvFindReplace::ShowReplace(reader);
    });
    popupReader->addActions({actFind, actReplace});
    popupReader->addSeparator();

    cmdHyperlink = MenuAction(this, "cmdHyperlink", QStringLiteral("Hypertext &Link..."));
    connect(cmdHyperlink, &QAction::triggered, this, [this] {
        if (!Module || reader->isReadOnly())
            return;
        // The dialog reads the topic as stored, anchors included; a save that fails is
        // said, and the text stays in the editor.
        cmdSaveClick();
        EditHyperlink(*reader, RenderedModule ? RenderedModule : Module, RenderedTopicId ? RenderedTopicId : TopicId,
                      this);
    });
    cmdInsertPicture = MenuAction(this, "cmdInsertPicture", QStringLiteral("Insert a picture from a file"));
    connect(cmdInsertPicture, &QAction::triggered, this, [this] {
        if (OnInsertPicture && Module && Module->IsUserModule() && !reader->isReadOnly())
            OnInsertPicture(this);
    });
    popupReader->addActions({cmdSave, cmdBookmark, cmdHyperlink, cmdInsertPicture, actUndoVREF, actRemoveUserFormatting,
                             cmdAutoDetectVREFs});
    popupReader->addSeparator();
    popupReader->addAction(actClose);
    // The menu hides what does not apply to the click; the keys of these commands work
    // whatever the menu last showed.
    connect(popupReader, &QMenu::aboutToHide, this, [this] {
        for (QAction* a : {cmdSave, cmdAutoDetectVREFs}) {
            a->setVisible(true);
            a->setEnabled(true);
        }
    });
    CreateTreeMenu();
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
    const bool verses = BcvBook(range.First) != 0;
    if (verses) {
        cmdVerseLinkActions->setTitle(TranslateFormat("rc_bookview_verseactions", {GlobalUtils::BcvrToDisplayText(range, 1)}));
        TBCVR whole = range;
        ChapterBcvrToVerses(whole);
        TdataModPopupVerses::Instance().PreparePopup({whole}, cmdVerseLinkActions, {});
    }
    cmdVerseLinkActions->menuAction()->setVisible(verses);

    const bool picture = item && item->IsPicture();
    cmdImage->menuAction()->setVisible(picture);
    if (picture)
        RememberPicture(hit.part, hit.item);

    actRemoveUserFormatting->setVisible(Module && !Module->IsUserModule() && TopicId != 0 &&
                                        (Module->HasOriginalContent(TopicId) || reader->Modified()));
    for (QAction* a : {actReplace, actParagraph, actParaBorder, actParaList})
        a->setVisible(a->isEnabled() && !reader->isReadOnly());
    // Only where a book search can take the word.
    cmdFind->setVisible(Module && Module->GetKind() != mkReadingPlan && OnSearchBooks);

    popupReaderPopup(client);

    if (FindService<ITipsWindow>())
        FindService<ITipsWindow>()->HideTip();
    popupReader->popup(reader->viewport()->mapToGlobal(client + QPoint(3, 3)));
}

void TfmBookView::popupReaderPopup(const QPoint& client)
{
    LookupWord.clear();
    SetLookupCaptions(cmdFind, cmdLookup, cmdFindInBible);

    const RvHit hit = reader->HitTest(client, true);
    if (hit.Valid()) {
        // The editing commands act where the user clicked, unless on the selection.
        const int pos = reader->PositionOf(hit);
        QTextCursor caret = reader->textCursor();
        if (pos >= 0 && (!caret.hasSelection() || pos < caret.selectionStart() || pos > caret.selectionEnd())) {
            caret.setPosition(pos);
            reader->setTextCursor(caret);
        }
        RvReaderAccess view(*reader);
        LookupWord = BookViewLookup::CleanLookupWord(GetWordOrSelectionAt(view, client.x(), client.y()));
        SetLookupCaptions(cmdFind, cmdLookup, cmdFindInBible);
    }
    // By the caret's place after the click: on a bookmark it edits that one.
    UpdateBookmarkCaption();

    const bool writable = !reader->isReadOnly();
    const bool selection = reader->textCursor().hasSelection();
    cmdCut->setEnabled(writable && selection);
    cmdCopy->setEnabled(selection);
    cmdPaste->setEnabled(writable && reader->canPaste());

    actJumpToVerseUpdate();
    const bool user = Module && Module->IsUserModule();
    cmdSave->setVisible(user);
    cmdSave->setEnabled(user && reader->Modified());
    cmdBookmark->setVisible(Module && TopicId != 0);
    cmdHyperlink->setEnabled(Module && writable);
    cmdInsertPicture->setVisible(user && writable && OnInsertPicture);
    cmdAutoDetectVREFs->setVisible(user);
    cmdAutoDetectVREFs->setEnabled(CanDetectVerseRefs());
    cmdAutoDetectVREFs->setText(Translate(selection ? "rc_bookview_detectvrefsel" : "rc_bookview_detectvrefall"));
    PrepareSpellingMenu(hit.Valid() ? reader->cursorForPosition(client).position() : -1);
}
