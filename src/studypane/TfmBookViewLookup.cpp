// The study pane's lookups: the word under the mouse (or the selection, or a topic's
// subject) searched in the books or the Bible, looked up in the dictionaries that have an
// entry for it, and a commentary entry's verse shown in the Bible panes.
#include "TfmBookViewLookup.h"
#include "zvRvFindReplace.h"
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"

namespace BookViewLookup {

// The cut comes before the trim, so leading blanks count towards the limit and the result can be
// shorter than it. A selection of blanks alone gives an empty word, which turns the lookups off in
// SetLookupCaptions.
QString CleanLookupWord(const QString& text)
{
    QString word = text.left(MaxLookupWord);
    word.replace(u'\r', u' ');
    word.replace(u'\n', u' ');
    // The editor's paragraph and line separators are line breaks too.
    word.replace(QChar::ParagraphSeparator, u' ');
    word.replace(QChar::LineSeparator, u' ');
    return word.trimmed();
}

QString CutCaption(const QString& caption, const QString& ending)
{
    // With the four-character ending of QuotedCaption, 63 characters stay whole, and 64 or more
    // become 60 + 4 = 64.
    return caption.size() >= 64 ? caption.left(60) + ending : caption;
}

QString QuotedCaption(const QByteArray& key, const QString& word)
{
    // The whole translated caption is cut, not the word alone, so the ending has to bring back the
    // closing quote that was cut away.
    return CutCaption(TranslateFormat(key, {TFormatArg(word)}), QStringLiteral("...\""));
}

QString LookupItemCaption(const QString& abbrev, const QString& subject)
{
    QString caption = QString(abbrev).replace(u'&', QStringLiteral("&&")) + QStringLiteral(" (") + subject + u')';
    if (caption.size() > 100)
        caption = caption.left(99) + QStringLiteral("...");
    return caption;
}

int EntryVerseIndex(const TBCVR& range)
{
    const int book = BcvBook(range.First);
    if (book == 0)
        return 0;
    const int chapter = std::max(1, BcvChapter(range.First));
    const int verse = std::max(1, BcvVerse(range.First));
    try {
        // A negative index also becomes 0, so callers need only test for more than 0.
        return std::max(0, BcvToVerseIndex(MakeBcv(book, chapter, verse)));
    } catch (const std::exception&) {
        return 0;  // a range outside the versification opens nothing
    }
}

} // namespace BookViewLookup

using namespace BookViewLookup;

