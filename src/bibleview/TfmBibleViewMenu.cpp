// The reader's context menu, built afresh for every press of the secondary button from
// the clicked item's tag and the pane's state: search the word or its codes, look them up
// in dictionaries, copy the verse, a range or the chapter, add to verse lists, send to an
// editor, show the place in another pane, options and close.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QWidgetAction>
#include "IBiblePaneHost.h"
#include "IBibleViewOptionsDialog.h"
#include "IDockGuide.h"
#include "IUserCrossReferences.h"
#include "RvBibleUtil.h"
#include "RvDocHelpers.h"
#include "RvReader.h"
#include "RvReaderAccess.h"
#include "TMyToolPalette.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "TdataModPopupVerses.h"
#include "TfmBibleView.h"
#include "Ttips2.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvStrings.h"
#include "zvRefParser.h"
#include "zvStudyTools.h"
#include "TDictionary.h"
#include "zvSubmenuPlacement.h"

namespace {

// Applied to the word and to the Bible's description separately, so a whole find caption, with its
// prefix and brackets, can still be longer than this.
constexpr int CaptionLimit = 50;

QString Fill(const char* key, const QString& value)
{
    return FormatText(Translate(key), {value});
}

QString Cut(const QString& text)
{
    return GlobalUtils::Abbreviate(text, CaptionLimit);
}

QString Tagged(const QString& tag, const QString& marker)
{
    return GlobalUtils::GetTaggedValue(tag, marker);
}

// Ampersands would turn the next letter into a shortcut.
QString MenuText(QString text)
{
    return text.replace(u'&', QLatin1String("&&"));
}

// Both settings are negated when passed on. With single false and nothing stored, header is true
// and footer false, so CopyRange receives false and true. The stored settings count for ranges
// too; single changes just the header's default and the shortcut object.
void CopyRangeOf(TVolume* volume, const TBCVR& range, bool single)
{
    if (!volume)
        return;
    const bool header = ReadConfigBool("dbv.add.header.when.copying.single.verse", "general", !single);
    const bool footer = ReadConfigBool("dbv.add.footer.when.copying.single.verse", "general", false);
    // A single verse from the menu is copied at once, never through the dialog.
    const StudyTools::TShortcutCopy shortcut(single);
    StudyTools::CopyRange({volume}, range, !header, !footer);
}

} // namespace

// Adds the submenu at once but leaves it empty until it opens. The word and the flag are captured
// by value because the filling runs after this method has returned. Nothing is returned, so a
// caller who wants to style the new entry takes the parent's last action.
void TfmBibleView::AddDictionarySubmenu(QMenu* parent, const QString& caption, const QString& word, bool stems)
{
    QMenu* sub = parent->addMenu(MenuText(caption));
    sub->setObjectName(QStringLiteral("mnuLookup"));
    // Filled when it opens: looking a word up in every dictionary costs time that a menu
    // the user does not open should not spend.
    connect(sub, &QMenu::aboutToShow, this, [this, sub, word, stems] {
        // The signal comes at every opening, so without this a second opening would list the
        // matches twice.
        sub->clear();
        // Override cursors stack in Qt: this call must be paired with the restore at the end, so
        // the code between must not return early.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int found = 0;
        if (ModuleManager())
            for (const TModulePtr& module : ModuleManager()->Modules()) {
                // Commentaries are passed over, and so is a null entry or a module that is not a
                // TDictionary.
                if (!module || module->GetKind() == mkCommentary || !dynamic_cast<TDictionary*>(module.get()))
                    continue;
                // A fresh copy for every module, so that whatever the search does with this
                // variable cannot carry over to the next dictionary.
                bool fuzzy = stems;
                const int32_t topic = module->FindTopicByWord(word, fuzzy);
                if (topic <= 0)
                    continue;
                QString text = MenuText(module->Abbrev.isEmpty() ? module->Title : module->Abbrev) + QStringLiteral(" (") +
                               MenuText(module->GetTopicSubject(topic)) + u')';
                // A text of 130 characters becomes 99 plus three dots, 102 in all; one of exactly
                // 100 is left whole.
                if (text.size() > 100)
                    text = text.left(99) + QStringLiteral("...");
                // The entry holds a plain pointer, not a share in the module, so the module has to
                // stay loaded for as long as the entry can be clicked.
                TModule* m = module.get();
                connect(sub->addAction(text), &QAction::triggered, this, [this, m, topic] {
                    if (OnBookTopic)
                        OnBookTopic(this, m, topic, {});
                });
                ++found;
            }
        if (!found) {
            auto* label = new QLabel(Translate("rc_nomatch"));
            label->setObjectName(QStringLiteral("lblNoMatch"));
            label->setMinimumHeight(23);
            label->setStyleSheet(QStringLiteral("QLabel { color: #87ceeb; padding-left: 8px; }"));
            // A widget action shows the label as a plain notice instead of a command. It owns the
            // label and the submenu owns it, so the clear at the next opening removes both.
            auto* holder = new QWidgetAction(sub);
            holder->setDefaultWidget(label);
            sub->addAction(holder);
        }
        QApplication::restoreOverrideCursor();
    });
}

