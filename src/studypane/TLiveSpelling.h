#pragma once
// Live spelling in a study pane's editor: misspelled words get a wavy underline in the
// user's colour. The underline is a format laid over the text layout (as a syntax
// highlighter does), never part of the document, so saving, undo and the modified flag
// are untouched.
//
// Typing stays smooth: a change only marks its range as to be looked at; on a zero timer
// the changed paragraphs are marked from the results known so far, and the words not
// checked yet are checked in slices of a few milliseconds. Only the paragraphs that turn
// out to hold a misspelled word are marked again. Results are kept per word and dropped
// when the checker's accepted words change (a word added to the dictionary or ignored).
//
// Settings (section `general`): spell.live (on), spell.underline.color (red, stored as
// 0x0000FF), spell.ignore.links, spell.ignore.uppercase, spell.ignore.words.with.numbers
// (all on).
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include "zvSpeller.h"

class QTimer;
class QTextDocument;
class RvEditor;
class TTntMemIniFile;

struct TLiveSpellingOptions {
    bool Live = true;
    QColor Underline = QColor(255, 0, 0);
    bool IgnoreLinks = true;
    SpellWords::TSkipRules Skip;
};
TLiveSpellingOptions ReadLiveSpellingOptions(const TTntMemIniFile& ini);

class TLiveSpelling : public QObject {
    Q_OBJECT
public:
    // Marks nothing until Start.
    explicit TLiveSpelling(RvEditor* editor);

    // Starts (again) with the checker and the options: earlier results are dropped and the
    // whole text is looked at anew.
    void Start(TSpeller* speller, const TLiveSpellingOptions& options);
    // Removes every mark and checks nothing more.
    void Stop();
    bool Active() const { return m_speller != nullptr; }
    // True while paragraphs or words wait to be looked at.
    bool Busy() const;
    // Does now what the timer would do in slices (the spelling dialog, tests).
    void Flush();
    // The checker's accepted words changed: results are dropped and the text marked again.
    void Recheck();

    // The word at a document position when live spelling marks it (or would, once
    // checked): [Start, End) in the document. Invalid when the word there is spelled
    // right, skipped, or there is no word.
    struct TWordAt {
        int Start = -1;
        int End = -1;
        QString Word;
        bool Valid() const { return Start >= 0; }
    };
    TWordAt MisspelledAt(int position) const;
    // The first misspelled word that starts at or after the position, checked now (the
    // spelling dialog walks the text with it); invalid when there is none.
    static TWordAt NextMisspelled(RvEditor& editor, TSpeller& speller, const TLiveSpellingOptions& options,
                                  int position);

private:
    void OnChange(int position, int removed, int added);
    void Schedule();
    // One timer slice; true when work is left.
    bool Step(qint64 budgetMs);
    void MarkBlock(const QTextBlock& block);
    void SetFormats(const QTextBlock& block, const QList<QTextLayout::FormatRange>& ranges);

    RvEditor* m_editor;
    QTextDocument* m_doc;
    TSpeller* m_speller = nullptr;
    TLiveSpellingOptions m_options;
    QTextCharFormat m_format;
    quint64 m_revision = 0;
    // The range of the document still to be marked; From < 0 when none.
    int m_dirtyFrom = -1;
    int m_dirtyTo = -1;
    QHash<QString, bool> m_misspelled; // word -> misspelled
    QSet<QString> m_pending;           // words met but not checked yet
    struct TWaitingBlock {
        QTextBlock Block;
        QStringList Words; // its words that were not checked when it was marked
    };
    QList<TWaitingBlock> m_waiting;
    QTimer* m_timer;
};
