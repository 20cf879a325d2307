// Copying verses without the dialog: templates, the saved settings a direct copy uses,
// list copies taking each verse from its own Bible, the formats offered and rendered only
// when a program asks, and the copy keeping the settings it was made with.
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include "CopyFixture.h"

using namespace CopyTest;

namespace {

// Copies verses through the static calls of TfrmCopyVerses and reads back what a pasting program
// would get. Where a test needs its own settings, it writes them with SetCopy before the copy,
// because a copy keeps the ones it was made with. The clipboard is then read through PastedText or
// Clip. A format is rendered when its data is asked for, not when the copy is placed, so some
// tests count renders or change settings between copy and paste. The held modifier keys come from
// the variable keys, which decides whether a copy would open the dialog.
class Copy : public CopyFixture {};

TEST_F(Copy, DirectSingleVerseWithDefaultSettings)
{
    // The two flags keep the header and the footer out when true. With both false the settings
    // decide, and the defaults give no header but a footer with the reference and the Bible's
    // short title.
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), false, false);
    EXPECT_EQ(PastedText(),
              "John 3:16 \u00B6 For God so loved the world, that he gave his only begotten Son, that whosoever believeth "
              "in him should not perish, but have everlasting life.\n (John 3:16, "
                  + kjv->ShortTitle + ")");
}

TEST_F(Copy, Templates)
{
    // The templates are stored in quotes, which are not part of the output and keep blanks at the
    // ends. In the second case the range runs from Genesis 1:31 to 2:1: the chapter template is
    // written before verse 1 only, so "[Gen 2]" appears between the two verses and nothing
    // precedes verse 31. In the third, "%%" becomes one percent sign and the unknown "%q"
    // vanishes, which leaves "100% 16|". In the fourth, "%r" is empty within a verse template.
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* chapter;
        TBCVR range;
        QStringList lines;
    } cases[] = {
        {"reference before each verse", "\"%b %c:%v \"", "\"%n\"", "", Range(43, 3, 16, 3, 17),
         {"John 3:16 \u00B6 For God so loved", "John 3:17 For God sent not"}},
        {"chapter line before verse 1 only", "\"%v \"", "\"%n\"", "\"[%b %c]%n\"", Range(1, 1, 31, 2, 1),
         {"31 And God saw", "[Gen 2]", "1 Thus the heavens"}},
        {"double percent and unknown letters", "\"100%% %q%v|\"", "\"%n\"", "", Range(43, 3, 16),
         {"100% 16|\u00B6 For God so loved"}},
        {"no range in the verse templates", "\"<%r>\"", "\"%n\"", "", Range(43, 3, 16), {"<>\u00B6 For God so loved"}},
    };
    for (const auto& c : cases) {
        // Before, after and chapter are written anew for each case, the empty chapter template
        // included, so nothing from the previous case carries over.
        SetCopy("before", QString::fromLatin1(c.before));
        SetCopy("after", QString::fromLatin1(c.after));
        SetCopy("chapter", QString::fromLatin1(c.chapter));
        SetCopy("footer", "0");
        TfrmCopyVerses::CopyRange({kjv}, c.range, true, true);
        // Empty parts are dropped because "%n" after the last verse would otherwise add a line
        // without text.
        const QStringList lines = PastedText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name << ": " << PastedText().toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i])) << c.name << ": " << lines[i].toStdString();
    }
    EXPECT_FALSE(PastedText().contains("[Gen 1]"));
}

TEST_F(Copy, HeaderAndFooterFollowTheSettingsAndTheCallersFlags)
{
    // The header is off by default and has to be switched on before its pattern has an effect. In
    // a header "%r" stands for the whole copied range.
    SetCopy("header", "1");
    SetCopy("header.pat", "== %r ==%n");
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), false, false);
    EXPECT_TRUE(PastedText().startsWith("== John 3:16 ==\n")) << PastedText().toStdString();
    EXPECT_TRUE(PastedText().endsWith("(John 3:16, " + kjv->ShortTitle + ")"));
    // The settings still ask for a header here, so this shows that the caller's flags win over
    // them.
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), true, true);
    EXPECT_TRUE(PastedText().startsWith("John 3:16 \u00B6 For God")) << "the caller keeps both out";
    EXPECT_FALSE(PastedText().contains("(John 3:16,"));
}