// Tries the host's caption, then the window title, then the object name. A missing host gives an
// empty caption and so falls through to the other two.
QString TfmBibleView::MenuCaption(const TfmBibleView* pane)
{
    const IBiblePaneHost* host = FindService<IBiblePaneHost>();
    const QString caption = host ? host->PaneCaption(pane) : QString();
    if (!caption.isEmpty())
        return caption;
    return pane->windowTitle().isEmpty() ? pane->objectName() : pane->windowTitle();
}

// Does nothing without a guide service or with a null pane, so a hover over the entry of a pane
// that has since been destroyed has no effect.
void TfmBibleView::ShowDockGuideOver(QWidget* pane)
{
    if (IDockGuide* guide = FindService<IDockGuide>(); guide && pane)
        guide->ShowOverPane(pane);
}

void TfmBibleView::HideDockGuide()
{
    if (IDockGuide* guide = FindService<IDockGuide>())
        guide->HideGuide();
}

// Offers run for a choice of panes. With panes A, B, C and this pane being C, thisPaneFirst true
// lists C, A, B, while false lists A, B, for actions that make sense just in another pane. The
// function is called with the pane chosen, not with the one that owns the menu.
void TfmBibleView::AddPaneSubmenu(QMenu* menu, const QString& caption,
                                  const std::function<void(TfmBibleView*)>& run, bool thisPaneFirst)
{
    TfmBibleViews panes;
    if (OnGetAllBibleViews)
        OnGetAllBibleViews(this, panes);
    // Without a handler, or with an empty answer from it, this pane counts as the sole one, so the
    // caller still gets a usable entry when thisPaneFirst is set.
    if (panes.empty())
        panes.push_back(this);
    // One pane leaves nothing to choose, so the command goes straight into the menu without a
    // submenu.
    if (panes.size() == 1 && thisPaneFirst) {
        QAction* a = menu->addAction(MenuText(caption));
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        connect(a, &QAction::triggered, this, [this, run] { run(this); });
        return;
    }
    QMenu* sub = menu->addMenu(MenuText(caption));
    if (thisPaneFirst) {
        auto it = std::find(panes.begin(), panes.end(), this);
        // Rotating moves this pane to the front and keeps the order of the others, which a swap
        // would not.
        if (it != panes.end())
            std::rotate(panes.begin(), it, it + 1);
    }
    for (TfmBibleView* pane : panes) {
        if (!thisPaneFirst && pane == this)
            continue;
        QAction* a = sub->addAction(MenuText(MenuCaption(pane)));
        if (pane == this)
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        // A pane can be destroyed while the menu is open; the guarded pointer then turns null and
        // the click is ignored.
        QPointer<TfmBibleView> target(pane);
        connect(a, &QAction::triggered, this, [target, run] {
            if (target)
                run(target);
        });
        connect(a, &QAction::hovered, this, [target] { ShowDockGuideOver(target); });
    }
    // Hiding follows the submenu, not the entry, so the guide goes away whether a pane was chosen
    // or the submenu was just left.
    connect(sub, &QMenu::aboutToHide, this, [] { HideDockGuide(); });
    // Happens when this pane was left out and there was no other; the entry is then hidden instead
    // of opening onto nothing.
    if (sub->isEmpty())
        sub->menuAction()->setVisible(false);
}

// Takes a point in viewport coordinates, as the hit test and the final mapping to the screen both
// need.
void TfmBibleView::PopupReaderMenu(const QPoint& client)
{
    BuildContextMenu(client);
    if (!m_contextMenu)
        return;
    if (Ttips2* tips = Ttips2::Instance())
        tips->HideTip(0);
    // The popup does not block the event loop, so a timer left running could still fire while the
    // menu is open.
    if (m_lookupTimer)
        m_lookupTimer->stop();
    SubmenuPlacement::KeepClearOfParents(m_contextMenu);
    // popup() returns at once and the entries run later from the event loop. Whatever they need
    // must therefore be captured by value or kept in members, not in locals held by reference.
    m_contextMenu->popup(reader->viewport()->mapToGlobal(client));
}

