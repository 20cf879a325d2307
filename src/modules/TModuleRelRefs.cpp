// Verse-synchronised references: the rel_refs rows that tie verse ranges to positions in
// a module's topics, looked up with fall-back from verses to chapters to whole books.
#include "TModule.h"
#include "zvEncoding.h"
#include "zvSqlite.h"

namespace {

// Book, chapters and verses of a rel_refs row: fbi, fci, fvi, tci, tvi from column `first`.
TBCVR RowRange(const TSqlStatement& st, int first)
{
    const int book = st.Int(first);
    return {MakeBcv(book, st.Int(first + 1), st.Int(first + 2)), MakeBcv(book, st.Int(first + 3), st.Int(first + 4))};
}

QByteArray EscapeLike(const QByteArray& text)
{
    // The backslash is escaped as well because GetRelRefs names it as the escape character of its
    // pattern: a_1% becomes a\_1\%, so both signs match themselves instead of any text.
    QByteArray out;
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    return out;
}

} // namespace

QString ExceptionClassName(const std::exception& e)
{
    // dynamic_cast also accepts derived classes, so the first test that fits decides the name. A
    // type that fits none of the named ones is reported as plain "Exception".
    if (dynamic_cast<const ESQLiteError*>(&e))
        return QStringLiteral("ESQLiteError");
    if (dynamic_cast<const ERangeError*>(&e))
        return QStringLiteral("ERangeError");
    if (dynamic_cast<const EConvertError*>(&e))
        return QStringLiteral("EConvertError");
    if (dynamic_cast<const EModuleAssertion*>(&e))
        return QStringLiteral("EAssertionFailed");
    if (dynamic_cast<const EZvError*>(&e))
        return QStringLiteral("Exception");
    return QStringLiteral("Exception");
}

QString ExceptionMessage(const std::exception& e)
{
    if (const auto* zv = dynamic_cast<const EZvError*>(&e))
        return zv->Message();
    return QString::fromUtf8(e.what());
}

EZvError LookupError(const QString& method, const QString& moduleTitle, const std::exception& e)
{
    return EZvError(QStringLiteral("\"%1\" method for module \"%2\" raised exception: %3: %4")
                        .arg(method, moduleTitle, ExceptionClassName(e), ExceptionMessage(e)));
}

// Runs up to three queries, from verses to chapter to book, and returns the topic id of the
// nearest row, or 0 for none. A topicId of 0 lets a row of any topic match. found and rowId are
// written only on a hit, so a caller must test the result before using them.
int32_t TModule::FindRelRef(const TBCVR& range, int32_t topicId, TBCVR& found, int32_t& rowId) const
{
    if (!VerseSynced)
        return 0;
    const int b = BcvBook(range.First);
    int c1 = BcvChapter(range.First), f1 = BcvVerse(range.First);
    int c2 = BcvChapter(range.Last), f2 = BcvVerse(range.Last);
    try {
        for (;;) {
            QByteArray sql = "select topic_id, fbi, fci, fvi, tci, tvi, id from rel_refs where ";
            std::vector<TSqlParam> params;
            // The parameters are bound by position, so this value has to be pushed first, just as
            // its placeholder comes first in the text.
            if (topicId != 0) {
                sql += " topic_id=? and ";
                params.emplace_back(topicId);
            }
            if (c1 == 0) {
                sql += "fbi=? and (fci=0 and tci=0 and fvi=0 and tvi=0) ";
                params.emplace_back(b);
            } else if (f1 == 0) {
                if (c2 == 0)
                    c2 = c1;
                // Two ranges overlap when each starts no later than the other ends. Among
                // overlapping rows the smallest sum of distances at both ends wins: for chapter 3,
                // a row for 1-5 scores 2+2=4 and a row for 3-4 scores 0+1=1, so the second is
                // taken.
                sql += "(fbi=?) and (?<=tci and ?>=fci) and (fvi=0 and tvi=0) order by abs(fci-?) + abs(tci-?) ";
                for (const int v : {b, c1, c2, c1, c2})
                    params.emplace_back(v);
            } else {
                if (f2 == 0)
                    f2 = f1;
                // Chapter and verse are packed as the SQL does with <<8, so 3:16 becomes
                // 3*256+16=784. A row for the whole of chapter 3 ends at 768, misses this test and
                // is left to the chapter pass.
                const int from = c1 * 256 + f1, to = c2 * 256 + f2;
                sql += "(fbi=?) and (?<=tci and ?>=fci) and (?<=(tci<<8)+tvi and ?>=(fci<<8)+fvi) "
                       "order by abs((tci<<8)+tvi-?) + abs((fci<<8)+fvi-?) ";
                for (const int v : {b, c1, c2, from, to, to, from})
                    params.emplace_back(v);
            }
            sql += " limit 1";
            TSqlStatement st(Db, sql);
            for (size_t i = 0; i < params.size(); ++i)
                params[i].Bind(st.Handle(), int(i + 1));
            if (st.Step()) {
                found = RowRange(st, 1);
                rowId = st.Int(6);
                return st.Int(0);
            }
            // A step that is switched off is skipped, not the end of the search: with chapter
            // fall-back off, a verse goes straight to the book rows. Each repeat clears a start
            // value that is never set again, which ends the loop.
            if (!NoFallbackToChapterComments && f1 != 0) {
                f1 = f2 = 0;
            } else if (!NoFallbackToBookComments && c1 != 0) {
                f1 = f2 = c1 = c2 = 0;
            } else {
                return 0;
            }
        }
    } catch (const std::exception& e) {
        throw LookupError(QStringLiteral("CommentExists"), Title, e);
    }
}