TEST_F(Copy, ListCopyHasNoHeaderOrFooterAndTakesEachVerseFromItsBible)
{
    // Both are switched on so that their absence from the list copy means something: four lines
    // remain, one for each verse.
    SetCopy("header", "1");
    SetCopy("footer", "1");
    // The short title at the end of each line shows which Bible the verse was taken from.
    SetCopy("after", "\" [%t]%n\"");
    // Ranges and Bibles pair up by position: John 3:16-18 is read from the first Bible and gives
    // three lines, Psalm 23:1 from the second and gives one.
    TfrmCopyVerses::CopyRanges({kjv, web}, {Range(43, 3, 16, 3, 18), Range(19, 23, 1)});
    const QStringList lines = PastedText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << PastedText().toStdString();
    const QString k = " [" + kjv->ShortTitle + "]", w = " [" + web->ShortTitle + "]";
    EXPECT_TRUE(lines[0].startsWith("John 3:16 \u00B6 For God so loved") && lines[0].endsWith(k)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("John 3:17 For God sent not") && lines[1].endsWith(k)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("John 3:18") && lines[2].endsWith(k)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Ps 23:1") && lines[3].endsWith(w)) << lines[3].toStdString();

    // ExpandToVerses fills two parallel lists with one entry per verse. Three ranges meet two
    // Bibles here: 3 + 1 + 1 verses make five entries, and the fifth, Genesis 1:1, has no Bible at
    // its position and falls back to the first.
    TVolumes volumes;
    TBCVRs verses;
    TfrmCopyVerses::ExpandToVerses({kjv, web}, {Range(43, 3, 16, 3, 18), Range(19, 23, 1), Range(1, 1, 1)}, volumes,
                                   verses);
    EXPECT_EQ(volumes, TVolumes({kjv, kjv, kjv, web, kjv})) << "ranges beyond the Bibles take the first";
    EXPECT_EQ(verses.size(), 5u);
}

TEST_F(Copy, FormatsOfferedAndRenderedOnlyWhenAsked)
{
    // The text-only setting wins over the three format switches. Rich text brings RTF and HTML
    // together, and either of the two text switches is enough for plain text. With all of them off
    // no format is offered.
    const struct {
        const char* name;
        bool textOnly, rtf, unicode, text;
        QStringList formats;
    } cases[] = {
        {"defaults", false, true, true, true, {"text/rtf", "text/html", "text/plain"}},
        {"text only", true, true, true, true, {"text/plain"}},
        {"only the code-page text setting", false, false, false, true, {"text/plain"}},
        {"only rich text", false, true, false, false, {"text/rtf", "text/html"}},
        {"nothing", false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SetCopy("astext.only", c.textOnly ? "1" : "0");
        RenderTest::SetGeneral("clipboard.format.bible.rtf", c.rtf ? "1" : "0");
        RenderTest::SetGeneral("clipboard.format.bible.unicode", c.unicode ? "1" : "0");
        RenderTest::SetGeneral("clipboard.format.bible.text", c.text ? "1" : "0");
        // RenderCount keeps running across the cases, so only the difference from this value
        // counts.
        const int renders = VerseCopy::RenderCount;
        TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16, 3, 18), false, false);
        // With nothing offered the clipboard may have no data object, which counts as an empty
        // list. The loop below then has no formats and never touches the pointer.
        EXPECT_EQ(Clip() ? Clip()->formats() : QStringList(), c.formats) << c.name;
        EXPECT_EQ(VerseCopy::RenderCount, renders) << c.name << ": nothing rendered when placed";
        for (const QString& format : c.formats) {
            const QByteArray data = Clip()->data(format);
            const bool looksRight = format == "text/rtf"    ? data.startsWith("{\\rtf")
                                    : format == "text/html" ? data.contains("<html") && data.contains("John 3:16")
                                                            : data.startsWith("John 3:16");
            EXPECT_TRUE(looksRight) << c.name << " " << format.toStdString();
            // Asking a second time must give the same bytes without another render. With the
            // defaults, six requests for three formats raise the count by three.
            EXPECT_EQ(Clip()->data(format), data);
        }
        EXPECT_EQ(VerseCopy::RenderCount, renders + c.formats.size()) << c.name << ": once per format asked";
    }
    // Compared after all five cases, so a suspend without its resume in any one of them would show
    // up here.
    EXPECT_EQ(tools.Suspended, tools.Resumed);
    EXPECT_GT(tools.Suspended, 0) << "the viewer is kept from reacting to the program's own copy";
}

