/*
 * Steps through the misspelled words of an editor and applies the user's decision on each.
 * FindNext() looks for the next word and either hands it to Show(), which selects it and fills the
 * controls, or ends the run through Finish(). Each button handler acts on the current word and
 * then calls FindNext() from a position past it. All of them share the current word, the origin of
 * the walk and the wrapped flag, and the positions must be shifted whenever a replacement changes
 * the length of the text.
 */
#include "TfrmSpelling.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include "RvEditor.h"
#include "TLangManager.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// The first search runs here, so the editor needs its text and caret beforehand, and the
// completion message can appear during construction. Editor and speller are only pointed to, not
// owned, and must outlive the dialog.
TfrmSpelling::TfrmSpelling(RvEditor* editor, TSpeller* speller, const TLiveSpellingOptions& options, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_speller(speller), m_options(options),
      m_origin(editor->textCursor().selectionStart())
{
    setObjectName(QStringLiteral("TfrmSpelling"));
    setWindowTitle(QStringLiteral("Spelling"));
    auto* grid = new QGridLayout(this);
    lblNotInDictionary = Named(new QLabel(QStringLiteral("Not in dictionary:"), this), "lblNotInDictionary");
    txtWord = Named(new QLineEdit(this), "txtWord");
    lblSuggestions = Named(new QLabel(QStringLiteral("Suggestions:"), this), "lblSuggestions");
    lstSuggestions = Named(new QListWidget(this), "lstSuggestions");
    lblNotInDictionary->setBuddy(txtWord);
    lblSuggestions->setBuddy(lstSuggestions);
    cmdIgnoreOnce = Named(new QPushButton(QStringLiteral("&Ignore once"), this), "cmdIgnoreOnce");
    cmdIgnoreAll = Named(new QPushButton(QStringLiteral("I&gnore all"), this), "cmdIgnoreAll");
    cmdAdd = Named(new QPushButton(QStringLiteral("&Add to dictionary"), this), "cmdAdd");
    cmdChange = Named(new QPushButton(QStringLiteral("&Change"), this), "cmdChange");
    cmdChangeAll = Named(new QPushButton(QStringLiteral("Change a&ll"), this), "cmdChangeAll");
    cmdClose = Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    grid->addWidget(lblNotInDictionary, 0, 0);
    grid->addWidget(txtWord, 1, 0);
    grid->addWidget(lblSuggestions, 2, 0);
    grid->addWidget(lstSuggestions, 3, 0, 4, 1);
    // The six buttons fill rows 1 to 6 of the second column; the list spans four rows from row 3
    // to end level with them.
    int row = 1;
    for (QPushButton* b : {cmdIgnoreOnce, cmdIgnoreAll, cmdAdd, cmdChange, cmdChangeAll, cmdClose}) {
        // Without this a focused button would become the default one and take Enter away from
        // Change.
        b->setAutoDefault(false);
        grid->addWidget(b, row++, 1);
    }
    cmdChange->setDefault(true);
    connect(cmdIgnoreOnce, &QPushButton::clicked, this, &TfrmSpelling::IgnoreOnce);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &TfrmSpelling::IgnoreAll);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrmSpelling::AddToDictionary);
    connect(cmdChange, &QPushButton::clicked, this, &TfrmSpelling::Change);
    connect(cmdChangeAll, &QPushButton::clicked, this, &TfrmSpelling::ChangeAll);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, &TfrmSpelling::Change);
    auto changeable = [this] {
        cmdChange->setEnabled(!Replacement().isEmpty());
        cmdChangeAll->setEnabled(cmdChange->isEnabled());
    };
    connect(txtWord, &QLineEdit::textChanged, this, changeable);
    connect(lstSuggestions, &QListWidget::currentRowChanged, this, changeable);
    if (LangManager())
        LangManager()->TranslateForm(this);
    // The walk starts at the word the caret stands in.
    QTextCursor caret = editor->textCursor();
    caret.setPosition(m_origin);
    caret.movePosition(QTextCursor::StartOfWord);
    // With the caret at 12 in a word that runs from 10 to 15, the origin becomes 10, so that word
    // is checked whole.
    m_origin = caret.position();
    FindNext(m_origin);
}

// Empty when the word is unedited and no suggestion is current; the Change buttons are disabled on
// that result.
QString TfrmSpelling::Replacement() const
{
    // A word typed over the found one wins over the chosen suggestion.
    if (txtWord->text() != m_word.Word)
        return txtWord->text();
    const QListWidgetItem* item = lstSuggestions->currentItem();
    return item ? item->text() : QString();
}

// The wrap happens once, and not at all for an origin of 0, where the first pass covered
// everything. After it, a hit at or past the origin was already seen and ends the walk. With
// origin 50 and errors at 10 and 60, the order is 60, then 10, and meeting 60 again finishes the
// check.
bool TfrmSpelling::FindNext(int from)
{
    TLiveSpelling::TWordAt next = TLiveSpelling::NextMisspelled(*m_editor, *m_speller, m_options, from);
    if (!m_wrapped && !next.Valid() && m_origin > 0) {
        m_wrapped = true;
        next = TLiveSpelling::NextMisspelled(*m_editor, *m_speller, m_options, 0);
    }
    if (m_wrapped && next.Valid() && next.Start >= m_origin)
        next = {};
    if (!next.Valid()) {
        Finish();
        return false;
    }
    Show(next);
    return true;
}

