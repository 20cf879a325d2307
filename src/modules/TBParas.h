#pragma once
// Paragraph marks of a Bible text: the paragraph or line-break tag that ends a verse,
// pulled out while a side index is built and answered per verse from a cache that holds
// one chapter. The same class serves personal ".prgs.zvm" files.
#include <vector>
#include "TSQLTable.h"
#include "zvPcre.h"

class TBParas : public TSQLTable {
public:
    TBParas(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
            const QString& description = QString());

    int GetTypeCode() const override { return SqlTableType::Verses; }
    void CreateTable() override;

    // Stored types: 1 paragraph (CM, p), 2 line break (CL, BR and any name in another
    // letter case), 3 indented line (CI).
    void IndexVerse(TBCV verse, const QByteArray& text);
    // The mark that ends the verse as the renderer takes it: 2 paragraph, 1 line break,
    // 3 indented line, 0 none. A verse beyond its chapter raises ERangeError; a stored row
    // whose verse lies outside its chapter is damaged and left out.
    uint8_t GetParaMark(TBCV verse);

private:
    void LoadChapter(TBCV verse);

    TPcrePtr m_tagPattern;
    std::vector<int32_t> m_chapterMarks;  // stored type per verse of one chapter, from verse 1
    TBCV m_cachedVerse = 0;
};