TEST_F(Copy, LaterSettingChangesDoNotChangeThePaste)
{
    // The first copy is only there to supply the expected text. Reading it has already rendered
    // it, so a second copy is made and left unread while the settings change; its paste then shows
    // whether it held on to its own settings.
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), true, true);
    const QString text = PastedText();
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), true, true);
    SetCopy("refs.only", "1");
    SetCopy("font.size", "30");
    SetCopy("bold.non.verse", "0");
    EXPECT_EQ(PastedText(), text);
    const QByteArray rtf = Clip()->data("text/rtf");
    // RTF gives font sizes in half points: 10 points is \fs20, and the size of 30 set afterwards
    // would be \fs60.
    EXPECT_TRUE(rtf.contains("\\fs20")) << "the verse text at the size of the copy";
    EXPECT_FALSE(rtf.contains("\\fs60"));
    EXPECT_TRUE(rtf.contains("\\b")) << "numbers still bold";
}

TEST_F(Copy, ShortcutCopiesDirectlyEvenWithCtrl)
{
    // Ctrl alone would open the dialog for a list copy. The shortcut object suppresses that while
    // it exists, so the copy has to happen inside its scope, and the inner block ends it before
    // the Ctrl with Shift case.
    keys = Qt::ControlModifier;
    {
        const StudyTools::TShortcutCopy shortcut;
        TfrmCopyVerses::CopyRanges({kjv}, {Range(43, 3, 16)});
    }
    EXPECT_TRUE(PastedText().startsWith("John 3:16 \u00B6 For God")) << "no dialog";
    keys = Qt::ControlModifier | Qt::ShiftModifier;
    TfrmCopyVerses::CopyRanges({kjv}, {Range(43, 3, 17)});
    EXPECT_TRUE(PastedText().startsWith("John 3:17")) << "Shift with Ctrl copies a list directly";
    // An empty Bible list must leave the clipboard alone, so John 3:17 from the copy before is
    // still there.
    TfrmCopyVerses::CopyRanges({}, {Range(43, 3, 18)});
    EXPECT_TRUE(PastedText().startsWith("John 3:17")) << "no Bible: nothing copied";
}

TEST_F(Copy, PlainTextLinesEndAsOnThisSystem)
{
    // A word processor or editor here would show a stray ^M at each CR.
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16, 3, 17), true, true);
    const QString text = Clip()->text();
    EXPECT_TRUE(text.contains(u'\n')) << text.toStdString();
    EXPECT_FALSE(text.contains(u'\r')) << text.toStdString();
}

TEST_F(Copy, OwnedCopyIsRenderedBeforeExit)
{
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), true, true);
    // Text and RTF are read first to have something to compare with once the clipboard's data
    // object has been replaced.
    const QString text = PastedText();
    const QByteArray rtf = Clip()->data("text/rtf");
    TfrmCopyVerses::RenderOwnedCopy();
    // The cast tells the two kinds of data apart: TVerseCopyMimeData renders on request and needs
    // the running program, while its replacement already holds the finished bytes for the same
    // three formats.
    EXPECT_EQ(qobject_cast<const TVerseCopyMimeData*>(Clip()), nullptr) << "a plain copy the desktop can keep";
    EXPECT_EQ(Clip()->formats(), QStringList({"text/rtf", "text/html", "text/plain"}));
    EXPECT_EQ(PastedText(), text);
    EXPECT_EQ(Clip()->data("text/rtf"), rtf);

    // Now the clipboard no longer holds a verse copy, and rendering at exit must not put the old
    // one back.
    QGuiApplication::clipboard()->setText(QStringLiteral("someone else's"));
    TfrmCopyVerses::RenderOwnedCopy();
    EXPECT_EQ(Clip()->text(), "someone else's") << "another program's copy stays untouched";
}

} // namespace