// m_word is set before txtWord, because setText() triggers the handler that compares the two;
// otherwise the new word would look like one the user typed.
void TfrmSpelling::Show(const TLiveSpelling::TWordAt& word)
{
    m_word = word;
    QTextCursor selection = m_editor->textCursor();
    selection.setPosition(word.Start);
    selection.setPosition(word.End, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    m_editor->ensureCursorVisible();
    txtWord->setText(word.Word);
    lstSuggestions->clear();
    const QStringList suggestions = m_speller->Suggest(word.Word);
    if (suggestions.isEmpty()) {
        lstSuggestions->addItem(Translate("rc_spell_nosuggestions"));
        // Without flags the placeholder can't be selected, and no row is made current, so its text
        // is never taken as a replacement.
        lstSuggestions->item(0)->setFlags(Qt::NoItemFlags);
    } else {
        lstSuggestions->addItems(suggestions);
        lstSuggestions->setCurrentRow(0);
    }
    // The signals don't fire when a text or row stays the same, so the buttons are updated once
    // more here.
    cmdChange->setEnabled(!Replacement().isEmpty());
    cmdChangeAll->setEnabled(cmdChange->isEnabled());
}

// The word is emptied first, which turns the button handlers into no-ops from then on.
void TfrmSpelling::Finish()
{
    m_word = {};
    txtWord->clear();
    lstSuggestions->clear();
    AppMessageBox(Translate("rc_spell_complete"), MB_OK | MB_ICONINFORMATION, this);
    accept();
}

void TfrmSpelling::IgnoreOnce()
{
    if (m_word.Valid())
        FindNext(m_word.End);
}

void TfrmSpelling::IgnoreAll()
{
    if (!m_word.Valid())
        return;
    // The speller is told before the search goes on, because FindNext() asks the same speller
    // about later occurrences.
    m_speller->IgnoreAll(m_word.Word);
    FindNext(m_word.End);
}

void TfrmSpelling::AddToDictionary()
{
    if (!m_word.Valid())
        return;
    m_speller->AddWord(m_word.Word);
    FindNext(m_word.End);
}

// The selection is rebuilt from the stored positions, so the replacement doesn't depend on where
// the editor's cursor is now.
void TfrmSpelling::Change()
{
    const QString replacement = Replacement();
    if (!m_word.Valid() || replacement.isEmpty())
        return;
    QTextCursor selection = m_editor->textCursor();
    selection.setPosition(m_word.Start);
    selection.setPosition(m_word.End, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    // Protected text stays as it is; the walk goes on after it.
    if (!m_editor->InsertText(replacement)) {
        FindNext(m_word.End);
        return;
    }
    // A word at 10 to 14 replaced by six letters gives a delta of 2: an origin of 40 becomes 42
    // and the search resumes at 16, past the new text, which is therefore not checked itself. A
    // word before the origin turns up only after the wrap.
    const int delta = int(replacement.size()) - (m_word.End - m_word.Start);
    if (m_word.Start < m_origin)
        m_origin += delta;
    FindNext(m_word.Start + int(replacement.size()));
}

// Ends like Change(), but has to count how many replacements lie before the current word and
// before the origin.
void TfrmSpelling::ChangeAll()
{
    const QString replacement = Replacement();
    if (!m_word.Valid() || replacement.isEmpty())
        return;
    // Every place of the word, as a whole word, replaced from the last one back so that
    // the earlier places keep their positions.
    QList<int> places;
    QTextDocument* doc = m_editor->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        // Comparison is case-sensitive. Split() gives positions within the block, so a word at 7
        // in a block that starts at 120 is stored as 127.
        for (const SpellWords::TWord& w : SpellWords::Split(text))
            if (QStringView(text).mid(w.Start, w.Length) == m_word.Word)
                places.append(b.position() + w.Start);
    }
    const int length = m_word.End - m_word.Start;
    const int delta = int(replacement.size()) - length;
    // Worked on as copies, since the comparisons in the loop need the old positions. With places
    // 5, 20 and 40, a delta of 2, the current word at 20 and the origin at 30, current ends at 22
    // and origin at 34.
    int current = m_word.Start, origin = m_origin;
    // The button's caption without its shortcut mark names the undo step. The loop must not return
    // early, or the group would stay open.
    m_editor->BeginUndoGroup(cmdChangeAll->text().remove(u'&'));
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        QTextCursor selection = m_editor->textCursor();
        selection.setPosition(places[i]);
        selection.setPosition(places[i] + length, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(selection);
        // A refused place keeps its length, so it adds nothing to either position.
        if (!m_editor->InsertText(replacement))
            continue;
        if (places[i] < m_word.Start)
            current += delta;
        if (places[i] < m_origin)
            origin += delta;
    }
    m_editor->EndUndoGroup();
    m_origin = origin;
    FindNext(current + int(replacement.size()));
}