// Checks that there is a chapter to act on, replaces the old menu, records what was clicked in the
// m_ctx fields and m_verseCtx, then adds the entries from top to bottom. The entries with numbered
// actions carry just a number, so the context has to be stored before they can run.
void TfmBibleView::BuildContextMenu(const QPoint& client)
{
    // Verses are numbered through the whole Bible, and a chapter ends one before the next one
    // starts: starts of 32 and 57 give verses 32 to 56. The table therefore needs an entry after
    // the last chapter. Without a chapter both bounds are 0.
    const int chapterFirst = m_chapterIndex >= 1 ? ChapterFirstVerse[size_t(m_chapterIndex)] : 0;
    const int chapterLast = m_chapterIndex >= 1 ? ChapterFirstVerse[size_t(m_chapterIndex) + 1] - 1 : 0;
    if (m_viewType == vtSingle && (!m_currentVolume || !m_currentVolume->HasVerse(GetVerseAbsolute())))
        return;
    if (m_viewType == vtParallel && m_shownParallel.empty())
        return;
    if (chapterFirst < 1)
        return;
    // Entries and submenus made for the previous press go with the old menu. The pane's own
    // actions survive, since adding an action to a menu does not hand over ownership.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("ContextMenu"));
    QMenu* menu = m_contextMenu;

    const RvHit hit = reader->HitTest(client, true);
    // A press outside any item gives an empty tag, from which no codes or reference can be read.
    const QString tag = hit.Valid() ? QString::fromUtf8(RvBibleUtil::TagText(hit.part->Items[size_t(hit.item)].tag))
                                    : QString();
    const int verse = VerseNumberAtPoint(client.x(), client.y());
    // Turns the verse within the chapter into the running number: verse 5 of a chapter starting at
    // 32 gives 36. When no verse is found, or the result lies past the chapter's end, the
    // chapter's first verse is used.
    m_ctxVerse = verse > 0 && chapterFirst + verse - 1 <= chapterLast ? chapterFirst + verse - 1 : chapterFirst;
    m_ctxBible = nullptr;
    m_ctxSelected = GetSelectedRange();
    m_ctxClickedRef = {};

    if (m_viewType == vtParallel) {
        QFont bold = actParallelSelect->font();
        bold.setBold(true);
        actParallelSelect->setFont(bold);
        menu->addAction(actParallelSelect);
        menu->addAction(actParHorizontal);
        menu->addAction(actParVertical);
        menu->addSeparator();
        // The second group holds the file name, up to the next bar or the end of the tag:
        // "modid:abc|x" yields "abc". The lazy match is what stops it at the first bar.
        static const QRegularExpression modid(QStringLiteral("(modid:(.+?))(\\||$)"));
        const QRegularExpressionMatch m = modid.match(tag);
        if (m.hasMatch() && VolumeManager())
            m_ctxBible = VolumeManager()->FindByFileName(m.captured(2));
    }
    // In the parallel view this is the clicked column's Bible, or the default one if the tag names
    // none. It can still be null, so later uses check it.
    TVolume* columnBible = m_viewType == vtParallel ? (m_ctxBible ? m_ctxBible : m_defaultVolume) : m_currentVolume;

    QString description;
    TVolume* searchBible = nullptr;
    if (OnSearchInfo)
        OnSearchInfo(this, description, searchBible);
    // If the handler names no Bible, its description is dropped too, so that the caption names the
    // Bible that will really be searched.
    if (!searchBible) {
        searchBible = columnBible;
        description = searchBible ? searchBible->ShortTitle : QString();
    }
    description = Cut(description);

    RvReaderAccess view(*reader);
    QString word = GetWordOrSelectionAt(view, client.x(), client.y());
    const QString morph = Tagged(tag, QStringLiteral("_MORPH_"));
    // A click on the code itself gets the same "m/" form as the morphology entry, which lets the
    // comparison further down drop the duplicate.
    if (!morph.isEmpty() && word == morph)
        word = QStringLiteral("m/") + morph;
    // Keeps what stands before the first carriage return, so a selection over several paragraphs
    // offers its first one.
    word = word.left(word.indexOf(u'\r') >= 0 ? word.indexOf(u'\r') : word.size()).trimmed();
    QFont wordFont = menu->font();
    // The word may be in a script the menu font lacks, so the searched Bible's own font is
    // preferred and the pane's configured font comes second.
    const QString fontName = searchBible && !searchBible->GetPreferredFont().isEmpty()
                                 ? searchBible->GetPreferredFont()
                                 : ReadConfigString(QStringLiteral("font.name"), QString::fromLatin1(m_iniSection),
                                                    QStringLiteral("MS Sans Serif"));
    wordFont.setFamily(fontName);
    wordFont.setPointSizeF(wordFont.pointSizeF() * 1.2);

    // Captures locals by reference, which is fine because captions are made while the menu is
    // being built; it must not be used inside a click handler.
    auto findCaption = [&](const QString& what) {
        return Fill("rc_main_mnu_find", Cut(what)) + QStringLiteral(" [") + description + u']';
    };
    QAction* find = menu->addAction(MenuText(findCaption(word)));
    find->setObjectName(QStringLiteral("mnuFind"));
    find->setFont(wordFont);
    find->setEnabled(searchBible && !word.isEmpty());
    connect(find, &QAction::triggered, this, [this] { RunVerseAction(vaSearchWord); });

    QStringList strongs;
    // Empty markers are skipped, so the list has no gaps: numbers under markers 1 and 3 land at
    // positions 0 and 1.
    for (int n = 1; n <= 6; ++n) {
        const QString number = Tagged(tag, QString::fromLatin1(ZvLinks::StrongMarker(n)));
        if (!number.isEmpty())
            strongs << number;
    }
    const QString lemma = Tagged(tag, QStringLiteral("_LEMMA_"));
    // What the numbered verse actions of the entries act on.
    m_verseCtx = {m_ctxVerse, m_viewType == vtParallel ? columnBible : nullptr, searchBible, word, morph, lemma, strongs};
    // Makes a handler that holds the action number by value, so it stays valid after this method
    // returns.
    auto runs = [this](int action) { return [this, action] { RunVerseAction(action); }; };
    if (searchBible) {
        // The action number follows the position in the list, not the marker. A number equal to
        // the word is skipped, as the first entry already searches for it, but it still uses up
        // its position.
        for (int i = 0; i < strongs.size(); ++i)
            if (strongs.at(i) != word)
                connect(menu->addAction(MenuText(findCaption(QStringLiteral("Strong: ") + strongs.at(i)))),
                        &QAction::triggered, this, runs(vaSearchStrong1 + i));
        if (!morph.isEmpty() && QStringLiteral("m/") + morph != word)
            connect(menu->addAction(MenuText(findCaption(Translate("rc_morph") + QStringLiteral(": m/") + morph))),
                    &QAction::triggered, this, runs(vaSearchMorph));
        if (!lemma.isEmpty()) {
            QAction* a = menu->addAction(MenuText(findCaption(Translate("rc_lemma") + QStringLiteral(": ") + lemma)));
            a->setFont(wordFont);
            connect(a, &QAction::triggered, this, runs(vaSearchLemma));
        }
    }

    if (hit.Valid()) {
        menu->addSeparator();
        QMenu* lookupParent = menu;
        // With codes present there are several lookups, so they share one submenu; a bare word
        // gets its lookup directly in the menu.
        if (!strongs.isEmpty() || !morph.isEmpty() || !lemma.isEmpty()) {
            lookupParent = menu->addMenu(Translate("rc_lookup"));
            lookupParent->setObjectName(QStringLiteral("mnuLookupAll"));
        }
        AddDictionarySubmenu(lookupParent, Fill("rc_bookview_lookup", Cut(word)), word, true);
        // The submenu just added is the parent's last action, so this must come before the next
        // one is added.
        lookupParent->actions().constLast()->setFont(wordFont);
        for (const QString& number : strongs)
            AddDictionarySubmenu(lookupParent, Fill("rc_bookview_lookup", QStringLiteral("Strong: ") + number), number,
                                 true);
        if (!morph.isEmpty())
            AddDictionarySubmenu(lookupParent, Fill("rc_bookview_lookup", Translate("rc_morph") + QStringLiteral(": ") + morph),
                                 morph, true);
        // A lemma is already a dictionary form, so it is looked up with the stems flag off, unlike
        // the word and the codes.
        if (!lemma.isEmpty())
            AddDictionarySubmenu(lookupParent, Fill("rc_bookview_lookup", Translate("rc_lemma") + QStringLiteral(": ") + lemma),
                                 lemma, false);
        menu->addSeparator();
    }

    const QString verseText = GlobalUtils::VerseRangeToDisplayText(m_ctxVerse, 1, m_ctxVerse);
    if (CanRunVerseAction(vaAddXref))
        connect(menu->addAction(MenuText(Fill("rc_main_mnu_addxef", verseText))), &QAction::triggered, this,
                runs(vaAddXref));
    TBCVR pair;
    // The delete entry appears just for a reference the service reports as the user's own; its
    // caption names the far end, pair.Last.
    IUserCrossReferences* xrefs = FindService<IUserCrossReferences>();
    if (xrefs && ZvLinks::ReadXrefMarker(tag.toUtf8(), pair) && (pair.First || pair.Last)
        && xrefs->HasUserCrossReference(this, pair)) {
        connect(menu->addAction(MenuText(Fill("rc_main_mnu_delxref", GlobalUtils::BcvrToDisplayText({pair.Last, 0}, 1)))),
                &QAction::triggered, this, [this, pair] {
                    // The service is fetched again at the click, since it may have gone since the
                    // menu was built. The chapter is reported as changed just when the deletion
                    // succeeded.
                    IUserCrossReferences* now = FindService<IUserCrossReferences>();
                    if (now && now->DeleteCrossReference(this, pair) && OnChapterContentChanged)
                        OnChapterContentChanged(this);
                });
    }
    menu->addSeparator();

    QAction* copySelection = menu->addAction(Translate("rc_main_mnu_copy_selection"));
    copySelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copySelection->setEnabled(reader->HasSelection());
    connect(copySelection, &QAction::triggered, this, runs(vaCopySelection));
    const QString suffix =
        m_viewType == vtParallel && columnBible ? QStringLiteral(" [") + columnBible->ShortTitle + u']' : QString();
    // A local copy for the handlers: the member is overwritten when the menu is next built.
    const int ctx = m_ctxVerse;
    QAction* copyVerse = menu->addAction(MenuText(Translate("rc_main_mnu_copy") + u' ' + verseText + suffix));
    copyVerse->setObjectName(QStringLiteral("mnuCopyVerse"));
    connect(copyVerse, &QAction::triggered, this, runs(vaCopyVerse));

    QMenu* until = menu->addMenu(MenuText(Fill("rc_main_mnu_copy_until", verseText) + suffix));
    until->setObjectName(QStringLiteral("mnuCopyUntil"));
    auto* palette = new TMyToolPalette(until);
    palette->setObjectName(QStringLiteral("palCopyUntil"));
    palette->Alignment = Qt::AlignCenter;
    // Labels count within the chapter while the data keeps the running number. With a chapter from
    // 32 to 56 and verse 36 clicked, the cells run from "6" (37) to "25" (56).
    for (int vi = ctx + 1; vi <= chapterLast; ++vi)
        palette->AddItem(QString::number(vi - chapterFirst + 1), vi);
    // Divides by 15 and rounds up: 15 cells give 1, 20 give 34 / 15 = 2. On the chapter's last
    // verse there are no cells, and the lower bound keeps the value at 1.
    palette->SetRowsPerColumn(std::max(1, (palette->GetItemCount() + 14) / 15));
    // The clicked verse is included as the start of the range. A null column Bible is turned away
    // in CopyRangeOf.
    palette->OnItemClick = [columnBible, ctx](TMyToolPalette*, const QString&, int, const QVariant& data) {
        CopyRangeOf(columnBible, {VerseIndexToBcv(ctx), VerseIndexToBcv(data.toInt())}, false);
    };
    palette->AddToMenu(until);
    // After the chapter's last verse nothing is left to copy up to.
    until->setEnabled(ctx < chapterLast);
    until->menuAction()->setEnabled(ctx < chapterLast);

    const int chapter = m_chapterIndex;
    QAction* copyChapter = menu->addAction(MenuText(Translate("rc_main_mnu_copy") + u' ' +
                                                    GlobalUtils::ChapterIndexToDisplayText(chapter) + QStringLiteral(" (") +
                                                    Translate("rc_main_mnu_chapter") + u')' + suffix));
    copyChapter->setObjectName(QStringLiteral("mnuCopyChapter"));
    connect(copyChapter, &QAction::triggered, this, runs(vaCopyChapter));
    if (CanRunVerseAction(vaCopySpecial))
        connect(menu->addAction(Translate("rc_main_mnu_copy_special")), &QAction::triggered, this, runs(vaCopySpecial));
    menu->addSeparator();
    QAction* selectAll = menu->addAction(Translate("rc_mnu_search_select_all"));
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAll, &QAction::triggered, this, runs(vaSelectAll));
    menu->addSeparator();

    // The range the list and editor entries act on: the selection, else the verse.
    const TBCVR range = m_ctxSelected.First ? m_ctxSelected : TBCVR{VerseIndexToBcv(ctx), 0};
    TVolume* listBible = columnBible ? columnBible : ActiveVolume();
    // Works in two steps: the outer call fixes the range and the Bible, and the function it
    // returns waits for the pane chosen in the submenu.
    auto addToList = [listBible](const TBCVR& r) {
        return [listBible, r](TfmBibleView* pane) { pane->AddRangeToList(r, listBible); };
    };
    // Offers the column's Bible in the parallel view, otherwise one chosen for the range's first
    // verse. If neither exists the list of Bibles stays empty, and a submenu that ends up without
    // items is disabled.
    auto editorMenu = [&](const TBCVR& r) {
        QMenu* sub = menu->addMenu(MenuText(Fill("rc_mnu_paste_to_editor", GlobalUtils::BcvrToDisplayText(r, 1))));
        sub->setObjectName(QStringLiteral("mnuPasteToEditor"));
        TVolumes bibles;
        if (m_viewType == vtParallel && columnBible)
            bibles.push_back(columnBible);
        else if (TVolume* chosen = TVolume::ChooseForVerse(ActiveVolume(), m_defaultVolume, false, r.First))
            bibles.push_back(chosen);
        TdataModPopupVerses::Instance().FillSendToEditorItems({r}, sub, bibles);
        sub->menuAction()->setEnabled(!sub->isEmpty());
    };
    AddPaneSubmenu(menu, Fill("rc_mnu_copy_to_list", GlobalUtils::BcvrToDisplayText(range, 1)), addToList(range), true);
    editorMenu(range);
    {
        // A reference named by the clicked item: a cross-reference's other end, or a
        // reference written in the item's text.
        TBCVR other;
        if (ZvLinks::ReadXrefMarker(tag.toUtf8(), other) && other.Last)
            m_ctxClickedRef = {other.Last, 0};
        else if (hit.Valid()) {
            int16_t first = 0, last = 0;
            const RvItem& item = hit.part->Items[size_t(hit.item)];
            // A zero end stands for a single verse: a text parsed as 5 to 5 is stored with its
            // first verse alone, 5 to 8 with both.
            if (item.IsText() && Utils::ParseVerseRange(item.text, first, last) && first > 0)
                m_ctxClickedRef = {VerseIndexToBcv(first), last > first ? VerseIndexToBcv(last) : 0};
        }
    }
    // Entries for the reference come in addition to those for the selection or verse, so both can
    // be sent from one menu.
    if (m_ctxClickedRef.First) {
        AddPaneSubmenu(menu, Fill("rc_mnu_copy_to_list", GlobalUtils::BcvrToDisplayText(m_ctxClickedRef, 1)),
                       addToList(m_ctxClickedRef), true);
        editorMenu(m_ctxClickedRef);
    }
    TfmBibleViews panes;
    if (OnGetAllBibleViews)
        OnGetAllBibleViews(this, panes);
    if (panes.size() > 1) {
        // A clicked reference takes precedence over the clicked verse, and is turned back into a
        // running number because GoToVerse is given one.
        const int target = m_ctxClickedRef.First ? BcvToVerseIndex(m_ctxClickedRef.First) : ctx;
        AddPaneSubmenu(menu, Fill("rc_main_mnu_view_in_bibleview", GlobalUtils::VerseRangeToDisplayText(target, 1, target)),
                       [target](TfmBibleView* pane) { pane->GoToVerse(target); }, false);
    }
    menu->addSeparator();
    // Left out altogether, not greyed, when no options dialog is registered.
    if (FindService<IBibleViewOptionsDialog>())
        connect(menu->addAction(Translate("rc_bibleview_options")), &QAction::triggered, this,
                [this] { ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage::General); });
    // The pane's own toggle (Ctrl+T), so the menu, the key and the saved choice agree.
    actShowHideViewerIcons->setText(Translate("rc_bibleview_show_toolbar"));
    menu->addAction(actShowHideViewerIcons);
    menu->addSeparator();
    menu->addSeparator();
    QAction* close = menu->addAction(Translate("rc_main_mnu_closeview"));
    close->setObjectName(QStringLiteral("mnuCloseView"));
    connect(close, &QAction::triggered, this, [this] {
        if (OnCloseView)
            OnCloseView(this);
    });
}
