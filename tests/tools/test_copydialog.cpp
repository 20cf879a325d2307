// The copy dialog on real widgets: predefined formats and typed templates, range stepping,
// list mode, the live preview, Cancel, and the dialog opened by a copy with Ctrl held.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include "CopyFixture.h"
#include "RvReader.h"
#include "TBibleMenu.h"
#include "TLangFormTranslator.h"
#include <QFile>

using namespace CopyTest;

namespace {

// Works the copy dialog as a user does, with keys, clicks and wheel turns, then compares its
// fields, its preview, the saved settings and the clipboard. Open prepares the one shared dialog
// instance for a range and shows it, and the other helpers act on that instance. Because the
// instance is reused, a test can close it and open it again to see which choices were kept. Most
// checks of the output read the preview document in the reader, while PastedText and Clip show
// what a copy really placed.
class CopyDialog : public CopyFixture {
protected:
    // PrepareDialog has to come before show, since it sets the range, the chosen Bible and the
    // list of Bibles on offer. A null Bible means kjv. The wait is there because keys and focus
    // need a window that is on screen. It is checked with EXPECT, as an ASSERT cannot be used in a
    // function that returns a value.
    TfrmCopyVerses* Open(const TBCVR& range, TVolume* bible = nullptr)
    {
        TfrmCopyVerses* d = TfrmCopyVerses::Instance();
        d->PrepareDialog(range, bible ? bible : kjv, {}, {kjv, web});
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }
    // Home goes to entry 0 and each Down moves one further, so index 4 takes four of them and the
    // formats in between are selected on the way. Keys make the box report a user's choice, which
    // setCurrentIndex would not do.
    static void ChooseFormat(TfrmCopyVerses* d, int index)
    {
        d->cmbFormats->setFocus();
        QTest::keyClick(d->cmbFormats, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(d->cmbFormats, Qt::Key_Down);
    }
    // Deletes before typing, so that an empty text really empties the field. The rest arrives key
    // by key, and the dialog sees each unfinished template on the way.
    static void Retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Sends one wheel event to the middle of the widget. A notch is 120: positive turns away from
    // the user, negative towards the user.
    static void Wheel(QWidget* w, int notch)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    // Distinct verses in the preview, from the verse tags the renderer leaves.
    static int PreviewVerses(TfrmCopyVerses* d)
    {
        // Keeps the verse values in document order, so that the last entry can be compared with
        // the next item.
        QByteArrayList seen;
        for (const RvItem& item : d->reader->Document().Main().Items) {
            const qsizetype at = item.tag.indexOf("|verse:");
            if (at >= 0) {
                // Skips the seven characters of "|verse:" and takes what stands before the next
                // bar.
                const QByteArray verse = item.tag.mid(at + 7).split('|').front();
                // One verse can consist of several items, for example its number and its text.
                // Only the last value is compared, so a run of items counts once, but a verse that
                // came back later would count again.
                if (seen.isEmpty() || seen.back() != verse)
                    seen << verse;
            }
        }
        return int(seen.size());
    }
    static QString PreviewText(TfrmCopyVerses* d) { return RvPlainText::FromDocument(d->reader->Document()); }
};

TEST_F(CopyDialog, FormatChoiceSetsTheTemplates)
{
    // Each row gives a position in the format list and the three templates it must put into the
    // fields. The last row goes back to entry 1, the one selected when nothing is saved.
    const struct {
        const char* name;
        int index;
        const char* before;
        const char* after;
        const char* chapter;
    } cases[] = {
        {"single block of text", 6, "", " ", ""},
        {"verse numbers and a chapter line", 9, "%v ", " ", "%n%b %c%n"},
        {"references only", 14, "%b %c:%v; ", "", ""},
        {"reference and translation", 1, "(%b %c:%v [%t])%n", "%n%n", ""},
    };
    TfrmCopyVerses* d = Open(Range(43, 3, 16));
    EXPECT_EQ(d->cmbFormats->currentIndex(), 1) << "without saved settings";
    for (const auto& c : cases) {
        ChooseFormat(d, c.index);
        EXPECT_EQ(d->cmbFormats->currentIndex(), c.index) << c.name;
        EXPECT_EQ(d->txtBefore->text(), c.before) << c.name;
        EXPECT_EQ(d->txtAfter->text(), c.after) << c.name;
        EXPECT_EQ(d->txtChapter->text(), c.chapter) << c.name;
    }
    ChooseFormat(d, 14);
    EXPECT_FALSE(d->cmdRefsOnly->isChecked()) << "the pattern does not ask for references only";
    // This format changes only the templates. The switch for references only stays off, so the
    // verse text still follows "John 3:16; " in the preview.
    EXPECT_TRUE(PreviewText(d).contains("John 3:16; \u00B6 For God")) << PreviewText(d).toStdString();
}

TEST_F(CopyDialog, TypedTemplatesSelectTheirFormat)
{
    // A format is recognised by its three templates together. Index 15 is the entry for templates
    // that match no predefined pattern.
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* chapter;
        int index;
    } cases[] = {
        {"chapter:verse with paragraphs", "(%c:%v) ", "%n%n", "", 5},
        {"single block with new lines", "", "%n", "", 7},
        {"with a chapter line", "%v. ", "%n%n", "%n%b %c%n", 11},
        {"no such pattern", "[%v] ", "%n", "", 15},
    };
    TfrmCopyVerses* d = Open(Range(43, 3, 16));
    for (const auto& c : cases) {
        // While the fields are filled one after another, their mix may match some other format for
        // a moment. The selection is therefore checked after the third field, and the typed text
        // must have survived any change of selection.
        Retype(d->txtChapter, c.chapter);
        Retype(d->txtBefore, c.before);
        Retype(d->txtAfter, c.after);
        EXPECT_EQ(d->cmbFormats->currentIndex(), c.index) << c.name;
        EXPECT_EQ(d->txtBefore->text(), c.before) << c.name << ": typing is never overwritten";
    }
    EXPECT_TRUE(PreviewText(d).startsWith("[16] \u00B6 For God")) << PreviewText(d).toStdString();

