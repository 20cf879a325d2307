#pragma once
// Section headings of a Bible text, pulled out of the TS...Ts tags of every verse while a
// side index is built, and answered verse by verse while a chapter is rendered from a
// cache that holds one chapter. The same class serves personal ".hdgs.zvm" files.
#include <vector>
#include "TSQLTable.h"
#include "zvPcre.h"

struct THeadingRec {
    QString Content;
    TBCV Vi = 0;
    int32_t Pos = 0;
    int32_t Level = 0;
};

class TBHeadings : public TSQLTable {
public:
    TBHeadings(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
               const QString& description = QString());

    int GetTypeCode() const override { return SqlTableType::Verses; }
    void CreateTable() override;

    // Stores the headings of one verse's text (8-bit UTF-8). pos is the 1-based byte
    // position in the text once the earlier headings of the verse are cut out.
    void IndexVerse(TBCV verse, const QByteArray& text);
    // The n-th (from 1) heading at the verse: count = the number of headings there;
    // content stays empty when there is no n-th one. One query per chapter.
    void GetHeading(TBCV verse, int n, int& count, QString& content, int& level, int& pos);

private:
    void LoadChapter(TBCV verse);

    std::vector<THeadingRec> m_chapterCache;
    TBCV m_cachedChapter = 0;  // book and chapter of m_chapterCache; 0 before the first load
    TPcrePtr m_tagPattern;
};
