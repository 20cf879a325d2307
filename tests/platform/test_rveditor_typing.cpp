// Typing next to links and tagged runs, key by key: text typed right after one goes on
// as plain text without the run's tag; text typed inside one stays part of it. Ctrl+B,
// Ctrl+I and Ctrl+U without a selection style what is typed next. Also the key filter hook.
#include <gtest/gtest.h>
#include <QTest>
#include "RvEditor.h"

namespace {
struct Fixture {
    RvEditor editor;
    int link = -1, plain = -1, bold = -1, boldLink = -1;

    Fixture()
    {
        RvStyleSheet& s = editor.Document().Style();
        RvTextStyle l;
        l.jump = true;
        l.underline = RvUnderline::Single;
        l.color = RvRgb(0, 0, 255);
        link = s.AddTextStyle(l);
        RvTextStyle b;
        b.bold = true;
        bold = s.AddTextStyle(b);
        RvTextStyle bl = b;
        bl.jump = true;
        bl.nextStyleNo = bold;  // a link made from bold text remembers it
        boldLink = s.AddTextStyle(bl);
        RvPart& m = editor.Document().Main();
        m.AddText(QStringLiteral("See "), 0, 0);
        m.AddText(QStringLiteral("John 3:16"), link, -1, "zv://bible.*?id=43.3.16");  // 1: link ending a line
        m.AddText(QStringLiteral("Read "), 0, 0);
        m.AddText(QStringLiteral("Acts 2"), boldLink, -1, "zv://bible.*?id=44.2");     // 3: link before text
        m.AddText(QStringLiteral(" today"), 0, -1);
        m.AddText(QStringLiteral("marked"), 0, 0, "_MARKSEARCH_");                      // 5: a search mark
        m.AddText(QStringLiteral("Gen 1"), link, 0, "zv://bible.*?id=1.1");             // 6: link opening a line
        editor.resize(500, 300);
        editor.show();
        editor.Format();
    }
};
}

TEST(RvEditorTyping, TextTypedAfterALinkOrTaggedRunIsPlain)
{
    struct Case {
        const char* name;
        int item, offset;
        const char* typed;
        int typedItem;       // the item the typed text is in afterwards
        const char* text;    // its text
        bool sameItemAsRun;  // typed text joined the run (inside it)
        bool expectBold;     // a link remembers the style it came from
    };
    const Case cases[] = {
        {"after a link at the end of its line", 1, 9, "! amen", 2, "! amen", false, false},
        {"after a link followed by text", 3, 6, ":1", 4, ":1", false, true},
        {"after a search mark", 5, 6, "x", 6, "x", false, false},
        {"before a link opening its line", 6, 0, "In ", 6, "In ", false, false},
        {"inside a link", 1, 4, "_", 1, "John_ 3:16", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.editor.SetCaret({&f.editor.Document().Main(), c.item, c.offset});
        QTest::keyClicks(f.editor.viewport(), QString::fromUtf8(c.typed));
        const RvDocument& doc = f.editor.Document();
        const RvItem& typed = doc.Main().Item(c.typedItem);
        EXPECT_EQ(typed.text.toStdString(), c.text);
        const RvTextStyle& style = doc.Style().Text(typed.styleNo);
        if (c.sameItemAsRun) {
            EXPECT_TRUE(style.jump);
            EXPECT_FALSE(typed.tag.isEmpty());
            continue;
        }
        EXPECT_TRUE(typed.tag.isEmpty()) << typed.tag.toStdString();
        EXPECT_FALSE(style.jump);
        EXPECT_EQ(style.underline, RvUnderline::None);
        EXPECT_EQ(style.color, doc.Style().Text(0).color);
        EXPECT_EQ(style.bold, c.expectBold);
        // The run itself did not grow.
        const int run = c.item == 6 ? 7 : c.item;
        EXPECT_FALSE(doc.Main().Item(run).tag.isEmpty());
    }
}

TEST(RvEditorTyping, FontKeysWithoutASelectionStyleWhatIsTypedNext)
{
    using Has = bool (*)(const RvTextStyle&);
    const Has bold = [](const RvTextStyle& s) { return s.bold; };
    const Has italic = [](const RvTextStyle& s) { return s.italic; };
    const Has underlined = [](const RvTextStyle& s) { return s.underline != RvUnderline::None; };
    struct Case {
        const char* name;
        int item, offset;             // the caret
        std::vector<int> keys;        // pressed with Ctrl before typing
        bool moveAway;                // the caret goes right and back before typing
        Has has;
        bool typedHasIt;
    };
    const Case cases[] = {
        {"Ctrl+B after plain text", 0, 4, {Qt::Key_B}, false, bold, true},
        {"Ctrl+I after plain text", 0, 4, {Qt::Key_I}, false, italic, true},
        {"Ctrl+U after plain text", 0, 4, {Qt::Key_U}, false, underlined, true},
        {"Ctrl+B after a link", 1, 9, {Qt::Key_B}, false, bold, true},
        {"Ctrl+B after bold text: plain", 3, 6, {Qt::Key_B}, false, bold, false},
        {"Ctrl+B twice: as it was", 0, 4, {Qt::Key_B, Qt::Key_B}, false, bold, false},
        {"the caret moved: forgotten", 0, 2, {Qt::Key_B}, true, bold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const QString before = f.editor.Document().Main().Item(c.item).text;
        f.editor.SetCaret({&f.editor.Document().Main(), c.item, c.offset});
        f.editor.setFocus();
        for (int key : c.keys)
            QTest::keyClick(&f.editor, Qt::Key(key), Qt::ControlModifier);
        if (c.moveAway) {
            QTest::keyClick(&f.editor, Qt::Key_Right);
            QTest::keyClick(&f.editor, Qt::Key_Left);
        }
        EXPECT_EQ(c.has(f.editor.Style().Text(f.editor.CurrentTextStyle())), c.typedHasIt)
            << "the caret shows the style typing takes";
        QTest::keyClicks(&f.editor, QStringLiteral("abc"));
        const RvDocument& doc = f.editor.Document();
        const RvPart& m = doc.Main();
        int at = -1;
        for (int i = 0; i < m.ItemCount(); ++i)
            if (m.Item(i).text.contains(QStringLiteral("abc")))
                at = i;
        ASSERT_GE(at, 0);
        const RvItem& typed = m.Item(at);
        EXPECT_EQ(c.has(doc.Style().Text(typed.styleNo)), c.typedHasIt);
        if (c.typedHasIt) {
            EXPECT_EQ(typed.text, QStringLiteral("abc")) << "a run of its own";
            EXPECT_EQ(m.Item(c.item).text, before) << "the text before keeps its look";
        }
    }
}

TEST(RvEditorTyping, KeyFilterMaySwallowKeys)
{
    Fixture f;
    std::vector<int> seen;
    f.editor.OnKeyFilter = [&](QKeyEvent& e) {
        seen.push_back(e.key());
        return e.key() == Qt::Key_Backspace;
    };
    f.editor.SetCaret({&f.editor.Document().Main(), 0, 4});
    QTest::keyClick(f.editor.viewport(), Qt::Key_Backspace);
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("a"));
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Backspace, Qt::Key_A}));
    EXPECT_EQ(f.editor.Document().Main().Item(0).text, QStringLiteral("See a"));
}
