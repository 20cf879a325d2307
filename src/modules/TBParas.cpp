#include "TBParas.h"
#include <climits>
#include "zvErrors.h"

namespace {
// The table name the marks are always created and read under.
const QByteArray kTable = "paragraphs";

// A paragraph tag, possibly self-closing, followed by nothing but white space and other
// tags up to the end of the verse.
const char kTagPattern[] = "(\\s*<\\s*(CM|CL|CI|BR|p)\\s*/?\\s*>\\s*)(<[^>]+>)*$";
}

TBParas::TBParas(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                 const QString& description)
    : TSQLTable(fileName, db, tableName, ownsDb)
{
    Open(description);
}

void TBParas::CreateTable()
{
    const QByteArray t = QuoteName(kTable);
    CreateObjects(kTable,
                  "CREATE TABLE " + t + "(vi int, typ int);"
                      + "CREATE INDEX " + QuoteName(kTable + "_vi_idx") + " ON " + t + "(vi);"
                      + "CREATE VIEW " + QuoteName(kTable + "_bcv") + " AS SELECT "
                      + SqlBcv::Split("vi", "bi", "ci", "vi") + ", typ FROM " + t + ";"
                      + "CREATE TRIGGER " + QuoteName(kTable + "_bcv_ins_trg") + " INSTEAD OF INSERT ON "
                      + QuoteName(kTable + "_bcv") + " BEGIN INSERT INTO " + t + "(vi, typ) VALUES("
                      + SqlBcv::Pack("bi", "ci", "vi") + ", new.typ); END;",
                  false);
}

void TBParas::IndexVerse(TBCV verse, const QByteArray& text)
{
    if (!m_tagPattern) {
        m_tagPattern = TPcre::Compile(kTagPattern, PcreOpt::Caseless | PcreOpt::Ungreedy);
        if (!m_tagPattern)
            throw EZvError(QStringLiteral("Paragraph tag pattern does not compile"));
    }
    TPcreMatch m;
    if (!m_tagPattern->Match(text, 0, &m))
        return;
    // The pattern ignores case, the types do not: "cm" or "P" count as a line break.
    const QByteArray name = m.Group(2);
    const int typ = name == "CM" || name == "p" ? 1 : name == "CI" ? 3 : 2;
    CachedInsert("insert into " + Quoted() + "(vi, typ) values(?, ?)", {SqlBcv::ToSql(verse), typ});
}

void TBParas::LoadChapter(TBCV verse)
{
    const int book = BcvBook(verse), chapter = BcvChapter(verse);
    std::vector<int32_t> marks(size_t(ChapterVerseCount(book, chapter)), 0);
    TSqlStatement st(Db(), "select vi, typ from " + QuoteName(kTable) + " where vi>=? and vi<? order by vi",
                     {SqlBcv::ToSql(MakeBcv(book, chapter, 1)), SqlBcv::ToSql(MakeBcv(book, chapter + 1, 1))});
    while (st.Step()) {
        // A row for verse 0 or past the chapter's end, or of a type beyond 32 bits, is
        // damaged file data: it costs its own mark, never the chapter.
        const int v = BcvVerse(SqlBcv::ColumnBcv(st, 0));
        const qint64 typ = sql_column_int64(st.Handle(), 1);
        if (v < 1 || v > int(marks.size()) || typ < INT32_MIN || typ > INT32_MAX)
            continue;
        marks[size_t(v - 1)] = int32_t(typ);
    }
    m_chapterMarks = std::move(marks);
    m_cachedVerse = verse;
}

uint8_t TBParas::GetParaMark(TBCV verse)
{
    if (m_chapterMarks.empty() || BcvBook(m_cachedVerse) != BcvBook(verse)
        || BcvChapter(m_cachedVerse) != BcvChapter(verse))
        LoadChapter(verse);
    const int v = CheckRange(BcvVerse(verse), 1, int(m_chapterMarks.size()));
    // The renderer tells a paragraph (2) from a line break (1); stored types are swapped.
    switch (m_chapterMarks[size_t(v - 1)]) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 0;
    }
}
