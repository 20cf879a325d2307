// Spelling in the study pane: live spelling of the user's own topics, the suggestions,
// "Ignore all" and "Add to dictionary" of the reader menu, and the spelling dialog.
#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include "RvEditor.h"
#include "TLiveSpelling.h"
#include "TModule.h"
#include "TfmBookView.h"
#include "TfrmSpelling.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {
// Every entry PrepareSpellingMenu adds for one word, the separator and the "no suggestions" line
// included, has an object name with this prefix. The next call finds them by it and leaves the
// permanent commands alone.
const QString SuggestionPrefix = QStringLiteral("_live_spelling_suggestion_");
} // namespace

TSpeller* TfmBookView::ReadySpeller() const
{
    // A missing speller and one that is not ready both come back as null, so callers need a single
    // test.
    TSpeller* speller = FindService<TSpeller>();
    return speller && speller->IsReady() ? speller : nullptr;
}

void TfmBookView::StartLiveSpelling()
{
    // Created on the first topic shown and kept as a child of the reader. Until then the pointer
    // is null, which is why the menu and the click handlers test it.
    if (!liveSpelling)
        liveSpelling = new TLiveSpelling(reader);
    // Stopped before the checks below: when the new topic is read-only or not the user's own, the
    // early return must not leave the last topic's spelling running.
    liveSpelling->Stop();
    TSpeller* speller = ReadySpeller();
    if (!speller || !Module || !Module->IsUserModule() || reader->isReadOnly())
        return;
    const TTntMemIniFile* ini = GetConfig();
    const TLiveSpellingOptions options = ini ? ReadLiveSpellingOptions(*ini) : TLiveSpellingOptions();
    if (options.Live)
        liveSpelling->Start(speller, options);
}

void TfmBookView::CreateSpellingCommands()
{
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // Hidden until PrepareSpellingMenu has looked at the clicked position and decides which
        // commands apply.
        a->setVisible(false);
        popupReader->addAction(a);
        return a;
    };
    cmdIgnoreAll = action("cmdIgnoreAll", QStringLiteral("Ignore all"));
    cmdAddToDictionary = action("cmdAddToDictionary", QStringLiteral("Add to dictionary"));
    cmdSpelling = action("cmdSpelling", QStringLiteral("Spelling..."));
    popupReader->addSeparator();
    connect(cmdIgnoreAll, &QAction::triggered, this, &TfmBookView::cmdIgnoreAllClick);
    connect(cmdAddToDictionary, &QAction::triggered, this, &TfmBookView::cmdAddToDictionaryClick);
    connect(cmdSpelling, &QAction::triggered, this, &TfmBookView::cmdSpellingClick);
}

// Fits the reader menu to the text position clicked. The steps depend on their order: old
// suggestions go first, then the word is looked up and selected, and new entries are put above
// whatever is left.
void TfmBookView::PrepareSpellingMenu(int position)
{
    // actions() returns a list of its own, so removing entries from the menu does not disturb the
    // loop. deleteLater puts off the deletion until the event loop runs again, in case an action
    // is still delivering its signal.
    for (QAction* a : popupReader->actions())
        if (a->objectName().startsWith(SuggestionPrefix)) {
            popupReader->removeAction(a);
            a->deleteLater();
        }
    // Cleared before any early return: "Ignore all" and "Add to dictionary" do nothing on an empty
    // word, so they cannot act on the word of an earlier menu.
    m_spellWord.clear();
    TSpeller* speller = ReadySpeller();
    const bool user = Module && Module->IsUserModule();
    cmdSpelling->setVisible(speller && user && !reader->isReadOnly());
    TLiveSpelling::TWordAt word;
    if (speller && user && liveSpelling && liveSpelling->Active())
        word = liveSpelling->MisspelledAt(position);
    cmdIgnoreAll->setVisible(word.Valid());
    cmdAddToDictionary->setVisible(word.Valid());
    if (!word.Valid())
        return;

    m_spellWord = word.Word;
    QTextCursor selection = reader->textCursor();
    // The first call moves both ends of the cursor to the word's start, the second moves only the
    // caret. The word is then selected, and that selection is what a chosen suggestion replaces.
    selection.setPosition(word.Start);
    selection.setPosition(word.End, QTextCursor::KeepAnchor);
    reader->setTextCursor(selection);

    // With the old suggestions gone, this is the first permanent entry, or null in an empty menu,
    // where insertAction appends. The separator goes before it and each suggestion before the
    // separator, so the speller's order is kept: first, second, separator, commands.
    QAction* top = popupReader->actions().value(0);
    auto* separator = new QAction(popupReader);
    separator->setSeparator(true);
    separator->setObjectName(SuggestionPrefix + QStringLiteral("separator_1"));
    popupReader->insertAction(top, separator);
    const QStringList suggestions = speller->Suggest(word.Word);
    if (suggestions.isEmpty()) {
        auto* none = new QAction(Translate("rc_spell_nosuggestions"), popupReader);
        none->setObjectName(SuggestionPrefix + QStringLiteral("none"));
        none->setEnabled(false);
        popupReader->insertAction(separator, none);
        return;
    }
    QFont bold = popupReader->font();
    bold.setBold(true);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        auto* item = new QAction(suggestions[i], popupReader);
        item->setObjectName(SuggestionPrefix + QString::number(i + 1));
        item->setFont(bold);
        // The caption is the replacement; an accelerator mark would be taken as one.
        item->setText(QString(suggestions[i]).replace(u'&', QStringLiteral("&&")));
        // The handler keeps the plain text, not the caption: "R&D" is shown through "R&&D" but
        // inserted as "R&D".
        const QString replacement = suggestions[i];
        connect(item, &QAction::triggered, this, [this, replacement] {
            // Tested again on the click, since the reader's state may have changed after the menu
            // was built. Without a selection there is no word to replace.
            if (!reader->isReadOnly() && reader->textCursor().hasSelection())
                reader->InsertText(replacement);
        });
        popupReader->insertAction(separator, item);
    }
}

void TfmBookView::cmdIgnoreAllClick()
{
    TSpeller* speller = ReadySpeller();
    if (!speller || m_spellWord.isEmpty())
        return;
    // The word is the one PrepareSpellingMenu stored. The speller is told first, so that the
    // recheck already works with the new state.
    speller->IgnoreAll(m_spellWord);
    if (liveSpelling)
        liveSpelling->Recheck();
}

void TfmBookView::cmdAddToDictionaryClick()
{
    TSpeller* speller = ReadySpeller();
    if (!speller || m_spellWord.isEmpty())
        return;
    speller->AddWord(m_spellWord);
    if (liveSpelling)
        liveSpelling->Recheck();
}

void TfmBookView::cmdSpellingClick()
{
    TSpeller* speller = ReadySpeller();
    // The conditions that make the command visible are tested again, because the action can be
    // triggered without the menu having been prepared for the present topic.
    if (!speller || !Module || !Module->IsUserModule() || reader->isReadOnly())
        return;
    const TTntMemIniFile* ini = GetConfig();
    const TLiveSpellingOptions options = ini ? ReadLiveSpellingOptions(*ini) : TLiveSpellingOptions();
    TfrmSpelling dialog(reader, speller, options, this);
    // exec returns only when the dialog is closed. The recheck waits for that, as both the text
    // and the speller's words may be different by then.
    dialog.exec();
    if (liveSpelling)
        liveSpelling->Recheck();
}