    // A placeholder from the button's menu goes in at the caret, the caret behind it.
    Retype(d->txtBefore, "<> ");
    // The caret goes between the two brackets. Inserting "%c" at position 1 gives "<%c> " and
    // moves the caret to 1 + 2 = 3.
    d->txtBefore->setCursorPosition(1);
    QTest::mouseClick(d->cmdFmtBefore, Qt::LeftButton);
    ASSERT_TRUE(d->popupFormat->isVisible());
    d->popupFormat->findChild<QAction*>("mnuChapter")->trigger();
    d->popupFormat->close();
    EXPECT_EQ(d->txtBefore->text(), "<%c> ");
    EXPECT_EQ(d->txtBefore->cursorPosition(), 3);
}

TEST_F(CopyDialog, CancelWritesTheSettingsAndCopiesNothing)
{
    TfrmCopyVerses* d = Open(Range(43, 3, 16));
    ChooseFormat(d, 4);
    // After these two clicks header and footer are both on, as the paste further down shows.
    QTest::mouseClick(d->chkHeader, Qt::LeftButton);
    QTest::mouseClick(d->chkFooter, Qt::LeftButton);
    Retype(d->txtFooterFormat, " - %r");
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    // The text that was on the clipboard before must still be there: Cancel saves the choices but
    // does not copy.
    EXPECT_EQ(Clip()->text(), "from another program");
    EXPECT_EQ(ReadConfigInteger("style", "CopyVerses", -1), 4);
    EXPECT_TRUE(ReadConfigBool("header", "CopyVerses", false));
    EXPECT_EQ(ReadConfigString("before", "CopyVerses", {}), "\"(%c:%v) \"") << "quoted: the blank survives";
    EXPECT_EQ(ReadConfigString("footer.pat", "CopyVerses", {}), "\" - %r\"");

    // The next show starts from what was written; Copy and Close places the range.
    d = Open(Range(43, 3, 16, 3, 17));
    EXPECT_EQ(d->cmbFormats->currentIndex(), 4);
    EXPECT_EQ(d->txtBefore->text(), "(%c:%v) ");
    QTest::mouseClick(d->cmdCopyAndClose, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    const QString text = PastedText();
    // The header line comes first and ends in a line break, then the first verse with its "(3:16)
    // " from format 4. The second verse follows on the same line after a blank, and the typed
    // footer closes the text.
    EXPECT_TRUE(text.startsWith("John 3:16-17 (" + kjv->ShortTitle + ")\n(3:16) ")) << text.toStdString();
    EXPECT_TRUE(text.contains(" (3:17) For God sent")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" - John 3:16-17")) << text.toStdString();
    // The job behind the copy stays available and holds the range the dialog was opened with the
    // second time.
    ASSERT_TRUE(TfrmCopyVerses::CurrentJob());
    EXPECT_TRUE(SameBcvr(TfrmCopyVerses::CurrentJob()->Range, Range(43, 3, 16, 3, 17)));
}

TEST_F(CopyDialog, ListModeDisablesRangeBibleAndHeaderControls)
{
    keys = Qt::ControlModifier;
    // Tells whether the timer's function got to its end. A failed ASSERT in there leaves only that
    // function, so the test itself would go on without noticing.
    bool checked = false;
    // Has to be queued before CopyRanges, which returns only after the dialog is closed. The timer
    // fires while the dialog is open, checks it and closes it with Copy and Close.
    QTimer::singleShot(0, [&] {
        TfrmCopyVerses* d = TfrmCopyVerses::Existing();
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_TRUE(d->IsListMode());
        // A list brings its own verses and Bibles and has no header or footer, so these controls
        // have nothing to act on. The verse templates still apply and stay enabled.
        for (QWidget* w : std::initializer_list<QWidget*>{d->sbFrom, d->sbTo, d->cmbVol, d->chkHeader, d->chkFooter,
                                                          d->txtHeaderFormat})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d->txtBefore->isEnabled());
        // John 3:16-18 gives three verses and Psalm 23:1 one.
        EXPECT_EQ(PreviewVerses(d), 4);
        QTest::mouseClick(d->cmdCopyAndClose, Qt::LeftButton);
        checked = true;
    });
    TfrmCopyVerses::CopyRanges({kjv, web}, {Range(43, 3, 16, 3, 18), Range(19, 23, 1)});
    ASSERT_TRUE(checked) << "Ctrl opened the dialog";
    const auto job = TfrmCopyVerses::CurrentJob();
    ASSERT_TRUE(job);
    // The job holds the list verse by verse, with a Bible for each entry in the parallel list.
    EXPECT_EQ(job->Ranges.size(), 4u) << "the list, not From..To";
    EXPECT_EQ(job->Volumes, TVolumes({kjv, kjv, kjv, web}));
    EXPECT_TRUE(job->Templates.Header.isEmpty());
    EXPECT_FALSE(TfrmCopyVerses::Existing()->IsListMode()) << "the next show is a single range again";
}

