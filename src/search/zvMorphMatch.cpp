// Matching morphology patterns of search queries against the "<WT...>" tags of module
// markup, for the search itself and for colouring matched words in rendered text.
#include "TaaSearchParser.h"
#include <QRegularExpression>
#include "SearchWordMatch.h"
#include "zvFoldings.h"
#include "zvStrings.h"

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
                                      bool /*caseSensitive*/)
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
            QString l = GlobalUtils::GetAttrValueW(tag.text, QStringLiteral("l"));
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
