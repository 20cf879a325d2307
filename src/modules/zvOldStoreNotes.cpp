// The note imports of the old store (footnotes, verse notes, book and chapter notes,
// subject notes) and the conversion of their texts and links.
#include <QRegularExpression>
#include "zvConst.h"
#include "zvEncoding.h"
#include "zvErrors.h"
#include "zvMarkupFilters.h"
#include "zvOldStoreImport.h"
#include "zvRefParser.h"
#include "zvRtfColor.h"
#include "zvSqlite.h"
#include "zvStartup.h"

namespace OldStoreImport {

namespace {

// Inverted greediness makes a plain quantifier stop at the first possible end, so with two anchors
// in one line the text group ends at the first closing tag instead of swallowing both. The dot
// does not match line breaks here.
const QRegularExpression::PatternOptions kUngreedy =
    QRegularExpression::InvertedGreedinessOption | QRegularExpression::CaseInsensitiveOption;

// Rewrites every match of the pattern in the 8-bit text through the callback; a failing
// pass leaves the text as it was.
QByteArray ReplaceAll(const QByteArray& text, const QRegularExpression& re,
                      const std::function<QString(const QRegularExpressionMatch&)>& replace)
{
    try {
        // Latin-1 maps every byte to one character and back, so code page bytes outside the
        // matches survive the round trip unchanged, whatever the code page is.
        const QString source = QString::fromLatin1(text);
        QString out;
        qsizetype at = 0;
        for (auto it = re.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Copies the untouched text between the previous match and this one; the remainder
            // after the last match is added behind the loop.
            out += QStringView(source).mid(at, m.capturedStart() - at);
            out += replace(m);
            at = m.capturedEnd();
        }
        out += QStringView(source).mid(at);
        return out.toLatin1();
    } catch (const std::exception&) {
        return text;
    }
}

QString Anchor(const QString& href, const QString& text)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QString BibleHref(const TBCVR& range)
{
    return QStringLiteral("zv://bible.*?id=") + QString::fromLatin1(BcvrToStr(range));
}

// An old verse link "v:first[-last]" as an internal Bible link.
QString ReplaceVerseLink(const QRegularExpressionMatch& m)
{
    const int first = m.captured(1).toInt();
    // A link to a single verse has no second number and passes 0 as the last index. "v:123-130"
    // gives 123 and 130, while "v:123" gives 123 and 0.
    const int last = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    return Anchor(BibleHref(VerseIndexesToBcvr(first, last)), m.captured(3));
}

// Any other anchor: internal links stay, a reference becomes a Bible link.
QString ReplaceLink(const QRegularExpressionMatch& m)
{
    QString href = m.captured(1);
    // Leaving internal links alone matters because this also sees the Bible links that the verse
    // link pass has just made. An address that does not parse as a reference is kept, with only
    // the anchor rewritten in the standard form.
    if (!(href.size() > 5 && href.startsWith(QLatin1String("zv://")))) {
        int16_t first = 0, last = 0;
        if (Utils::ParseVerseRange(href.toLatin1(), first, last, uint16_t(AnsiCodePage)))
            href = BibleHref(VerseIndexesToBcvr(first, last));
    }
    return Anchor(href, m.captured(2));
}

// These two parts enclose a pattern for the address. The first has no capture group and the second
// has one, for the link text, so that text is group 1 when the middle captures nothing and group 3
// after the two numbers of a verse link.
const QByteArray kAnchorStart = R"(<\s*a\s+href\s*=\s*"?\s*)";
const QByteArray kAnchorEnd = R"(\s*"?\s*>(.*)<\s*/\s*a\s*>)";

QByteArray ConvertNoteCallback(const QByteArray&, const QByteArray& text, IOldTable& record, bool& failed)
{
    const QByteArray format = "Format";
    // A table without the field yields 0, which makes ConvertOldNoteText detect the format from
    // the text.
    const int fmt = record.HasField(format) ? int(record.AsInteger(format)) : 0;
    return ConvertOldNoteText(text, fmt, failed);
}

TOldTextCallback NoteCallback(bool& failed)
{
    // The flag is captured by reference and must outlive the copy. It is only ever set, so one
    // failed note marks the whole import as incomplete.
    return [&failed](const QByteArray& column, const QByteArray& text, IOldTable& record) {
        return ConvertNoteCallback(column, text, record, failed);
    };
}

