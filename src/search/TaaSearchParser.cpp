#include "TaaSearchParser.h"
#include <QRegularExpression>
#include "SearchWordMatch.h"
#include "zvFoldings.h"

namespace {

struct TMorphTag {
    QString text;   // between "<WT" and ">"
    int position;   // 1-based position of the "<"
};

std::vector<TMorphTag> CollectMorphTags(const QString& text)
{
    std::vector<TMorphTag> tags;
    for (qsizetype at = text.indexOf(u"<WT"); at >= 0; at = text.indexOf(u"<WT", at + 1)) {
        const qsizetype end = text.indexOf(u'>', at + 3);
        if (end < 0)
            break;
        tags.push_back({text.mid(at + 3, end - at - 3), int(at + 1)});
    }
    return tags;
}

bool IsBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// name=value attributes of a tag text; the value may be quoted with " or '.
QString AttrValue(const QString& text, const QString& name)
{
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return {};
    const qsizetype eq = text.indexOf(u'=', at + name.size());
    if (eq < 0 || eq >= text.size() - 1)
        return {};
    qsizetype from = eq + 1;
    while (from < text.size() && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    if (from >= text.size())
        return {};
    const QChar first = text[from];
    qsizetype to;
    if (first == u'"' || first == u'\'') {
        to = text.indexOf(first, from + 1);
    } else {
        const qsizetype blank = text.indexOf(u' ', from), tab = text.indexOf(u'\t', from);
        to = blank < 0 ? tab : tab < 0 ? blank : qMin(blank, tab);
    }
    QString piece = text.mid(from, to < 0 ? -1 : to - from + 1);
    if (piece.size() >= 2 && (piece[0] == u'"' || piece[0] == u'\'') && piece.back() == piece[0])
        piece = piece.mid(1, piece.size() - 2);
    qsizetype b = 0, e = piece.size();
    while (b < e && IsBlankOrControl(piece[b]))
        ++b;
    while (e > b && IsBlankOrControl(piece[e - 1]))
        --e;
    return piece.mid(b, e - b);
}

// A morphology pattern with "[" becomes an expression: "?" one character, "*" any run, and
// braces literal. The last one is kept, since a search applies one pattern to many tags.
const QRegularExpression* BracketPatternRegex(const QString& pattern)
{
    thread_local QString cachedPattern;
    thread_local QRegularExpression cached;
    thread_local bool hasCache = false;
    if (!hasCache || cachedPattern != pattern) {
        QString rx;
        for (QChar c : pattern) {
            if (c == u'?')
                rx += u'.';
            else if (c == u'*')
                rx += u".*";
            else if (c == u'{' || c == u'}')
                rx += QString(u'\\') + c;
            else
                rx += c;
        }
        cached = QRegularExpression(rx);
        cachedPattern = pattern;
        hasCache = true;
    }
    return cached.isValid() ? &cached : nullptr;
}

bool IsMorphPrefix(const QString& s) { return s.startsWith(u'@') || s.startsWith(u'%'); }

} // namespace

bool TaaSearchParser::MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                                      bool caseSensitive)
{
    std::vector<int> unused;
    return MatchMorph(text, pattern, false, unused, foldLemma);
}

bool TaaSearchParser::MatchMorph(const QString& text, const QString& pattern, bool wantPositions,
                                 std::vector<int>& positions, bool ignoreCase)
{
    positions.clear();
    QString proper = pattern;
    QString lemma;
    qsizetype split = pattern.indexOf(u'@');
    if (split < 0)
        split = pattern.indexOf(u'%');
    if (split >= 0) {
        lemma = pattern.left(split);
        proper = pattern.mid(split);
        if (ignoreCase)
            lemma = Foldings::Fold(lemma);
    }
    for (const TMorphTag& tag : CollectMorphTags(text)) {
        QString code = tag.text.section(u' ', 0, 0);
        if (code.isEmpty())
            continue;
        if (!lemma.isEmpty()) {
            QString l = AttrValue(tag.text, QStringLiteral("l"));
            if (ignoreCase)
                l = Foldings::Fold(l);
            if (l.isEmpty() || !SearchGlobMatch(l, lemma))
                continue;
        }
        // A code and a pattern may differ only in the "@"/"%" prefix; give the other one the
        // same prefix so they compare.
        if (IsMorphPrefix(code) && !IsMorphPrefix(proper))
            proper.prepend(code[0]);
        else if (IsMorphPrefix(proper) && !IsMorphPrefix(code))
            code.prepend(proper[0]);
        if (!proper.contains(u'[')) {
            if (SearchGlobMatch(code, proper)) {
                if (wantPositions)
                    positions.push_back(tag.position);
                return true;
            }
        } else {
            const QRegularExpression* re = BracketPatternRegex(proper);
            if (re && re->match(code).hasMatch())
                return true;
        }
    }
    return false;
}
