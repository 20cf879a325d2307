#pragma once
// The book search's query: the words cut from what the user typed, and the one SQL
// statement per module that finds the matching topics. Matching happens inside SQLite
// through Locate (a word) or LocateRegex (a regular expression) over a topic's search text
// or its subject. The words travel as bound parameters, never inside the SQL text: the
// statement's text is made of fixed parts only.
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>
#include <QStringList>

class TModule;

// How a book search matches.
struct TBookSearchOptions {
    enum : uint8_t { AnyWord = 0, AllWords = 1, Phrase = 2, RegularExpression = 3 };
    uint8_t SearchType = AllWords;
    bool IgnoreCase = true;      // folds case and diacritics
    bool WholeWords = false;
    bool SearchSubjects = false;
    bool SearchContent = true;
};

// A statement and its parameters (one per "?", in order).
struct TBookSearchStatement {
    QByteArray Sql;
    std::vector<QByteArray> Params;
    bool IsEmpty() const { return Sql.isEmpty(); }
};

namespace BookSearch {

// The search words of an input: line breaks removed; for any and all words cut at each
// blank, one pair of enclosing double or single quotes taken off each piece, and empty
// pieces dropped (so "love  god" searches what "love god" does); for a phrase or an
// expression the whole input as one word. No words for an empty input.
QStringList SearchWords(const QString& input, uint8_t searchType);

// The clauses for one column ("Locate(<column>, ?)" per word, joined with " and " for all
// words, " or " for any word); each word's parameter (flags and word, folded when ignoring
// case, UTF-8) is appended to params. subjectColumn: the column holds UTF-8 text (else
// UTF-16).
QByteArray BuildWordClauses(const QByteArray& column, const QStringList& words, const TBookSearchOptions& options,
                            bool subjectColumn, std::vector<QByteArray>& params);

// The statement for a module of the kind: a commentary searches topic contents only and
// gives its hits in verse order; other kinds search subjects, contents or both. Empty when
// there is nothing to search (no words, neither part chosen, a commentary without content
// search).
TBookSearchStatement BuildSearchSql(bool commentary, const QStringList& words, const TBookSearchOptions& options);
TBookSearchStatement BuildSearchSql(const TModule& module, const QStringList& words,
                                    const TBookSearchOptions& options);

// Why the expression cannot be searched (the compiler's message), empty when it can.
QString RegularExpressionError(const QString& expression, bool ignoreCase);

} // namespace BookSearch
