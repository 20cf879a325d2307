// The topic word index: every subject, its words and their folded forms with a priority,
// which finds the topic for a word (Strong's numbers, clicked words, link targets).
#include "TModule.h"
#include "TModuleTexts.h"
#include "zvMessageBox.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"
#include "zvStrings.h"

namespace {

bool IsIndexWordChar(QChar c)
{
    return IsLetterChar(c) || c.isMark() || c == u'.' || (c >= u'0' && c <= u'9');
}

// The words of one topic: a sorted list that keeps the priority a word was first added with.
class TTopicWords {
public:
    TTopicWords()
    {
        m_words.SetSorted(true);
        m_words.SetDuplicates(TTntStringListWin9x::dupIgnore);
    }
    void Add(const QString& word, int priority)
    {
        if (word.isEmpty())
            return;  // an empty word would answer a look-up of nothing
        int index = 0;
        if (!m_words.Find(word, index))
            m_words.AddData(word, priority);
    }
    // The word and its folded form at 500 times the priority.
    void AddWithFolded(const QString& word, int priority)
    {
        Add(word, priority);
        Add(Foldings::Fold(word), priority * 500);
    }
    const TTntStringListWin9x& List() const { return m_words; }

private:
    TTntStringListWin9x m_words;
};

void CollectTopicWords(const QByteArray& text, int base, TTopicWords& words)
{
    const QString s = Utf8ToWide(text).toLower().trimmed();
    words.AddWithFolded(s, base);
    const QString scan = s + u' ';
    qsizetype start = -1;
    for (qsizetype k = 0; k < scan.size(); ++k) {
        if (IsIndexWordChar(scan[k])) {
            if (start < 0)
                start = k;
            continue;
        }
        if (start < 0)
            continue;
        const QString word = scan.mid(start, k - start).trimmed();
        start = -1;
        const int i = int(k) + 1;  // position of the character after the word, from 1
        if (word.size() < 2 || word == s)
            continue;
        int c = 0;
        if (word.contains(u'.')) {
            QStringList pieces;
            GlobalUtils::SplitWideString(word, u'.', pieces);
            for (const QString& piece : pieces)
                words.AddWithFolded(piece, base + i);
            c = 1000;
        }
        words.AddWithFolded(word, c + i + base);
    }
}

void InsertTopicWords(sqlite3_stmt* insert, int32_t id, const TTopicWords& words)
{
    const TTntStringListWin9x& list = words.List();
    for (int k = 0; k < list.Count(); ++k) {
        sqlite3_reset(insert);
        sql_bind_int(insert, 1, id);
        sql_bind_text(insert, 2, WideToUtf8(list.Strings(k)));
        sql_bind_int64(insert, 3, list.Data(k));
        sql_step(insert);
    }
}

constexpr const char* kInsertWordSql = "insert into topics_wordindex(id, word, priority) values(?,?,?)";

} // namespace

bool TModule::NeedsTopicsWordIndex()
{
    const int version = Config ? Config->Value("search.topics.index.ver").trimmed().toInt() : 0;
    if (!TableExists("topics_wordindex") || version == 0)
        return true;
    return IsDictionaryFamily() && IsStrongsDictionary() && version <= 2;
}

void TModule::AddTopicWords(int32_t id, const QByteArray& text, int basePriority)
{
    TTopicWords words;
    CollectTopicWords(text, basePriority, words);
    TSqlStatement insert(Db, kInsertWordSql);
    InsertTopicWords(insert.Handle(), id, words);
}