// The view and trigger through which copied (topic id, packed verse) pairs become
// commentary entries on that verse.
void CreateEntryView(sqlite3* target, const QByteArray& view, const QByteArray& trigger)
{
    // CopyOldTable can only fill columns one to one, so the view accepts the packed verse as bi
    // and the trigger splits it. The value 16909056 (hexadecimal 01020300) gives book 1, chapter 2
    // and verse 3 as both first and last verse; the lowest byte is ignored.
    sql_exec(target, "create view " + view + " as select topic_id, bi from bible_refs;");
    sql_exec(target, "create trigger " + trigger + " instead of insert on " + view
                         + " begin insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(new.topic_id, "
                           "(new.bi & 2130706432)>>24, (new.bi & 16711680)>>16, (new.bi & 65280)>>8, "
                           "(new.bi & 65280)>>8); end;");
}

void DropEntryView(sqlite3* target, const QByteArray& view, const QByteArray& trigger)
{
    // The trigger goes first: dropping the view would remove its trigger as well, and dropping
    // that by name would then fail.
    sql_exec(target, "drop trigger " + trigger + ";");
    sql_exec(target, "drop view " + view + ";");
}

// Verse notes and footnotes: the texts, then one entry per note at its verse.
int ImportVerseEntries(IOldStore& store, sqlite3* target, const QByteArray& oldTable, const QByteArray& view,
                       const QByteArray& trigger, bool& failed)
{
    CreateEntryView(target, view, trigger);
    // The old table is read twice, first for the texts and then for the positions. Both passes
    // keep the old id as topic_id, which is what ties a text to its verse.
    const int count = CopyOldTable(store, oldTable, target, 0, NoteCallback(failed), {ctNone, ctCallback},
                                   {"topic_id", "data"}, {"id", "text"}, "content");
    CopyOldTable(store, oldTable, target, 0, {}, {ctNone, ctVerseIndex}, {"topic_id", "bi"}, {"id", "vindex"}, view);
    DropEntryView(target, view, trigger);
    return count;
}

void CopySubjectNotes(IOldStore& store, sqlite3* target, bool& failed)
{
    // Takes the notes of every type, texts already converted; the callers pick their types with
    // SQL afterwards.
    sql_exec(target, "create table tmp_sub_default(title text, comments text, type text, cid integer)");
    CopyOldTable(store, "sub_default", target, 0, NoteCallback(failed), {ctNone, ctCallback},
                 {"title", "comments", "type", "cid"}, {"title", "comments", "type", "cid"}, "tmp_sub_default");
}

void ImportBookAndChapterNotes(IOldStore& store, sqlite3* target, bool& failed)
{
    CopySubjectNotes(store, target, failed);
    sql_exec(target, "delete from tmp_sub_default where type not in ('B', 'C')");
    sql_exec(target, "create table tmp_bici(bici, type, bi integer, ci integer, cid integer)");
    // Reads the old table again, this time for the titles: a chapter note's title is a chapter
    // index, which OldChapterKey turns into a fixed-width key.
    CopyOldTable(store, "sub_default", target, 0, OldChapterKey, {ctCallback}, {"bici", "type", "cid"},
                 {"title", "type", "cid"}, "tmp_bici");
    // Relies on the key's fixed width: characters 1 to 2 are the book and 4 to 6 the chapter, so
    // "02,015" gives bi 2 and ci 15.
    sql_exec(
        target, "update tmp_bici set bi=cast(substr(bici, 1, 2) as integer), ci=cast(substr(bici, 4, 3) as integer)");
    // Book notes need no key, since their title is read directly as the book number below.
    sql_exec(target, "delete from tmp_bici where type<>'C'");
    // The verse notes are already in place with their own ids, so these notes move above them.
    // With 40 as the highest topic_id, cid 1 becomes 41. Both scratch tables shift equally, or
    // texts and positions would no longer match.
    const QByteArray x = QByteArray::number(sql_scalar_int(target, "select ifnull(max(topic_id), 0) from bible_refs", 0));
    sql_exec(target, "update tmp_sub_default set cid=cid+" + x);
    sql_exec(target, "update tmp_bici set cid=cid+" + x);
    sql_exec(target, "insert into content(topic_id, data) select cid, comments from tmp_sub_default");
    // A book note is stored with chapter and verses 0, a chapter note with only the verses 0.
    sql_exec(target, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) select cid, cast(title as integer), 0, 0, 0 "
                     "from tmp_sub_default where type='B'");
    sql_exec(target, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) select cid, bi, ci, 0, 0 from tmp_bici");
    sql_exec(target, "drop table tmp_bici");
    sql_exec(target, "drop table tmp_sub_default");
}

