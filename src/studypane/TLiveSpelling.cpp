/*
 * Works through three stores of work to underline words: a dirty range of the document, words
 * without a verdict, and paragraphs waiting for those words. OnChange and Recheck set the range;
 * Step empties the stores in that order, with MarkBlock turning the range into entries of the
 * other two. Verdicts are shared in one table per word, so marking a paragraph is mere lookup and
 * the speller is asked only in Step's middle phase. MisspelledAt and NextMisspelled go past the
 * table and ask the speller directly.
 */
#include "TLiveSpelling.h"
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include "RvColor.h"
#include "RvEditor.h"
#include "RvQtFormats.h"
#include "RvStyles.h"
#include "TTntMemIniFile.h"

namespace {
const QString General = QStringLiteral("general");
// A slice of the timer's work: short enough that typing never waits on it.
constexpr qint64 SliceMs = 4;

// Half-open: From lies in the link, To is the first position after it.
struct TLinkRange {
    int From, To;
};

// Where the paragraph holds hypertext, in positions of the paragraph.
QList<TLinkRange> LinkRanges(RvEditor& editor, const QTextBlock& block)
{
    QList<TLinkRange> links;
    const RvStyleSheet& sheet = editor.StyleSheet();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        const QVariant style = format.property(RvProp::StyleNo);
        // -1 stands for a fragment without a style number. A number outside the sheet is not
        // looked up, so such a fragment counts as a link only when its format is an anchor.
        const int no = style.isValid() ? style.toInt() : -1;
        // Fragment positions count from the start of the document. In a paragraph starting at 100,
        // a link fragment at 120 of length 5 becomes 20 to 25.
        if (format.isAnchor() || (no >= 0 && no < sheet.TextStyleCount() && sheet.Text(no).jump))
            links.append({f.position() - block.position(), f.position() - block.position() + f.length()});
    }
    return links;
}

bool IsSkipped(const TLiveSpellingOptions& options, const QString& word, int start, const QList<TLinkRange>& links)
{
    if (SpellWords::Skipped(word, options.Skip))
        return true;
    // Only the start of the word is tested, so a word that begins before a link and runs into it
    // is still checked.
    return std::any_of(links.begin(), links.end(), [start](const TLinkRange& r) { return start >= r.From && start < r.To; });
}

QList<TLinkRange> LinksIfIgnored(RvEditor& editor, const TLiveSpellingOptions& options, const QTextBlock& block)
{
    return options.IgnoreLinks ? LinkRanges(editor, block) : QList<TLinkRange>();
}

} // namespace

TLiveSpellingOptions ReadLiveSpellingOptions(const TTntMemIniFile& ini)
{
    TLiveSpellingOptions o;
    o.Live = ini.ReadBool(General, QStringLiteral("spell.live"), o.Live);
    const QColor colour = RvToQColor(RvColor(ini.ReadInteger(General, QStringLiteral("spell.underline.color"), 0x0000FF)));
    // A stored number that gives no valid colour leaves the default underline in place.
    if (colour.isValid())
        o.Underline = colour;
    o.IgnoreLinks = ini.ReadBool(General, QStringLiteral("spell.ignore.links"), o.IgnoreLinks);
    o.Skip.Uppercase = ini.ReadBool(General, QStringLiteral("spell.ignore.uppercase"), o.Skip.Uppercase);
    o.Skip.WithDigits = ini.ReadBool(General, QStringLiteral("spell.ignore.words.with.numbers"), o.Skip.WithDigits);
    return o;
}

TLiveSpelling::TLiveSpelling(RvEditor* editor)
    // Owned by the document it marks, so it never outlives it.
    : QObject(editor->document()), m_editor(editor), m_doc(editor->document()), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    // The single shot is armed again only when Step reports work left, so control returns to the
    // event loop between slices and pending input is handled there.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (Step(SliceMs))
            Schedule();
    });
    connect(m_doc, &QTextDocument::contentsChange, this, &TLiveSpelling::OnChange);
}

void TLiveSpelling::Start(TSpeller* speller, const TLiveSpellingOptions& options)
{
    if (!speller) {
        Stop();
        return;
    }
    m_speller = speller;
    m_options = options;
    m_format = QTextCharFormat();
    m_format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_format.setUnderlineColor(options.Underline);
    Recheck();
}