TEST_F(CopyDialog, PreviewShowsAtMost51VersesAndTheCopyAll)
{
    // Genesis 1 to 3 has 31 + 25 + 24 = 80 verses, well beyond the preview's limit.
    TfrmCopyVerses* d = Open(Range(1, 1, 1, 3, 24));
    EXPECT_EQ(d->lblRangeCount->text(), "(80 verses)");
    EXPECT_EQ(PreviewVerses(d), TfrmCopyVerses::PreviewMaxVerses);
    QTest::mouseClick(d->cmdCopy, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible()) << "Copy leaves the dialog open";
    const QString text = PastedText();
    // Genesis 3:24 is the 80th verse, so its reference in the paste shows that the limit applies
    // to the preview alone.
    EXPECT_TRUE(text.contains("Genesis 3:24") || text.contains("Gen 3:24")) << "every verse is copied";
}

TEST_F(CopyDialog, TextOnlyPreviewAndAdvancedItems)
{
    TfrmCopyVerses* d = Open(Range(43, 3, 16, 3, 17));
    EXPECT_TRUE(d->optFontSizeItem->isEnabled());
    // Taken before the switch, to show that text only drops the formatting but not a word of the
    // text.
    const QString formatted = PreviewText(d);
    d->cmdAsTextOnly->trigger();
    // Font sizes and bold mean nothing in plain text, so these items are greyed out while text
    // only is on; the second trigger below turns it off and brings them back.
    for (QAction* a : {d->optFontSizeItem, d->optHeaderFontSizeItem, d->optFooterFontSizeItem, d->cmdBoldNonVerse})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (const RvItem& item : d->reader->Document().Main().Items)
        EXPECT_EQ(item.styleNo, 0) << "no formatting in a text-only preview";
    EXPECT_EQ(PreviewText(d).trimmed(), formatted.trimmed());
    d->cmdAsTextOnly->trigger();
    EXPECT_TRUE(d->cmdBoldNonVerse->isEnabled());
}