// Categories become the topic tree (a category's linked note gives it its text and a
// second name); notes linked to no category follow as top-level topics.
void BuildSubjectTopics(sqlite3* target)
{
    // Categories and loose notes share the id space of topics, so category ids move above the note
    // ids. With 20 as the highest cid, category 3 under parent 1 becomes 23 under 21. A parent of
    // 0 or null ends up as 0, the top level.
    const QByteArray x = QByteArray::number(sql_scalar_int(target, "select ifnull(max(cid), 0) from tmp_sub_default", 0));
    sql_exec(target, "update tmp_cat_default set id=id+" + x + ", pid=case when pid<>0 then pid+" + x + " else 0 end");
    TSqlStatement insert(target, "insert into topics(id, pid, subject, rel_order) values(?,?,?,?)");
    // One counter runs through both loops, which places the loose notes after all categories.
    int order = 0;
    const auto add = [&](int id, int pid, const QByteArray& subject) {
        sql_bind_params(insert.Handle(), {id, pid, subject, ++order});
        insert.Step();
        sqlite3_reset(insert.Handle());
    };
    {
        // A category "Prayer" linked to a note "Fasting" becomes "Prayer (Fasting)"; equal titles
        // are not repeated. The left join keeps categories that have no linked G note.
        TSqlStatement categories(
            target, "select c.id, c.pid, case when s.title is not null and s.title<>c.title "
                    "then c.title || ' (' || s.title || ')' else c.title end as subject from tmp_cat_default c "
                    "left join tmp_sub_default s on s.cid=c.sid and s.type='G' order by subject");
        while (categories.Step())
            add(categories.Int(0), categories.Int(1), categories.Text(2));
    }
    {
        // The null test in the subquery is essential: a single null sid would make "not in" true
        // for no row, and every loose note would be lost.
        TSqlStatement loose(target, "select cid, title from tmp_sub_default where type='G' and cid not in "
                                    "(select sid from tmp_cat_default where sid is not null) order by title");
        while (loose.Step())
            add(loose.Int(0), 0, loose.Text(1));
    }
    // The text is stored under the category's new id, so a note linked from two categories is
    // written for both. A category without a note gets no content row.
    sql_exec(target, "insert into content(topic_id, data) select c.id, s.comments from tmp_cat_default c "
                     "join tmp_sub_default s on s.cid=c.sid and s.type='G'");
    sql_exec(target, "insert into content(topic_id, data) select cid, comments from tmp_sub_default where type='G' "
                     "and cid not in (select sid from tmp_cat_default where sid is not null)");
}

} // namespace

THtmlToRtf HtmlToRtf;