int32_t TModule::CommentExists(const TBCVR& range, TBCVR& found)
{
    int32_t rowId = 0;
    return FindRelRef(range, 0, found, rowId);
}

int32_t TModule::GetCommentTopicId(const TBCVR& range)
{
    TBCVR found;
    return CommentExists(range, found);
}

TBCVR TModule::GetTopicVerseRange(int32_t id)
{
    if (!VerseSynced)
        return {};
    TSqlStatement st(Db, "select fbi,fci,fvi,tci,tvi from rel_refs where topic_id=?", {id});
    // A topic with several rows yields whichever one SQLite delivers first, as no order is asked
    // for.
    return st.Step() ? RowRange(st, 0) : TBCVR{};
}

QByteArray TModule::GetRelRefPosition(int32_t id, const TBCVR& range)
{
    if (!VerseSynced)
        return {};
    TBCVR found;
    int32_t rowId = 0;
    // Passing the id keeps the search, fall-back included, to this topic's rows. The position is
    // then read through the row id, since the topic may have several rows.
    if (FindRelRef(range, id, found, rowId) == 0)
        return {};
    return sql_scalar_text(Db, "select topic_pos from rel_refs where id=?", {}, {rowId});
}

TRelRefRecs TModule::GetRelRefs(int32_t id, const QByteArray& prefix)
{
    if (!VerseSynced)
        return {};
    const QByteArray key = QByteArray::number(id) + prefix;
    if (key == RelRefsCacheKey)
        return RelRefsCache;
    const QByteArray columns = "select id,topic_id,topic_pos,fbi,fci,fvi,tci,tvi from rel_refs where topic_id=?";
    std::unique_ptr<TSqlStatement> st;
    if (prefix.isEmpty())
        st = std::make_unique<TSqlStatement>(Db, columns, TSqlParams{id});
    else
        st = std::make_unique<TSqlStatement>(Db, columns + " and topic_pos like ? escape '\\'",
                                             TSqlParams{id, EscapeLike(prefix) + '%'});
    // Counted in UTF-16 units because TopicPos is cut after decoding; a two-byte letter such as
    // "ä" counts as one here.
    const int prefixLength = int(Utf8ToWide(prefix).size());
    TRelRefRecs recs;
    while (st->Step()) {
        TRelRefRec rec;
        rec.Id = st->Int(0);
        rec.TopicId = st->Int(1);
        rec.TopicPos = Utf8ToWide(st->Text(2));
        // With the prefix "p1:", "p1:7" becomes "7", while a position equal to the prefix keeps
        // its whole text. The cut goes by length alone, which also suits rows that differ in ASCII
        // case, as SQLite's like ignores that by default.
        if (!prefix.isEmpty() && rec.TopicPos.size() > prefixLength)
            rec.TopicPos = rec.TopicPos.mid(prefixLength);
        rec.Range = RowRange(*st, 3);
        recs.push_back(rec);
    }
    RelRefsCache = recs;
    RelRefsCacheKey = key;
    return recs;
}
