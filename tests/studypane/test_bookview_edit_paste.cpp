// Pasting into a topic of the user's own module: copied links that lead nowhere become
// plain text, verse-list marks and protection go, and with Shift held underlined
// references such as "1Jn_3:16" are turned into references linked to their verses.
#include <QMimeData>
#include "EditFixture.h"
#include "RvRtfWriter.h"

using namespace EditTest;

namespace {

class BookViewPasteTest : public EditFixture {
protected:
    // Makes a module with one entry and leaves the caret at its end, so a paste lands behind
    // "Notes: ". Each call replaces cmt, so the fixture holds only the latest module.
    TfmBookView* PaneOnEntry()
    {
        cmt = NewCommentary();
        const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 16)));
        cmt->SetCommentContent(id, "{\\rtf1 Notes: }", QStringLiteral("Notes:"));
        TfmBookView* pane = NewPane(cmt);
        pane->ShowTopic(id);
        Enter(pane);
        QTest::keyClick(pane->reader, Qt::Key_End, Qt::ControlModifier);
        return pane;
    }
    std::shared_ptr<TCommentary> cmt;
};

} // namespace

TEST_F(BookViewPasteTest, PastedLinksWithoutTargetMarksAndProtectionAreCleaned)
{
    TfmBookView* pane = PaneOnEntry();
    RvStyleSheet& sheet = pane->reader->Style();
    RvTextStyle link = sheet.Text(0);
    link.jump = true;
    link.standard = false;
    link.protection = RvProtect::ReadOnlySet;
    const int linkStyle = sheet.FindOrAddTextStyle(link);

    // What another editor of the program puts on the clipboard: same style sheet.
    RvDocument copied(pane->reader->Document().StylePtr());
    // Both links share one style and differ in the tag. This one has none, so it alone must lose
    // its link look.
    copied.Main().AddText(QStringLiteral("dead link"), linkStyle, 0);
    copied.Main().AddText(QStringLiteral(" and "), 0, -1);
    copied.Main().AddText(QStringLiteral("live link"), linkStyle, -1, "zv://bible.*?id=43.3.17");
    copied.Main().AddText(QStringLiteral(" marked"), 0, -1);
    // The mark hangs on the item added last, " marked", and its tag starts with the prefix the
    // loop below rejects.
    copied.Main().Items.back().checkpoint = RvCheckpoint{QString(), "_ZV_VLIDX12"};
    QMimeData data;
    data.setData(RvEditor::NativeMimeType, RvRtfWriter::WriteNative(copied));
    ASSERT_TRUE(pane->reader->PasteMimeData(data));

    RvDocument& doc = pane->reader->Document();
    // The flags prove that the loop met both items; if the paste dropped them, the checks inside
    // the branches would never run.
    bool sawDead = false, sawLive = false;
    for (const RvItem& it : doc.Main().Items) {
        if (it.text == QStringLiteral("dead link")) {
            sawDead = true;
            EXPECT_FALSE(doc.Style().Text(it.styleNo).jump) << "a link without target stays a link";
        }
        if (it.text == QStringLiteral("live link")) {
            sawLive = true;
            EXPECT_TRUE(doc.Style().Text(it.styleNo).jump);
        }
        if (it.checkpoint) {
            EXPECT_FALSE(it.checkpoint->tag.startsWith("_ZV_VLIDX")) << it.text.toStdString();
        }
    }
    EXPECT_TRUE(sawDead);
    EXPECT_TRUE(sawLive);
    // Covers the whole style sheet, including the protected style this test added itself, not just
    // the styles of pasted items.
    for (const RvTextStyle& s : doc.Style().TextStyles)
        EXPECT_EQ(s.protection, 0);
}

TEST_F(BookViewPasteTest, ShiftTurnsUnderlinedReferencesIntoReferences)
{
    const struct {
        const char* name;
        bool shift;
        const char* shown;
        bool linked;  // the reference became a link to its verse
    } cases[] = {
        {"plain paste keeps the text", false, "Notes: see 1Jn_3:16", false},
        {"Shift paste rewrites and detects", true, "Notes: see 1Jn 3:16", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfmBookView* pane = PaneOnEntry();
        QMimeData data;
        data.setHtml(QStringLiteral("see <u>1Jn_3:16</u>"));
        // Shift must be down while PasteMimeData runs, and is released right after so that it does
        // not affect later steps.
        if (c.shift)
            QTest::keyPress(pane->reader, Qt::Key_Shift, Qt::ShiftModifier);
        ASSERT_TRUE(pane->reader->PasteMimeData(data));
        if (c.shift)
            QTest::keyRelease(pane->reader, Qt::Key_Shift, Qt::ShiftModifier);
        // simplified() evens out blanks and line breaks where the pasted text joins the entry.
        EXPECT_EQ(ReaderText(pane).simplified(), QString::fromLatin1(c.shown));
        // Book 62 is 1 John, so "1Jn 3:16" becomes 62.3.16. Only the start of the tag is compared,
        // so it may go on after the verse.
        bool linked = false;
        for (const RvItem& item : pane->reader->Document().Main().Items)
            linked = linked || item.tag.startsWith("zv://bible.*?id=62.3.16");
        EXPECT_EQ(linked, c.linked);
        panes.clear();
    }
}