QByteArray FixOldLinks(const QByteArray& text)
{
    static const QRegularExpression verseLink(
        QString::fromLatin1(kAnchorStart + R"(v\s*:\s*(\d+)\s*(?:-\s*(\d+))?)" + kAnchorEnd), kUngreedy);
    static const QRegularExpression marked(QStringLiteral(R"(\#(.{4,50}\d+)\|)"), kUngreedy);
    static const QRegularExpression hashAnchor(QString::fromLatin1(kAnchorStart + "#" + kAnchorEnd), kUngreedy);
    static const QRegularExpression anyAnchor(
        QString::fromLatin1(R"re(<\s*a\s+href\s*=\s*"?([^">]*)"?\s*>(.*)<\s*/\s*a\s*>)re"), kUngreedy);
    // The order of the passes matters. The two middle ones turn marked text such as "#John 3:16|"
    // and anchors whose address is just "#" into anchors that use the text itself as address. The
    // last pass then turns those addresses into Bible links where they parse as references.
    QByteArray out = ReplaceAll(text, verseLink, ReplaceVerseLink);
    out = ReplaceAll(out, marked, [](const QRegularExpressionMatch& m) { return Anchor(m.captured(1), m.captured(1)); });
    out = ReplaceAll(out, hashAnchor, [](const QRegularExpressionMatch& m) {
        return Anchor(m.captured(1), m.captured(1));
    });
    return ReplaceAll(out, anyAnchor, ReplaceLink);
}

QByteArray OldChapterKey(const QByteArray&, const QByteArray& text, IOldTable&)
{
    bool ok = false;
    // Text that is not a number, or lies outside 1 to 1189, is returned unchanged rather than
    // raising, because the copy also passes titles of other note types through here.
    const int index = text.trimmed().toInt(&ok);
    // Only chapter notes keep this key; any other title is left for the rows deleted later.
    if (!ok || index < 1 || index > 1189)
        return text;
    // Zero padding to two and three digits keeps the positions fixed for the substr calls that
    // take the key apart.
    return QString::asprintf("%.2d,%.3d", GlobalUtils::ChapterIndexToBook(index),
                             GlobalUtils::ChapterIndexToChapter(index))
        .toLatin1();
}

QByteArray ConvertOldNoteText(const QByteArray& source, int format, bool& failed)
{
    QByteArray text = source;
    int fmt = format;
    // Formats 0, 3 and 4 are settled by looking for HTML tags. A value above 4 matches neither
    // branch below and gets only the link fixes and the final RTF step.
    if (fmt == 0 || fmt == 3 || fmt == 4)
        fmt = Filters::HasHtmlTags(text) ? 2 : 1;
    // Plain text containing an anchor is treated as HTML, since escaping it as plain text would
    // show the tag instead of a link. Its carriage returns become HTML breaks so that the lines
    // stay apart.
    if (fmt == 1 && text.contains("<a")) {
        text.replace('\r', "<br>");
        fmt = 2;
    }
    // Links are fixed while the text is still in the code page, because the reference parser is
    // told to expect that encoding.
    text = GlobalUtils::AnsiToUtf8(FixOldLinks(text), uint16_t(AnsiCodePage));
    if (fmt == 1) {
        // Escaping has to come before the paragraph marks are inserted, or it would escape their
        // backslashes as well.
        text = GlobalUtils::EscapeRtf(text);
        text.replace("\r\n", "\\par ");
    } else if (fmt == 2) {
        try {
            // A missing converter is raised into the handler below, so it counts like a failed
            // conversion: the flag is set and the HTML text goes on to the final step.
            if (!HtmlToRtf)
                throw EZvError(QStringLiteral("No HTML converter"));
            text = HtmlToRtf(text);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    return GlobalUtils::WideToRtf(Utf8ToWide(text));
}

bool ImportOldFootnotes(const QString& path, sqlite3* target, int& count)
{
    bool failed = false;
    count = 0;
    if (std::unique_ptr<IOldStore> store = ConnectOldStore(path)) {
        count = ImportVerseEntries(*store, target, "fn_default", "tmp_view", "tmp_trg", failed);
        store->Disconnect();
    }
    // A missing store also returns true, with a count of 0, because nothing failed to convert.
    return !failed;
}

bool ImportOldVerseNotes(const QString& path, sqlite3* target, int& count, bool withBookAndChapterNotes)
{
    bool failed = false;
    count = 0;
    if (std::unique_ptr<IOldStore> store = ConnectOldStore(path)) {
        ImportVerseEntries(*store, target, "sn_default", "tmp_snview", "tmp_sntrg", failed);
        // Must follow the verse notes, as the new ids are computed from the highest topic_id those
        // have left.
        if (withBookAndChapterNotes)
            ImportBookAndChapterNotes(*store, target, failed);
        // Counts the whole table, so entries that the target held before the import are included.
        count = sql_scalar_int(target, "select count(*) from bible_refs", 0);
        store->Disconnect();
    }
    return !failed;
}

bool ImportOldSubjectNotes(const QString& path, sqlite3* target, int& count)
{
    bool failed = false;
    if (std::unique_ptr<IOldStore> store = ConnectOldStore(path)) {
        CopySubjectNotes(*store, target, failed);
        sql_exec(target, "create table tmp_cat_default(pid integer, sid integer, title text, id integer)");
        CopyOldTable(*store, "cat_default", target, 0, {}, {}, {"pid", "sid", "title", "id"},
                     {"pid", "sid", "title", "id"}, "tmp_cat_default");
        // Needs both scratch tables filled: it links categories to notes by sid and cid and
        // renumbers the categories in place.
        BuildSubjectTopics(target);
        sql_exec(target, "drop table tmp_cat_default");
        sql_exec(target, "drop table tmp_sub_default");
        // Counts topics, not notes, so categories without a text are included.
        count = sql_scalar_int(target, "select count(*) from topics", 0);
        store->Disconnect();
    }
    return !failed;
}

} // namespace OldStoreImport
