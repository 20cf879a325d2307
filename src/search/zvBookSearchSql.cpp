/*
 * Turns typed input into a single SQL statement that leaves the matching to Locate and
 * LocateRegex. SearchWords cuts the words, BuildWordClauses writes a clause for each and appends
 * its parameter, and BuildSearchSql sets the clauses into selects over subjects and contents.
 * Parameters bind by position, so clauses must be built in the order they take in the statement.
 */
#include "zvBookSearchSql.h"
#include "TModule.h"
#include "zvFoldings.h"
#include "zvPcre.h"

namespace BookSearch {

namespace {

// One pair of enclosing quotes of the same kind comes off.
QString WithoutEnclosingQuotes(const QString& word)
{
    // The size test keeps a lone quote, which is both front and back, as a word.
    if (word.size() >= 2 && (word.front() == u'"' || word.front() == u'\'') && word.back() == word.front())
        return word.mid(1, word.size() - 2);
    return word;
}

} // namespace

QStringList SearchWords(const QString& input, uint8_t searchType)
{
    QString text = input;
    text.remove(u'\r');
    text.remove(u'\n');
    QStringList words;
    if (searchType == TBookSearchOptions::Phrase || searchType == TBookSearchOptions::RegularExpression) {
        if (!text.isEmpty())
            words << text;
        return words;
    }
    for (const QString& piece : text.split(u' ')) {
        // Quotes don't hold words together: "love god" in double quotes gives "love and god", each
        // keeping its one quote.
        const QString word = WithoutEnclosingQuotes(piece);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

QByteArray BuildWordClauses(const QByteArray& column, const QStringList& words, const TBookSearchOptions& options,
                            bool subjectColumn, std::vector<QByteArray>& params)
{
    const bool regex = options.SearchType == TBookSearchOptions::RegularExpression;
    // Three digits lead each parameter: with default options, love searched in contents travels as
    // 010love.
    QByteArray flags;
    flags += options.WholeWords ? '1' : '0';
    flags += options.IgnoreCase ? '1' : '0';
    flags += subjectColumn ? '1' : '0';
    const QByteArray function = regex ? "LocateRegex(" : "Locate(";
    const QByteArray joint = options.SearchType == TBookSearchOptions::AllWords ? " and " : " or ";
    QByteArray clauses;
    for (const QString& word : words) {
        if (!clauses.isEmpty())
            clauses += joint;
        clauses += function + column + ", ?) ";
        // An expression is compiled as typed: folding would change its escapes.
        params.push_back(flags + (options.IgnoreCase && !regex ? Foldings::Fold(word) : word).toUtf8());
    }
    return clauses;
}

TBookSearchStatement BuildSearchSql(bool commentary, const QStringList& words, const TBookSearchOptions& options)
{
    TBookSearchStatement st;
    if (words.isEmpty())
        return st;
    auto contentPart = [&] {
        return "select topic_id from content_search where ("
               + BuildWordClauses("decompress(data)", words, options, false, st.Params) + ")";
    };
    if (commentary) {
        if (!options.SearchContent)
            return st;
        // The join repeats a topic for each of its bible_refs rows and drops a topic that has
        // none.
        st.Sql = "select a.topic_id from (" + contentPart()
                 + ") a, bible_refs b where a.topic_id=b.topic_id order by bi, ci, fvi, tvi";
        return st;
    }
    QByteArray sql;
    if (options.SearchSubjects)
        sql = "select id from topics where (" + BuildWordClauses("subject", words, options, true, st.Params) + ")";
    if (options.SearchContent) {
        // Union returns a topic found in both parts once. All words must match within one part:
        // love in the subject and god only in the content is no hit.
        if (!sql.isEmpty())
            sql += " union ";
        sql += contentPart();
    }
    st.Sql = sql;
    return st;
}

TBookSearchStatement BuildSearchSql(const TModule& module, const QStringList& words, const TBookSearchOptions& options)
{
    return BuildSearchSql(module.GetKind() == mkCommentary, words, options);
}

QString RegularExpressionError(const QString& expression, bool ignoreCase)
{
    QString error;
    if (TPcre::Compile(expression.toUtf8(), PcreOpt::Utf8 | (ignoreCase ? PcreOpt::Caseless : 0u), &error))
        return QString();
    // An empty answer means the expression compiled, so a failure without a message still needs
    // some text.
    return error.isEmpty() ? QStringLiteral("?") : error;
}

} // namespace BookSearch
