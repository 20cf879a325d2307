// Chapters as a Bible pane shows them, checked on the document the renderer builds.
#include <gtest/gtest.h>
#include "BibleRenderFixtures.h"

using namespace BibleRender;

TEST(ChapterRender, Smoke)
{
    LoadEnglishNames();
    Pane pane;
    pane.RenderChapter(Sample("kjv.ont"), Vi(1, 1, 1));
    qDebug().noquote() << pane.Text().left(3000);
    qDebug() << pane.Doc.Main().ItemCount() << pane.Doc.Style().TextStyleCount() << pane.Doc.Style().ParaStyleCount();
}