// What the copy dialog can leave out of the Bible's own markup, in every format.
TEST_F(Copy, StrongsNumbersAndParagraphSignsCanBeLeftOut)
{
    // This flag belongs to the Bible view's settings, not to the copy's. Without it the text has
    // no Strong's numbers that could be left out. The last line of the test turns it off again for
    // the tests that follow.
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), true);
    // Matches three or four digits as a word, with or without G or H in front. Chapter and verse
    // numbers such as 3 and 16 are too short to match.
    static const QRegularExpression strongs(QStringLiteral("\\b[GH]?\\d{3,4}\\b"));
    const struct {
        const char* name;
        bool noStrongs, noParaMarks;
    } cases[] = {
        {"everything the view shows", false, false},
        {"without Strong's numbers", true, false},
        {"without paragraph signs", false, true},
        {"without both", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The four combinations show that each switch removes its own marks and leaves the other's
        // in place.
        SetCopy("no.strongs", c.noStrongs ? "1" : "0");
        SetCopy("no.para.marks", c.noParaMarks ? "1" : "0");
        TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16), true, true);
        const QString text = PastedText();
        EXPECT_TRUE(text.contains("loved")) << text.toStdString();
        EXPECT_EQ(text.contains(strongs), !c.noStrongs) << text.toStdString();
        EXPECT_EQ(text.contains(u'\u00B6'), !c.noParaMarks) << text.toStdString();
        const QString html = Clip()->html();
        EXPECT_EQ(html.contains(u'\u00B6'), !c.noParaMarks);
        // The HTML is reduced to its text first, because a number in the markup, such as a font
        // weight of 700, would match the pattern too.
        EXPECT_EQ(QTextDocumentFragment::fromHtml(html).toPlainText().contains(strongs), !c.noStrongs);
    }
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), false);
}

// Rich text for a word processor: no link into this program, and Strong's numbers smaller
// than the verse text.
TEST_F(Copy, RichTextHasNoInternalLinksAndSmallStrongsNumbers)
{
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), true);
    TfrmCopyVerses::CopyRange({kjv}, Range(43, 3, 16, 3, 17), true, true);
    const QByteArray rtf = Clip()->data("text/rtf");
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_FALSE(rtf.contains("zv://")) << "links into the program lead nowhere elsewhere";
    EXPECT_FALSE(rtf.contains("HYPERLINK"));
    EXPECT_FALSE(Clip()->html().contains("zv://"));
    // Each raised run (the Strong's numbers) against the verse text's size (10 points).
    static const QRegularExpression raised(QStringLiteral("\\{[^{}]*\\\\super[^{}]*\\}"));
    // Captures the number behind \fs, which is in half points.
    static const QRegularExpression size(QStringLiteral("\\\\fs(\\d+)"));
    int runs = 0;
    // A raised run is a brace group without inner braces that contains \super. Its first \fs value
    // has to be below 20, the 10 points of the verse text; a run without a size of its own stops
    // the test.
    for (auto it = raised.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        const QRegularExpressionMatch fs = size.match(run.captured(0));
        ASSERT_TRUE(fs.hasMatch()) << run.captured(0).toStdString();
        EXPECT_LT(fs.captured(1).toInt(), 20) << run.captured(0).toStdString();
        ++runs;
    }
    // Without this count the loop would also pass if the RTF had no raised runs at all.
    EXPECT_GT(runs, 5) << "the Strong's numbers are raised runs";
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), false);
}