void TLiveSpelling::Stop()
{
    // With the speller cleared first, OnChange and Schedule return at once while the marks are
    // being removed below.
    m_speller = nullptr;
    m_timer->stop();
    m_misspelled.clear();
    m_pending.clear();
    m_waiting.clear();
    m_dirtyFrom = m_dirtyTo = -1;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        SetFormats(b, {});
}

void TLiveSpelling::Recheck()
{
    if (!m_speller)
        return;
    // Step compares this number with the speller's, so remembering it here keeps it from starting
    // over until the accepted words change again.
    m_revision = m_speller->Revision();
    m_misspelled.clear();
    m_pending.clear();
    m_waiting.clear();
    m_dirtyFrom = 0;
    m_dirtyTo = m_doc->characterCount();
    Schedule();
}

bool TLiveSpelling::Busy() const
{
    return m_speller && (m_dirtyFrom >= 0 || !m_pending.isEmpty() || !m_waiting.isEmpty());
}

void TLiveSpelling::Flush()
{
    // Each pass may take a second before it reports back; the loop ends once no work is left, and
    // the shot still armed on the timer is then not needed.
    while (Step(1000)) {
    }
    m_timer->stop();
}

void TLiveSpelling::Schedule()
{
    // A running timer is left alone, so a burst of edits shares one shot.
    if (m_speller && !m_timer->isActive())
        m_timer->start();
}

void TLiveSpelling::OnChange(int position, int removed, int added)
{
    if (!m_speller)
        return;
    // The range to look at again: what was waiting, moved by this change, and the new text.
    auto moved = [&](int p) {
        // Text before the change stays put, text after the removed stretch shifts by added -
        // removed, and a point inside that stretch falls back to its start.
        if (p < position)
            return p;
        return p >= position + removed ? p + added - removed : position;
    };
    // A pure deletion gives an empty range, with both ends equal. Step still marks the paragraph
    // there, because it only asks whether m_dirtyFrom is not negative.
    if (m_dirtyFrom < 0) {
        m_dirtyFrom = position;
        m_dirtyTo = position + added;
    } else {
        // With 10 to 20 waiting, replacing 2 characters at 5 by 6 moves the range to 14 to 24;
        // joined with the new text at 5 to 11 it becomes 5 to 24.
        m_dirtyFrom = std::min(moved(m_dirtyFrom), position);
        m_dirtyTo = std::max(moved(m_dirtyTo), position + added);
    }
    Schedule();
}

bool TLiveSpelling::Step(qint64 budgetMs)
{
    if (!m_speller)
        return false;
    // A reader that cannot be edited shows no marks (a placeholder page took its place).
    if (m_editor->isReadOnly()) {
        // Stop also drops the speller, so marks come back only through another Start.
        Stop();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    if (m_speller->Revision() != m_revision)
        Recheck();
    // Paragraphs changed since the last look.
    while (m_dirtyFrom >= 0) {
        // The last position of a document is characterCount() - 1. The clamp turns a start beyond
        // it into the last paragraph, where findBlock would otherwise return an invalid block.
        QTextBlock b = m_doc->findBlock(std::min(m_dirtyFrom, m_doc->characterCount() - 1));
        if (!b.isValid()) {
            m_dirtyFrom = m_dirtyTo = -1;
            break;
        }
        MarkBlock(b);
        // The length includes the paragraph separator, so this is where the following paragraph
        // starts.
        const int next = b.position() + b.length();
        if (next >= m_dirtyTo || !b.next().isValid())
            m_dirtyFrom = m_dirtyTo = -1;
        else
            m_dirtyFrom = next;
        // The clock is read after a paragraph is marked, so each call makes progress however small
        // the budget. A true returned after the last paragraph costs at most one more short slice.
        if (clock.elapsed() >= budgetMs)
            return true;
    }
    // Words not checked yet.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        m_misspelled.insert(*it, !m_speller->Check(*it));
        // erase() returns the following entry, which lets the set shrink while it is walked.
        it = m_pending.erase(it);
        if (clock.elapsed() >= budgetMs && !m_pending.isEmpty())
            return true;
    }
    // Paragraphs that waited for those words: marked again only when one is misspelled.
    while (!m_waiting.isEmpty()) {
        const TWaitingBlock w = m_waiting.takeFirst();
        // A word found correct needs no second pass, since MarkBlock already left it without an
        // underline.
        if (w.Block.isValid()
            && std::any_of(w.Words.begin(), w.Words.end(), [this](const QString& word) { return m_misspelled.value(word); }))
            MarkBlock(w.Block);
        if (clock.elapsed() >= budgetMs && !m_waiting.isEmpty())
            return true;
    }
    // m_waiting is empty here, because the loop above ends only then; it needs no test.
    return !m_pending.isEmpty() || m_dirtyFrom >= 0;
}

