// A real commentary topic from the bundled sample module shown in the reader widget
// offscreen. The picture is saved under the build folder for people to look at; the
// test checks the document, not the pixels.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>
#include <QCoreApplication>
#include <QDir>
#include "RvPlainText.h"
#include "RvReader.h"
#include "TestEnv.h"
#include "zvGR32.h"

namespace {
// Topic contents are stored zlib-compressed or as they are.
QByteArray Inflate(const QByteArray& data)
{
    // A zlib stream with the usual 32 KB window starts with the byte 0x78, which is 'x', while RTF
    // starts with '{', so the first byte tells the two apart. The empty check comes first because
    // data[0] needs at least one byte.
    if (data.isEmpty() || data[0] != 'x')
        return data;
    // The inflated size is not known beforehand, so the buffer starts with a guess. 1000 packed
    // bytes get 9024, and each failed try makes that four times larger.
    QByteArray out(data.size() * 8 + 1024, '\0');
    for (int tries = 0; tries < 8; ++tries) {
        // uncompress() overwrites len with the number of bytes written, so it has to be set to the
        // full buffer size again on every try.
        uLongf len = uLongf(out.size());
        const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
        if (rc == Z_OK)
            return out.left(qsizetype(len));
        // Only a buffer that is too small is worth another try; damaged data would fail the same
        // way at any size.
        if (rc != Z_BUF_ERROR)
            return QByteArray();
        out.resize(out.size() * 4);
    }
    return QByteArray();
}

QByteArray TopicContent(const QString& file, int topicId)
{
    sqlite3* db = nullptr;
    QByteArray result;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select data from content where topic_id = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, topicId);
            // The blob belongs to the statement and is gone after sqlite3_finalize(), so it is
            // copied into the result here.
            if (sqlite3_step(st) == SQLITE_ROW)
                result = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
            sqlite3_finalize(st);
        }
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return Inflate(result);
}
}

TEST(RichSample, CommentaryTopicShowsInTheReaderAndSavesAPicture)
{
    // Topic 3322 of the sample commentary: its notes on John 3.
    const QByteArray rtf = TopicContent(ZvTest::SamplesDir() + QStringLiteral("/mhcc.cmt.zvm"), 3322);
    // A failed open, query or inflate ends in an empty array, and all of them stop the test here.
    ASSERT_TRUE(rtf.startsWith("{\\rtf")) << "the sample commentary is missing or unreadable";
    zvGR32::InstallAsPictureDrawer();
    RvReader reader;
    QByteArrayList tags;
    // The tag set here is stored with the link's item. The callback must be in place before
    // LoadRtf(), which calls it while reading the links.
    reader.OnReadHyperlink = [&](const QByteArray& target, const QByteArray&, RvLoadFormat, int&, QByteArray& tag,
                                 QString&) {
        tag = target;
        tags << target;
    };
    ASSERT_TRUE(reader.LoadRtf(rtf));
    reader.resize(700, 500);
    reader.show();
    reader.Format();

    const QString text = RvPlainText::FromDocument(reader.Document());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Chapter 3\r\nChapter Outline\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nicodemus was afraid")));
    EXPECT_TRUE(tags.contains("zv://bible.*?id=43.3.1-43.3.21"));
    // Each link reported while loading must end up as exactly one jump item, so a link split into
    // two items, or one that lost its style, breaks the equality below.
    int links = 0;
    for (const RvItem& it : reader.Document().Main().Items)
        if (it.IsText() && reader.Style().Text(it.styleNo).jump)
            ++links;
    EXPECT_EQ(links, tags.size());
    EXPECT_GT(reader.DocumentHeight(), 1000) << "about 8 KB of text";

    const QImage img = reader.RenderImage(700);
    ASSERT_FALSE(img.isNull());
    const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rich-sample-mhcc-john3.png"));
    EXPECT_TRUE(img.save(out)) << out.toStdString();
}