// The Bible's Strong's numbers and paragraph signs can be left out: the preview shows it
// at once, the copy follows, and the choice is kept for the next copy.
TEST_F(CopyDialog, StrongsNumbersAndParagraphSignsCanBeLeftOut)
{
    // Has to be set before the dialog opens, because the first preview is rendered with it.
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), true);
    static const QRegularExpression strongs(QStringLiteral("\\b[GH]?\\d{3,4}\\b"));
    TfrmCopyVerses* d = Open(Range(43, 3, 16));
    // Makes sure that both kinds of marks are there at first; otherwise the checks for their
    // absence would prove nothing.
    ASSERT_TRUE(PreviewText(d).contains(strongs));
    ASSERT_TRUE(PreviewText(d).contains(u'\u00B6'));
    d->cmdNoStrongs->trigger();
    EXPECT_FALSE(PreviewText(d).contains(strongs)) << PreviewText(d).toStdString();
    EXPECT_TRUE(PreviewText(d).contains(u'\u00B6'));
    d->cmdNoParaMarks->trigger();
    EXPECT_FALSE(PreviewText(d).contains(u'\u00B6'));
    QTest::mouseClick(d->cmdCopyAndClose, Qt::LeftButton);
    const QString text = PastedText();
    EXPECT_TRUE(text.contains("loved")) << text.toStdString();
    EXPECT_FALSE(text.contains(strongs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u'\u00B6')) << text.toStdString();
    EXPECT_TRUE(ReadConfigBool("no.strongs", "CopyVerses", false));
    EXPECT_TRUE(ReadConfigBool("no.para.marks", "CopyVerses", false));
    // The default passed here is the opposite of the expected value, so the check also shows that
    // the unused switch was written as false and is not just missing.
    EXPECT_FALSE(ReadConfigBool("no.morph", "CopyVerses", true));
    d = Open(Range(43, 3, 16));
    EXPECT_TRUE(d->cmdNoStrongs->isChecked() && d->cmdNoParaMarks->isChecked()) << "kept for the next copy";
    GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), false);
}

