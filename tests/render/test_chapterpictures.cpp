// Genesis 1 (KJV) and John 3 in three Bibles side by side, rendered into the reader
// widget offscreen and saved as pictures under the build folder for people to look at.
// The checks are on the documents; the pixels are not compared.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include "BibleRenderFixtures.h"
#include "RvReader.h"

using namespace BibleRender;

namespace {

void Show(RvReader& reader, Pane& pane, const QString& file)
{
    reader.Document() = pane.Doc;
    reader.resize(900, 700);
    reader.show();
    reader.Format();
    const QImage image = reader.RenderImage(900);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.height(), 700) << "a whole chapter is taller than the window";
    EXPECT_TRUE(image.save(QCoreApplication::applicationDirPath() + u'/' + file));
}

} // namespace

TEST(ChapterPictures, Genesis1InOneBible)
{
    LoadEnglishNames();
    Pane pane;
    pane.RenderChapter(Sample("kjv.ont"), Vi(1, 1, 1));
    EXPECT_EQ(CheckpointItems(pane.Doc.Main(), "_ZV_VLIDX:").size(), 31u + 1);
    RvReader reader;
    Show(reader, pane, QStringLiteral("render_genesis1_kjv.png"));
}

TEST(ChapterPictures, John3InThreeBibles)
{
    LoadEnglishNames();
    Pane pane;
    pane.RenderVolumes({Sample("kjv.ont"), Sample("rv1909.ont"), Sample("web.ont")}, Vi(43, 3, 1));
    const int table = ItemNamed(pane.Doc.Main(), QStringLiteral("bible_view_table"));
    ASSERT_GE(table, 0);
    const RvTable& t = *pane.Doc.Main().Item(table).table;
    EXPECT_EQ(t.ColCount(), 3);
    EXPECT_EQ(t.RowCount(), 36 + 1) << "one row per verse and a last row";
    RvReader reader;
    Show(reader, pane, QStringLiteral("render_john3_parallel.png"));
}