void TModule::BuildTopicsWordIndex()
{
    Utils::ShowStatus(ModuleTexts::TranslateFormat("rc_bookview_buildwidx", {ModuleTexts::EscapeAmpersands(Abbrev)}));
    // A failed build leaves the index missing or stale, and the next load builds it again.
    try {
        sql_exec(Db, "drop table if exists topics_wordindex");
        sql_exec(Db, "drop index if exists idx_topics_wordindex_word");
        sql_exec(Db, ModuleFormat::CreateWordIndexSql);
        const bool hidden = HasHiddenFlags;
        const QByteArray subjects =
            hidden ? "select a.id, subject, 1 from topics a left outer join topics_flags b on a.id = b.id "
                     "where b.hidden is null or b.hidden<>1"
                   : "select id, subject, 1 from topics";
        const QByteArray strongWords =
            hidden ? "select a.id, strong_orig_word, 2 from topics a left outer join topics_flags b on a.id = b.id "
                     "where b.hidden is null or b.hidden<>1"
                   : "select id, strong_orig_word, 2 from topics";
        const bool withStrongWords = IsStrongsDictionary() && TableHasColumn("topics", "strong_orig_word");
        TSqlTransaction transaction(Db);
        TSqlStatement rows(Db, withStrongWords ? subjects + " union " + strongWords : subjects);
        TSqlStatement insert(Db, kInsertWordSql);
        while (rows.Step()) {
            TTopicWords words;
            CollectTopicWords(rows.Text(1), rows.Int(2), words);
            InsertTopicWords(insert.Handle(), rows.Int(0), words);
        }
        const QByteArray version = QByteArray::number(ModuleFormat::TopicsIndexVersion);
        Config->SetValue("search.topics.index.ver", version);
        sql_exec(Db, "delete from config where name='search.topics.index.ver'");
        sql_exec_params(Db, "insert into config(name, value) values(?,?)",
                        {QByteArray("search.topics.index.ver"), version});
        transaction.Commit();
        sql_exec(Db, ModuleFormat::CreateWordIndexIndexSql);
    } catch (const std::exception&) {
    }
    Utils::ClearStatus();
}

void TModule::SplitSearchWords(const QString& text, QStringList& list, int maximum)
{
    const QString scan = text + u' ';
    qsizetype start = -1;
    for (qsizetype k = 0; k < scan.size() && list.size() < maximum; ++k) {
        const QChar c = scan[k];
        if (c.isLetter() || c.isNumber() || c == u'-' || c.isSurrogate()) {
            if (start < 0)
                start = k;
            continue;
        }
        if (start >= 0 && k - start >= 2)
            list.append(Foldings::Fold(scan.mid(start, k - start)));
        start = -1;
    }
}

namespace {

// Rethrows a look-up failure with the module named in its message.
[[noreturn]] void RaiseWithModule(const std::exception& e, const QString& title)
{
    const QString suffix = QStringLiteral(" - module: ") + title;
    if (const auto* sqlError = dynamic_cast<const ESQLiteError*>(&e))
        throw ESQLiteError(sqlError->Code(), sqlError->Message() + suffix);
    throw EZvError(ExceptionMessage(e) + suffix);
}

// Candidates of a stem look-up: the words, then for each word itself without its last
// character and without its last two (unless it ends in a number).
QStringList StemCandidates(const QStringList& words)
{
    QStringList candidates = words;
    for (const QString& w : words) {
        if (w.size() > 2)
            candidates.append(w.left(w.size() - 1));
        if (w.size() > 1 && !w.back().isNumber())
            candidates.append(w.left(w.size() - 2));
    }
    candidates.removeAll(QString());
    return candidates;
}

} // namespace

int32_t TModule::FindTopicByWord(const QString& word, bool& fuzzy)
{
    const bool stemsAllowed = fuzzy;
    fuzzy = false;
    try {
        const QByteArray exactSql = "select id, word, priority from topics_wordindex where word =? order by priority limit 1";
        {
            TSqlStatement st(Db, exactSql, {WideToUtf8(word.toLower().trimmed())});
            if (st.Step())
                return st.Int(0);
        }
        const QString folded = Foldings::Fold(word).trimmed();
        {
            // A one-letter index word (a piece of a dotted word) answers only a one-letter
            // look-up, not a longer word that folding shrank to that letter.
            TSqlStatement st(Db, exactSql, {WideToUtf8(folded)});
            if (st.Step())
                return Utf8ToWide(st.Text(1)).size() == 1 && word.trimmed().size() > 1 ? 0 : st.Int(0);
        }
        if (!stemsAllowed)
            return 0;
        fuzzy = true;
        QStringList words;
        SplitSearchWords(folded, words, 10);
        const QStringList candidates = StemCandidates(words);
        if (candidates.isEmpty())
            return 0;
        QByteArray sql = "select id, word from topics_wordindex where word in (";
        for (qsizetype i = 0; i < candidates.size(); ++i)
            sql += i == 0 ? "?" : ",?";
        sql += ") order by priority, length(word) desc limit 1";
        TSqlStatement st(Db, sql);
        for (qsizetype i = 0; i < candidates.size(); ++i)
            sql_bind_text(st.Handle(), int(i + 1), WideToUtf8(candidates[i].trimmed()));
        return st.Step() ? st.Int(0) : 0;
    } catch (const std::exception& e) {
        RaiseWithModule(e, Title);
    }
}
