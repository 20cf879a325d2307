#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include "zvHtmlClipboard.h"
#include "StudyToolsSpy.h"

namespace {

// The number after a header name, as a reader of the block would take it.
int HeaderNumber(const QByteArray& block, const QByteArray& name)
{
    const qsizetype at = block.indexOf(name);
    return at < 0 ? -1 : block.mid(at + name.size(), 8).toInt();
}

} // namespace

TEST(HtmlClipboardBlock, OffsetsPointAtTheDocumentAndTheFragment)
{
    struct Case {
        const char* name;
        QByteArray fragment;
        int endFragment, endHtml;
    } cases[] = {
        {"empty fragment", "", 269, 301},
        {"1,000 bytes", QByteArray(1000, 'x'), 1269, 1301},
        {"multi-byte text counts bytes, not characters", QStringLiteral(u"\u00e9\u00e9\u00e9").toUtf8(), 269 + 6, 301 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray block = Utils2::HtmlClipboardBlock(c.fragment);
        EXPECT_TRUE(block.startsWith("Version:1.0\r\nStartHTML:00000097\r\n"));
        EXPECT_EQ(HeaderNumber(block, "StartHTML:"), 97);
        EXPECT_EQ(HeaderNumber(block, "StartFragment:"), 269);
        EXPECT_EQ(HeaderNumber(block, "EndFragment:"), c.endFragment);
        EXPECT_EQ(HeaderNumber(block, "EndHTML:"), c.endHtml);
        // The offsets are exact: the fragment sits between them and the document ends
        // right before the closing zero byte.
        EXPECT_EQ(block.mid(269, c.fragment.size()), c.fragment);
        EXPECT_TRUE(block.mid(97).startsWith("<!DOCTYPE"));
        EXPECT_EQ(block.size(), c.endHtml + 1);
        EXPECT_EQ(block.back(), '\0');
        EXPECT_TRUE(block.left(c.endHtml).endsWith("</html>"));
    }
}

TEST(HtmlClipboard, LinesAreEscapedInTheHtmlAndKeptAsTheyAreInTheText)
{
    ZvTest::TStudyToolsSpy tools;
    Utils2::CopyLinesToClipboard({QStringLiteral("John 3:16"), QStringLiteral("<b>Ps 23</b> & more")}, true);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("John 3:16\n<b>Ps 23</b> & more"));
    EXPECT_TRUE(data->html().contains(QStringLiteral("John 3:16<br>&lt;b&gt;Ps 23&lt;/b&gt; &amp; more")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("<b>")));
    EXPECT_EQ(tools.Suspended, 1);
    EXPECT_EQ(tools.Resumed, 1);
}