void TLiveSpelling::MarkBlock(const QTextBlock& block)
{
    const QString text = block.text();
    const QList<TLinkRange> links = LinksIfIgnored(*m_editor, m_options, block);
    QList<QTextLayout::FormatRange> ranges;
    QStringList unknown;
    for (const SpellWords::TWord& w : SpellWords::Split(text)) {
        const QString word = text.mid(w.Start, w.Length);
        if (IsSkipped(m_options, word, w.Start, links))
            continue;
        const auto known = m_misspelled.constFind(word);
        if (known == m_misspelled.constEnd()) {
            // The set holds a repeated word once, so it is checked once. The paragraph's own list
            // may name it twice, which does no harm to the any_of test in Step.
            m_pending.insert(word);
            unknown.append(word);
        } else if (*known) {
            QTextLayout::FormatRange r;
            r.start = w.Start;
            r.length = w.Length;
            r.format = m_format;
            ranges.append(r);
        }
    }
    // Also called with no ranges, so that the underline of a word just corrected disappears.
    SetFormats(block, ranges);
    if (!unknown.isEmpty())
        m_waiting.append({block, unknown});
}

void TLiveSpelling::SetFormats(const QTextBlock& block, const QList<QTextLayout::FormatRange>& ranges)
{
    QTextLayout* layout = block.layout();
    // Equal formats end here, which spares a new layout for paragraphs whose marks did not change.
    if (!layout || layout->formats() == ranges)
        return;
    layout->setFormats(ranges);
    // Lays the paragraph out again without touching its text, its undo or its modified flag.
    m_doc->markContentsDirty(block.position(), block.length());
}

TLiveSpelling::TWordAt TLiveSpelling::MisspelledAt(int position) const
{
    if (!m_speller || position < 0)
        return {};
    const QTextBlock block = m_doc->findBlock(position);
    if (!block.isValid())
        return {};
    const QString text = block.text();
    const int at = position - block.position();
    const QList<TLinkRange> links = LinksIfIgnored(*m_editor, m_options, block);
    for (const SpellWords::TWord& w : SpellWords::Split(text)) {
        // Both ends count: a word at 4 of length 5 answers to positions 4 to 9, so a caret right
        // behind the word still finds it. The first word that touches the position decides.
        if (at < w.Start || at > w.Start + w.Length)
            continue;
        const QString word = text.mid(w.Start, w.Length);
        if (IsSkipped(m_options, word, w.Start, links) || m_speller->Check(word))
            return {};
        return {block.position() + w.Start, block.position() + w.Start + w.Length, word};
    }
    return {};
}

TLiveSpelling::TWordAt TLiveSpelling::NextMisspelled(RvEditor& editor, TSpeller& speller,
                                                     const TLiveSpellingOptions& options, int position)
{
    const QTextDocument* doc = editor.document();
    // A negative position starts at the beginning; one past the end finds no block, so the result
    // is invalid.
    for (QTextBlock block = doc->findBlock(std::max(0, position)); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QList<TLinkRange> links = LinksIfIgnored(editor, options, block);
        for (const SpellWords::TWord& w : SpellWords::Split(text)) {
            // A word that began before the position is passed over even when the position lies
            // inside it. Passing the End of one result as the next position therefore continues
            // behind that word.
            if (block.position() + w.Start < position)
                continue;
            const QString word = text.mid(w.Start, w.Length);
            if (!IsSkipped(options, word, w.Start, links) && !speller.Check(word))
                return {block.position() + w.Start, block.position() + w.Start + w.Length, word};
        }
    }
    return {};
}
