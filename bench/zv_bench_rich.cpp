// The rich-text layer on realistic input: a Bible chapter as the markup converter
// writes it (John 3 of the sample KJV, every Strong's number a link field), the
// plain-text export of a large commentary topic, and writing RTF back.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include "BenchData.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "RvRtfWriter.h"

namespace {
QByteArray ToRtfText(const QString& s)
{
    QByteArray out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\', out += char(u);
        else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(short(u)) + '?';
    }
    return out;
}

// John 3 in the converter's RTF: a font table, the option colours, each verse number
// and each Strong's number as a HYPERLINK field like the Bible views get them.
QByteArray JohnThreeRtf()
{
    QFile f(BenchSamplesDir() + QStringLiteral("/kjv.ont"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The chapter is found by the tagged text of its first verse, not by a verse index, so another
    // edition of the sample yields an empty result.
    int first = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("There was<WG2258> a man<WG444> of<WG1537> the Pharisees"))) {
            first = i;
            break;
        }
    if (first < 0)
        return QByteArray();
    QByteArray body;
    static const QRegularExpression tag(QStringLiteral("<([^>]*)>"));
    // One line is one verse: lines first to first + 35 become verses 1 to 36.
    for (int v = 0; v < 36; ++v) {
        const QString line = lines[first + v].trimmed();
        body += "\\par\\sb140 {\\b\\cf10\\fs18 " + QByteArray::number(v + 1) + " }";
        // The end of the last tag handled. Text between tags is escaped and copied; a tag matching
        // no branch below writes nothing but still moves pos, so it vanishes from the output.
        qsizetype pos = 0;
        for (auto m = tag.globalMatch(line); m.hasNext();) {
            const auto match = m.next();
            body += ToRtfText(line.mid(pos, match.capturedStart() - pos));
            pos = match.capturedEnd();
            const QString t = match.captured(1);
            if (t.startsWith(QStringLiteral("WG")) || t.startsWith(QStringLiteral("WH"))) {
                // Drops only the W: WG2258 gives G2258, which serves as link target and as visible
                // text.
                const QByteArray n = t.mid(1).toLatin1();
                body += "{\\field{\\*\\fldinst HYPERLINK \"zv://[strong]?t=" + n + "&|_STRONG_" + n
                    + "|_IGNORE_\"}{\\fldrslt  \\cf3\\fs20\\f4\\super  " + n + "}}";
            } else if (t == QStringLiteral("FI")) {
                // FI and FR open a group that Fi and Fr close, which also ends the italics or
                // colour. The comparison is case-sensitive, and the tags must pair up or the
                // braces of the document no longer balance.
                body += "{\\cf1\\i ";
            } else if (t == QStringLiteral("FR")) {
                body += "{\\cf2 ";
            } else if (t == QStringLiteral("Fi") || t == QStringLiteral("Fr")) {
                body += "}";
            }
        }
        // The rest after the last tag, or the whole line if it has none.
        body += ToRtfText(line.mid(pos));
    }
    // The colour table has no empty first entry, so \cf0 is its first colour, \cf3 the green of
    // the Strong's numbers and \cf10 the dark red of the verse numbers.
    return "{\\rtf1\\ansi\\ansicpg0\\deff0\\deflang0{\\fonttbl{\\f0\\fcharset0 Tahoma;}{\\f1\\fcharset0 Tahoma;}"
           "{\\f2\\fcharset161 Gentium;}{\\f3\\fcharset177 Cardo;}{\\f4\\fcharset0 Tahoma;}{\\f5\\fcharset0 Tahoma;}}"
           "{\\colortbl\\red0\\green0\\blue0;\\red128\\green128\\blue128;\\red255\\green0\\blue0;"
           "\\red51\\green153\\blue51;\\red0\\green0\\blue255;\\red255\\green128\\blue64;\\red255\\green128\\blue0;"
           "\\red0\\green0\\blue0;\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red128\\green0\\blue0;}"
           "{\\fs20\\cf0 "
        + body + "}}";
}

// About 100 KB of commentary: the sample's notes on John 3, several times over.
QByteArray LargeTopic()
{
    sqlite3* db = nullptr;
    QByteArray data;
    const QByteArray file = (BenchSamplesDir() + QStringLiteral("/mhcc.cmt.zvm")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select data from content where topic_id = 3322", -1, &st, nullptr) == SQLITE_OK) {
            // The blob belongs to the statement, so it is copied before the finalize below.
            if (sqlite3_step(st) == SQLITE_ROW)
                data = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
            sqlite3_finalize(st);
        }
    }
    // Also reached when opening failed, as SQLite may hand out a handle even then.
    sqlite3_close(db);
    // A zlib stream with the usual 32 KB window starts with the byte 'x', while plain RTF starts
    // with a brace. Content that unpacks to more than 1 MB fails and gives an empty topic.
    if (data.startsWith('x')) {
        QByteArray out(1 << 20, '\0');
        uLongf len = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(data.constData()),
                       uLong(data.size())) != Z_OK)
            return QByteArray();
        data = out.left(qsizetype(len));
    }
    // Everything before the first \pard is kept once as the head; from there up to the final brace
    // is the part to repeat. Empty data ends here too, as nothing is found.
    const qsizetype open = data.indexOf("\\pard");
    const qsizetype close = data.lastIndexOf('}');
    if (open < 0 || close < open)
        return QByteArray();
    const QByteArray head = data.left(open);
    const QByteArray body = data.mid(open, close - open);
    QByteArray topic = head;
    // Stops at the first size of 100 KB or more, so it overshoots by less than one copy: a 1 KB
    // head with a 30 KB body takes four copies, about 121 KB.
    while (topic.size() < 100 * 1024)
        topic += body + "\\par ";
    return topic + '}';
}

void BM_ReadChapterRtf(benchmark::State& state)
{
    const QByteArray rtf = JohnThreeRtf();
    if (rtf.isEmpty()) {
        state.SkipWithError("samples/kjv.ont missing");
        return;
    }
    size_t items = 0;
    for (auto _ : state) {
        // A new document each time, so items can't pile up; its destruction is timed as well.
        RvDocument doc;
        RvRtfReader::Read(rtf, doc);
        items = doc.Main().Items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["rtf_bytes"] = double(rtf.size());
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ReadChapterRtf)->Unit(benchmark::kMillisecond);

void BM_PlainTextOfLargeTopic(benchmark::State& state)
{
    const QByteArray topic = LargeTopic();
    if (topic.isEmpty()) {
        state.SkipWithError("samples/mhcc.cmt.zvm missing");
        return;
    }
    QString text;
    for (auto _ : state) {
        RvPlainText::FromRtfContent(topic, text);
        benchmark::DoNotOptimize(text);
    }
    state.counters["rtf_bytes"] = double(topic.size());
    state.counters["text_chars"] = double(text.size());
}
BENCHMARK(BM_PlainTextOfLargeTopic)->Unit(benchmark::kMillisecond);

void BM_WriteChapterRtf(benchmark::State& state)
{
    RvDocument doc;
    RvRtfReader::Read(JohnThreeRtf(), doc);
    QByteArray out;
    for (auto _ : state) {
        // The argument, 0 or 1, becomes the writer's option, so both forms are timed on the same
        // parsed document.
        out = RvRtfWriter::Write(doc, {state.range(0) != 0});
        benchmark::DoNotOptimize(out);
    }
    state.counters["out_bytes"] = double(out.size());
}
BENCHMARK(BM_WriteChapterRtf)->Arg(0)->Arg(1)->ArgName("native")->Unit(benchmark::kMillisecond);
}
