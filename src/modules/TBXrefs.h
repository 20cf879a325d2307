#pragma once
// A cross-reference set: rows that each say that one verse (vi1, count byte 0) refers to
// a verse range (vi2, a counted TBCV: first verse and the number of verses after it).
// Every Bible volume has one set in its side index, filled from the RX tags of its text;
// the user keeps personal sets in ".xrefs.zvm" files, several sets to a file.
#include <array>
#include <QStringList>
#include "TSQLTable.h"
#include "zvPcre.h"

// The names of the cross-reference tables of an open file, sorted without regard to case
// and without duplicates: "xrefs" when it exists, then every existing table that a
// "table.xrefs" row of the file's config names.
QStringList ListXrefTables(sqlite3* db);

class TBXrefs : public TSQLTable {
public:
    // isUserSet: false for the set of a Bible's side index, true for personal sets.
    TBXrefs(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
            const QString& description, bool isUserSet);

    int GetTypeCode() const override { return SqlTableType::Verses; }
    // Creates the table, its indexes, view and trigger, the config table when missing,
    // and lists the table in config ("table.xrefs").
    void CreateTable() override;

    bool IsUserSet() const { return m_isUserSet; }
    bool IgnoreInvalidTags() const { return m_ignoreInvalidTags; }
    void SetIgnoreInvalidTags(bool ignore) { m_ignoreInvalidTags = ignore; }

    // Pairs (vi1 in First, counted vi2 in Last) whose vi1 lies in the range, and with
    // bothWays also those whose vi2 does (a pair doing both comes twice); ordered by vi1,
    // vi2. The range is compared on whole 32-bit values: a single verse is (v, v). A read
    // failure is reported to the user and the pairs read so far are returned.
    TBCVRs GetXrefs(const TBCVR& range, bool bothWays);
    // Stores the RX tags of one verse's text (8-bit UTF-8) as rows referring from verse.
    // Tags that name no verse, or whose numbers do not fit a reference, are skipped and
    // reported once per call unless IgnoreInvalidTags.
    void IndexVerse(TBCV verse, const QByteArray& text);

    // Adds the pair unless the set already has it.
    void AddXref(TBCV vi1, TBCV vi2);
    bool HasXref(const TBCVR& pair);
    // These return the number of rows deleted.
    int DeleteXref(const TBCVR& pair);
    int DeleteFromVerse(TBCV verse);
    int DeleteChapter(TBCV verse);
    int DeleteBook(TBCV verse);
    int DeleteAll();
    // Drops the table and its view, and removes its config rows, in one transaction.
    void DropTable();
    // True while the file still holds a table of some set: "xrefs" (a set also without a
    // config row) or a table its config lists (see ListXrefTables).
    bool FileHasXrefTables();
    // Makes this set the distinct pairs of its own rows and the source's, in one
    // transaction. The source may be another set of this file or a set of another file.
    void MergeFrom(TBXrefs& source);

    // Statistics over the referring verses (vi1). CountByBook leaves out rows of books
    // outside 1..66 (damaged file data).
    void CountByBook(std::array<int, MaxBook>& counts);
    // The n-th (from 0) chapter of the book that has rows, and its row count; 0 and the
    // chapter untouched when there is none.
    int GetChapterStat(int book, int n, int& chapter);
    int CountChapters(int book);
    int GetVerseStat(int book, int chapter, int n, int& verse);
    int CountVerses(int book, int chapter);
    int MaxPerVerse();
    void GetTotals(int& total, int& books, int& chapters, int& verses);
    void GetTestamentTotals(int& oldTestament, int& newTestament);

    // The pair of a link target that holds "_XREF_" vi1 ":" vi2 in decimal; (0, 0) when
    // the text holds none.
    static TBCVR ParseXrefLink(const QByteArray& link);
    static TBCVR ParseXrefLink(const QString& link) { return ParseXrefLink(link.toUtf8()); }

    // One transaction around a side-index build (nested with the connection's others).
    void BeginTransaction();
    void Commit();
    void Rollback();

protected:
    // Personal sets live in files the user may bring from anywhere.
    bool HardenedConnection() const override { return m_isUserSet; }

private:
    int DeleteWhere(const QByteArray& condition, TSqlParams params);
    void ReportInvalidTags(const QByteArray& tags);

    TPcrePtr m_tagPattern;
    bool m_isUserSet = false;
    bool m_ignoreInvalidTags = false;
};