TEST_F(CopyDialog, WheelAndPageKeysStepTheRange)
{
    // From and To both start at the last verse, MaxVerseIndex. To moves back by one and takes From
    // with it, then From goes back one more and To forward by one. The range ends as MaxVerseIndex
    // - 2 to MaxVerseIndex, which is three verses.
    TfrmCopyVerses* d = Open(VerseIndexToBcvr(MaxVerseIndex));
    Wheel(d->sbFrom, -120);  // towards the user: the next verse
    EXPECT_EQ(d->FromVerse(), MaxVerseIndex) << "the last verse stays";
    Wheel(d->sbTo, 120);
    EXPECT_EQ(d->ToVerse(), MaxVerseIndex - 1);
    EXPECT_EQ(d->FromVerse(), MaxVerseIndex - 1) << "To moved before From pulls From along";
    d->sbFrom->setFocus();
    QTest::keyClick(d->sbFrom, Qt::Key_PageUp);
    EXPECT_EQ(d->FromVerse(), MaxVerseIndex - 2);
    QTest::keyClick(d->sbTo, Qt::Key_PageDown);
    EXPECT_EQ(d->ToVerse(), MaxVerseIndex);
    EXPECT_EQ(d->lblRangeCount->text(), "(3 verses)");
    EXPECT_EQ(d->sbTo->text(), "To: [Revelation 22:21]");

    // Genesis 1:1 has index 1, the lowest that From reaches by stepping.
    d = Open(Range(1, 1, 1));
    Wheel(d->sbFrom, 120);
    EXPECT_EQ(d->FromVerse(), 1) << "the first verse stays";
    QTest::mouseClick(d->cmdResetRange, Qt::LeftButton);
    // Index 0 means that no range is set. The preview is then empty and Copy leaves the clipboard
    // as it was.
    EXPECT_EQ(d->FromVerse(), 0);
    EXPECT_EQ(PreviewVerses(d), 0) << "nothing to preview";
    QTest::mouseClick(d->cmdCopy, Qt::LeftButton);
    EXPECT_EQ(Clip()->text(), "from another program") << "no range: nothing copied";
}

TEST_F(CopyDialog, BibleMenuAndChooserSetTheRangeAndBible)
{
    TfrmCopyVerses* d = Open(Range(43, 3, 16));
    // A click on the To button opens the Bible menu for the end of the range.
    QTest::mouseClick(d->sbTo, Qt::LeftButton);
    TBibleMenu* menu = d->BibleMenu();
    ASSERT_TRUE(menu);
    menu->BuildVerses(43, 3);
    TBibleMenuGrid* verses = menu->VerseLevel();
    ASSERT_TRUE(verses);
    // The cells count from 0, so cell 14 is verse 15, which lies before From at verse 16. Picking
    // cell 17 sets verse 18 and makes 16 to 18 the range.
    EXPECT_FALSE(verses->Cell(14).Enabled) << "To offers only verses from From on";
    verses->Pick(17);
    menu->close();
    EXPECT_EQ(d->ToVerse(), BibleRender::Vi(43, 3, 18));
    EXPECT_EQ(d->lblRangeCount->text(), "(3 verses)");
    // One step down leads from kjv to web, the order in which Open offers them. The first format
    // writes the short title in brackets, so the change of Bible is visible in the preview.
    d->cmbVol->setFocus();
    QTest::keyClick(d->cmbVol, Qt::Key_Down);
    EXPECT_EQ(d->ChosenBible(), web);
    EXPECT_TRUE(PreviewText(d).contains("[" + web->ShortTitle + "]")) << PreviewText(d).toStdString();
}

} // namespace

namespace {

// Applies the built-in English texts to the dialog. The number of lines applied must equal the
// number in the section, so a line whose control was renamed or removed makes the test fail.
TEST_F(CopyDialog, TheEnglishLanguageFileNamesEveryControlAndKeepsTheFormats)
{
    QFile file(QStringLiteral(":/DEFAULT_LNG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TLngFile lng;
    lng.LoadFromBytes(file.readAll());
    const TLngFile::TSection* section = lng.Section("TfrmCopyVerses");
    ASSERT_TRUE(section);
    TfrmCopyVerses* d = TfrmCopyVerses::Instance();
    auto items = [](QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    // Both lists are copied before the language file is applied, because it works on these same
    // boxes. Neither the format names nor the patterns may change through it.
    const QStringList names = items(d->cmbFormats), patterns = items(d->FormatPatterns);
    EXPECT_EQ(ApplyLngFormSection(d, *section), int(section->Lines.size())) << "every line reaches a control";
    EXPECT_EQ(items(d->cmbFormats), names);
    EXPECT_EQ(items(d->FormatPatterns), patterns);
    EXPECT_EQ(d->windowTitle(), "Copy verses");
}

} // namespace