namespace {

// Menu texts show "&" only when doubled.
QString MenuText(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

// CreateReaderMenu calls this before it places the actions in the menu. The empty texts are filled
// in by SetLookupCaptions and actJumpToVerseUpdate each time the menu is prepared.
void TfmBookView::CreateLookupCommands()
{
    actJumpToVerse = AddAction("actJumpToVerse", QString(), &TfmBookView::actJumpToVerseExecute);
    actJumpToVerse->setVisible(false);
    cmdFind = AddAction("cmdFind", QString(), &TfmBookView::cmdFindClick);
    cmdFindInBible = AddAction("cmdFindInBible", QString(), &TfmBookView::cmdFindInBibleClick);
    lblLookupCurr = AddAction("lblLookupCurr", QStringLiteral("(press CTRL to use the current view, if possible)"));
    lblLookupCurr->setEnabled(false);
    cmdLookup = new QMenu(this);
    cmdLookup->setObjectName(QStringLiteral("cmdLookup"));
    cmdLookup->menuAction()->setObjectName(QStringLiteral("cmdLookupAction"));
    cmdLookup->addAction(lblLookupCurr);
    // The modules are searched only when the submenu opens, with the word popupReaderPopup has
    // stored by then.
    connect(cmdLookup, &QMenu::aboutToShow, this, [this] { cmdLookupPopup(cmdLookup); });
    actFind = AddAction("actFind", QStringLiteral("Find in topic..."));
    connect(actFind, &QAction::triggered, this, [this] { TRvFindReplace::ShowFind(reader); });
}

void TfmBookView::SetLookupCaptions(QAction* find, QMenu* lookup, QAction* findInBible)
{
    const bool any = !LookupWord.isEmpty();
    // The ampersands are doubled after the cut, so the cut cannot split a doubled pair.
    find->setText(MenuText(QuotedCaption("rc_bookview_find", LookupWord)));
    lookup->setTitle(MenuText(QuotedCaption("rc_bookview_lookup", LookupWord)));
    findInBible->setText(MenuText(QuotedCaption("rc_bookview_findinbible", LookupWord)));
    for (QAction* a : {find, lookup->menuAction(), findInBible})
        a->setEnabled(any);
}

void TfmBookView::cmdLookupPopup(QMenu* menu)
{
    // The loop runs over a copy of the action list, so removing from the menu does not disturb it.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        // The hint line is a member used again at every opening; only the items made for this menu
        // are deleted, once control is back in the event loop.
        if (a != lblLookupCurr && a->parent() == menu)
            a->deleteLater();
    }
    if (!LookupWord.isEmpty() && ModuleManager()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool fuzzyOption = FuzzyMatching();
        for (int i = 0; i < ModuleManager()->Count(); ++i) {
            const TModulePtr& module = ModuleManager()->GetModule(i);
            // The dictionary family: dictionaries, books, media, virtual books and plans.
            if (!module || !dynamic_cast<TDictionary*>(module.get()))
                continue;
            // Each module starts from the option itself, whatever the call before did with its own
            // copy.
            bool fuzzy = fuzzyOption;
            int32_t topicId = 0;
            try {
                topicId = module->FindTopicByWord(LookupWord, fuzzy);
            } catch (const std::exception&) {
                continue;  // a module that cannot be read offers nothing
            }
            if (topicId <= 0)
                continue;
            auto* item = new QAction(LookupItemCaption(module->Abbrev, module->GetTopicSubject(topicId)), menu);
            // The click handler keeps its own pointer, not the reference into the manager's list,
            // which may have changed by the time of the click.
            const TModulePtr dictionary = module;
            connect(item, &QAction::triggered, this, [this, dictionary, topicId] {
                // Ctrl is read at the click, not when the item is made, so it can be pressed while
                // the menu is open.
                LookupItemClick(dictionary, topicId,
                                QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
            });
            menu->addAction(item);
        }
        QApplication::restoreOverrideCursor();
    }
    // The hint goes back in last, below the entries found, or alone when there are none.
    menu->addAction(lblLookupCurr);
}

void TfmBookView::LookupItemClick(const TModulePtr& dictionary, int32_t topicId, bool ctrlDown)
{
    if (OnLookupWord && dictionary)
        OnLookupWord(this, dictionary, ctrlDown, LookupWord, topicId);
}

void TfmBookView::cmdFindClick()
{
    // The word is tested here too, because the action's enabled state is only as fresh as the last
    // SetLookupCaptions.
    if (OnSearchBooks && !LookupWord.isEmpty())
        OnSearchBooks(this, LookupWord, Module);
}

void TfmBookView::cmdFindInBibleClick()
{
    if (OnSearchBible && !LookupWord.isEmpty())
        OnSearchBible(this, LookupWord);
}

void TfmBookView::actJumpToVerseUpdate()
{
    const bool commentary = Module && Module->GetKind() == mkCommentary;
    // Any commentary shows the command; it is enabled only when the shown entry leads to a verse.
    actJumpToVerse->setVisible(commentary);
    // Without a shown entry there is no verse to go to.
    const bool entry = commentary && TopicId != 0 && EntryVerseIndex(TopicRange) > 0;
    actJumpToVerse->setEnabled(entry);
    actJumpToVerse->setText(MenuText(TranslateFormat(
        "rc_bookview_goto", {TFormatArg(entry ? GlobalUtils::BcvrToDisplayText(TopicRange, 3).trimmed() : QString())})));
}

void TfmBookView::actJumpToVerseExecute()
{
    // The conditions are tested again because the topic may have changed since the menu last
    // updated the action.
    if (!Module || Module->GetKind() != mkCommentary || TopicId == 0)
        return;
    const int verse = EntryVerseIndex(TopicRange);
    // Only the start of the entry is passed on, with 0 as the last verse: an entry on verses 16 to
    // 18 opens at 16.
    if (verse > 0 && OnShowVerse)
        OnShowVerse(this, verse, 0, nullptr, EmptyReadingPlanSession);
}
