#include "TBHeadings.h"
#include "zvErrors.h"

namespace {
// The table name the headings are always created and read under.
const QByteArray kTable = "headings";

// One heading: from an opening TS (optional level digit) to the nearest closing Ts; the
// letter case of the tag names counts.
const char kTagPattern[] = "(<\\s*TS(\\d?)\\s*>(.+)<\\s*Ts(\\d?)\\s*>)";
}

TBHeadings::TBHeadings(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                       const QString& description)
    : TSQLTable(fileName, db, tableName, ownsDb)
{
    Open(description);
}

void TBHeadings::CreateTable()
{
    const QByteArray t = QuoteName(kTable);
    CreateObjects(kTable,
                  "CREATE TABLE " + t + "(id integer primary key, vi int, pos int, level int, content text);"
                      + "CREATE INDEX " + QuoteName(kTable + "_vi_idx") + " ON " + t + "(vi);"
                      + "CREATE VIEW " + QuoteName(kTable + "_bcv") + " AS SELECT id, "
                      + SqlBcv::Split("vi", "bi", "ci", "vi") + ", pos, level, content FROM " + t + ";"
                      + "CREATE TRIGGER " + QuoteName(kTable + "_bcv_ins_trg") + " INSTEAD OF INSERT ON "
                      + QuoteName(kTable + "_bcv") + " BEGIN INSERT INTO " + t
                      + "(id, vi, pos, level, content) VALUES(new.id, " + SqlBcv::Pack("bi", "ci", "vi")
                      + ", new.pos, new.level, new.content); END;",
                  false);
}

void TBHeadings::IndexVerse(TBCV verse, const QByteArray& text)
{
    if (!text.contains("TS"))
        return;
    if (!m_tagPattern) {
        m_tagPattern = TPcre::Compile(kTagPattern, PcreOpt::Ungreedy);
        if (!m_tagPattern)
            throw EZvError(QStringLiteral("Heading tag pattern does not compile"));
    }
    int removed = 0;
    for (const TPcreMatch& m : m_tagPattern->MatchAll(text)) {
        QByteArray level = m.Group(2).trimmed();
        if (level.isEmpty())
            level = "1";
        const QByteArray content = m.Group(3).trimmed();
        const int pos = m.Start() - removed + 1;
        // An empty heading writes nothing but is still cut out of the text.
        if (!content.isEmpty())
            CachedInsert("insert into " + QuoteName(kTable) + "(vi, pos, level, content) values(?, ?, ?, ?)",
                         {SqlBcv::ToSql(verse), pos, level, content});
        removed += m.End() - m.Start();
    }
}

void TBHeadings::LoadChapter(TBCV verse)
{
    m_chapterCache.clear();
    std::vector<THeadingRec> rows;
    const int book = BcvBook(verse), chapter = BcvChapter(verse);
    TSqlStatement st(Db(), "select vi, content, pos, level from " + QuoteName(kTable) + " where vi>=? and vi<? order by vi",
                     {SqlBcv::ToSql(MakeBcv(book, chapter, 1)), SqlBcv::ToSql(MakeBcv(book, chapter + 1, 1))});
    while (st.Step())
        rows.push_back({QString::fromUtf8(st.Text(1)), SqlBcv::ColumnBcv(st, 0), SqlBcv::Column32(st, 2),
                        SqlBcv::Column32(st, 3)});
    m_chapterCache = std::move(rows);
    m_cachedChapter = MakeBcv(book, chapter, 0);
}

void TBHeadings::GetHeading(TBCV verse, int n, int& count, QString& content, int& level, int& pos)
{
    content.clear();
    count = 0;
    // The chapter loaded last is remembered apart from its rows, so that a chapter without
    // headings is not queried again for each of its verses.
    const TBCV chapter = MakeBcv(BcvBook(verse), BcvChapter(verse), 0);
    if (chapter != m_cachedChapter)
        LoadChapter(verse);
    for (const THeadingRec& h : m_chapterCache) {
        if (h.Vi > verse)
            break;
        if (h.Vi == verse && ++count == n) {
            content = h.Content;
            level = h.Level;
            pos = h.Pos;
        }
    }
}
