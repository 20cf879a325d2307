// Printing from the program: the panes' Print commands and File > Print open the print
// preview on a copy of the pane's text; the preview's controls, the page setup dialog and
// the print dialog are driven as a user drives them, and the PDF that comes out is read
// back with poppler's tools.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include "IBiblePrintPreview.h"
#include "IShellQuestions.h"
#include "IStudyPanePrinter.h"
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "TfmVerseList.h"
#include "TVolume.h"
#include "uFrmPageSetup.h"
#include "uFrmPrintPreview.h"

namespace {

// The failure is recorded without ending the test, because a function that returns a value cannot
// use the ASSERT macros. The checks on the returned text then fail in their turn.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
int PdfPages(const QString& pdf)
{
    // The answer is -1 when pdfinfo reports no page count, for instance because no PDF was
    // written.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // Runs of spaces and line breaks become single spaces, so a phrase such as "Page 1 of 4" is
    // found however pdftotext laid it out.
    return RunTool("pdftotext", args << pdf << "-").simplified();
}
bool Landscape(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(RunTool("pdfinfo", {pdf}));
    // A file that cannot be read counts as not landscape, so the check for a landscape page fails
    // on it.
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// The fixture for printing from the running program. StartShown puts an answerer in the place of
// the user at the print dialog, WithPreview works inside the modal preview, and the fields at the
// end carry the wishes and findings between the test and the answerer.
class Printing : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // The commentary is put among the modules here, before a test calls StartShown, so that
        // the program finds it when it starts. The path in `program` ends with a slash.
        QFile::copy(ZvTest::SamplesDir() + "/mhcc.cmt.zvm", program + "Modules/mhcc.cmt.zvm");
        pdf = ZvTest::MakeTempDir("pdf") + "/out.pdf";
    }
    // The program started, its print dialog answered as a user printing to a PDF file
    // would.
    TMainReaderForm* StartShown()
    {
        // The base class brings the program up first; the answers are provided after that, before
        // a test can open a print dialog.
        TMainReaderForm* main = PortableProgram::StartShown();
        ZvTest::Provide<IShellQuestions>(&answers);
        return main;
    }
    class TPrintAnswers final : public IShellQuestions {
    public:
        explicit TPrintAnswers(Printing& test) : m_test(test) {}
        int RunDialog(QDialog& d) override
        {
            // The cast to a reference throws for another kind of dialog, so a question these tests
            // do not expect is not accepted unnoticed.
            auto& dialog = dynamic_cast<QPrintDialog&>(d);
            // Noted before the dialog is changed, so it shows what the program itself offered.
            m_test.dialogOffersRange = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
            // The output is set on the dialog's own printer, which sends the pages to the test's
            // file once the dialog counts as accepted.
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(m_test.pdf);
            // A fromPage of 0 leaves the range as the program set it. With 2 and 2 the dialog
            // answers with page 2 alone.
            if (m_test.fromPage > 0) {
                dialog.setPrintRange(QAbstractPrintDialog::PageRange);
                dialog.setFromTo(m_test.fromPage, m_test.toPage);
            }
            return int(QDialog::Accepted);
        }
        QString FileToWrite(QWidget*, const QString&, const QString&) override { return {}; }

    private:
        // Only the reference is kept on construction: `answers` is built before `pdf` and the page
        // fields, which are declared further down, so the constructor must not read them.
        Printing& m_test;
    } answers{*this};
    TfmBibleView* BibleAt(TMainReaderForm* main, int book, int chapter, int verse)
    {
        TfmBibleView* bible = main->EnsureActiveBiblePane();
        bible->GoToVerse(BcvToVerseIndex(MakeBcv(book, chapter, verse)));
        // Lets posted work run, so that the caller finds the pane settled at the verse.
        QCoreApplication::processEvents();
        return bible;
    }
    // Runs `command` (which opens the preview modally) and, inside the open preview, `use`;
    // the preview is closed afterwards. False when no preview opened.
    bool WithPreview(const std::function<void()>& command, const std::function<void(TfrmPrintPreview*)>& use)
    {
        // The command does not return while the modal preview is open, so the work inside it is
        // queued first. The zero timer fires once the preview's own event loop runs; `use` is
        // called there and the closing lets the command return.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            // The form can outlive its closing, so its existence alone is not enough: it must be
            // visible to count as opened.
            TfrmPrintPreview* preview = TfrmPrintPreview::Existing();
            if (!preview || !preview->isVisible())
                return;
            opened = true;
            // A failed ASSERT inside `use` leaves only that function. The close below still
            // happens, so the modal loop ends and the test goes on after WithPreview.
            use(preview);
            preview->cmdClose->trigger();
        });
        command();
        return opened;
    }
    static void Write(const char* key, const QString& value) { GetConfig()->WriteString("print", key, value); }
    // Selects the first "loved" of the reader's text (John 3:16), a selection of one
    // word; its start, not valid when the word is not there.
    static RvHit SelectLoved(RvReader* reader)
    {
        RvPart& mainPart = reader->Document().Main();
        for (int i = 0; i < mainPart.ItemCount(); ++i)
            if (mainPart.Items[size_t(i)].IsText() && mainPart.Items[size_t(i)].text.contains("loved")) {
                // The hit is a part, an item index and an offset in the item's text. "loved" has
                // five letters, so a word found at offset 8 is selected from 8 to 13.
                const RvHit at{&mainPart, i, int(mainPart.Items[size_t(i)].text.indexOf("loved"))};
                reader->SetSelection(at, RvHit{at.part, at.item, at.offset + 5});
                return at;
            }
        // A default hit answers false to Valid, which the tests assert on before they use the
        // selection.
        return {};
    }

    // The file the answered print dialog prints to. A second print in the same test writes to the
    // same name.
    QString pdf;
    // The range the answerer chooses in the dialog, counted from 1; 0 means no range is chosen.
    int fromPage = 0, toPage = 0;
    // Set each time the dialog is answered, so it speaks of the latest print.
    bool dialogOffersRange = false;
};

} // namespace

TEST(PrintPatterns, CodesAreReplacedCaseSensitively)
{
    struct Case {
        const char* name;
        const char* pattern;
        const char* expected;
    };
    // Page 3 of 7 throughout. A percent sign that starts no code stays as it is: in "%%p" the
    // first one is kept and the "%p" after it becomes 3, which gives "%3".
    for (const Case& c : {Case{"page of pages", "Page %p of %P", "Page 3 of 7"}, Case{"doubled percent", "%%p", "%3"},
                          Case{"no codes", "Zelvora", "Zelvora"}, Case{"unknown code stays", "%x %p", "%x 3"}})
        EXPECT_EQ(TfrmPrintPreview::ExpandPattern(QString::fromUtf8(c.pattern), 3, 7), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(PrintPatterns, HeaderTextsSurviveTheCodePageStoreAndAReload)
{
    const QString path = ZvTest::MakeTempDir("ini") + "/config.ini";
    struct Case {
        const char* name;
        QString text;
    };
    // The texts range from plain ASCII, which must be stored unchanged, to a character that takes
    // two QChars in UTF-16.
    const Case cases[] = {
        {"ascii stays as it is", QStringLiteral("- %p -")},
        {"greek", QStringLiteral("Κατὰ Ἰωάννην %p")},
        {"hebrew (bytes 1252 leaves undefined)", QStringLiteral("בְּרֵאשִׁית %P")},
        {"beyond the basic plane", QString::fromUtf8("\xF0\x9D\x90\x80 page %p")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The writing object is gone before the reading one opens the same path, so the text
            // compared has been through the file and not only through memory. UpdateFile is what
            // writes it out.
            TTntMemIniFile ini(path);
            ini.WriteString("print", "header", PageSetupText::Encode(c.text));
            ini.UpdateFile();
        }
        TTntMemIniFile again(path);
        EXPECT_EQ(PageSetupText::Decode(again.ReadString("print", "header", QString())), c.text);
    }
    EXPECT_EQ(PageSetupText::Encode(QStringLiteral("- %p -")), QStringLiteral("- %p -"));
}

TEST(PageSetupPapers, ThePrintersOwnPapersOrEverySizeForPdf)
{
    // The list for PDF output is the measure for the cases below that expect every size.
    const QList<QPageSize> all = TfrmPageSetup::PaperChoices(true, {});
    QList<int> allIds;
    for (const QPageSize& s : all)
        allIds << s.windowsId();
    ASSERT_TRUE(allIds.contains(QPageSize(QPageSize::A4).windowsId()));
    ASSERT_TRUE(allIds.contains(QPageSize(QPageSize::Letter).windowsId()));
    EXPECT_FALSE(allIds.contains(0)) << "only sizes that can be stored";
    // The 100 x 100 mm paper has no Windows id. As sizes are stored by that id, it must be missing
    // from the choices of the first case.
    const QList<QPageSize> printer{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter),
                                   QPageSize(QSizeF(100, 100), QPageSize::Millimeter, QStringLiteral("odd"))};
    struct TCase {
        const char* name;
        bool pdf;
        QList<QPageSize> printerSizes;
        QList<int> ids;
    };
    // PDF output ignores the printer's list, and an empty list falls back to every size. The ids
    // are compared as lists, so their order counts too.
    const TCase cases[] = {
        {"a printer offers its own papers", false, printer,
         {QPageSize(QPageSize::A4).windowsId(), QPageSize(QPageSize::Letter).windowsId()}},
        {"PDF output: every size", true, printer, allIds},
        {"a printer that names none: every size", false, {}, allIds},
    };
    for (const TCase& c : cases) {
        QList<int> ids;
        for (const QPageSize& s : TfrmPageSetup::PaperChoices(c.pdf, c.printerSizes))
            ids << s.windowsId();
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(Printing, EveryPrintCommandShowsAndFilePrintListsThePanes)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    ASSERT_NE(bible, nullptr);
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    EXPECT_TRUE(main->cmdPrint->menuAction()->isVisible());
    EXPECT_TRUE(bible->actBiblePrintText->isVisible());
    EXPECT_EQ(bible->actBiblePrintText->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(study->cmdPrint->isVisible());
    // The verse list is reached through its tab, so the tab is chosen before the list's own print
    // command is looked at.
    bible->FindTabByKind(vtList)->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(bible->VerseList(), nullptr);
    EXPECT_TRUE(bible->VerseList()->cmdPrint->isVisible());
    // Stands in for opening the menu: the entries are read after the signal has been handled,
    // without a popup on the screen.
    Q_EMIT main->cmdPrint->aboutToShow();
    QStringList targets;
    for (QAction* a : main->cmdPrint->actions())
        if (!a->isSeparator())
            targets << a->text();
    // Two entries are expected, one for the Bible pane and one for the study pane. The closing
    // dots announce that a window follows.
    ASSERT_EQ(targets.size(), 2) << targets.join('|').toStdString();
    EXPECT_TRUE(targets[0].endsWith("...")) << targets[0].toStdString();
    EXPECT_TRUE(main->cmdPrint->isEnabled());

    // The study pane's entry opens the preview on the study pane's text.
    QAction* studyEntry = nullptr;
    for (QAction* a : main->cmdPrint->actions())
        if (TMainReaderForm::MenuItemData<QWidget>(a) == study)
            studyEntry = a;
    ASSERT_NE(studyEntry, nullptr);
    // Starts as true so that the check below fails unless the preview really reported the box as
    // hidden.
    bool headerFooterShown = true;
    EXPECT_TRUE(WithPreview([&] { studyEntry->trigger(); },
                            [&](TfrmPrintPreview* p) { headerFooterShown = p->chkBHeaderFooter->isVisibleTo(p); }));
    EXPECT_FALSE(headerFooterShown) << "a study pane has no Bible header";
}

// Both panes print on Ctrl+P: the key prints the pane the keyboard is in, whichever pane
// the window made first.
TEST_F(Printing, CtrlPPrintsThePaneTheKeyboardIsIn)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(bible, nullptr);
    ASSERT_NE(study, nullptr);
    QStringList printed;
    // The Bible text's preview, in the program's own context, records instead of showing.
    struct TRecordingPreview : IBiblePrintPreview {
        QStringList& printed;
        explicit TRecordingPreview(QStringList& p) : printed(p) {}
        void PrintBibleText(TfmBibleView*) override { printed << "bible"; }
        void PrintVerseList(TfmVerseList*) override { printed << "list"; }
    } preview(printed);
    // Declared after the recorder it points to, so it is destroyed first and does not outlive it.
    // The same goes for the study printer below.
    const TProvided<IBiblePrintPreview> provided(&preview);
    struct TStudyPrinter final : IStudyPanePrinter {
        // Both recorders write to one list, so a key that printed both panes, or the same pane
        // twice, would show as two entries.
        explicit TStudyPrinter(QStringList& printed) : printed(printed) {}
        void PrintBookView(TfmBookView&) override { printed << "study"; }
        QStringList& printed;
    } studyPrinter(printed);
    const TProvided<IStudyPanePrinter> printing(&studyPrinter);
    struct Case {
        const char* name;
        QWidget* at;
        const char* expected;
    };
    // The Bible pane comes twice, before and after the study pane, so that an answer tied to the
    // pane made first, or to the one used last, fails in one of the cases.
    const Case cases[] = {
        {"in the Bible text", bible->reader, "bible"},
        {"in the study pane's text", study->reader, "study"},
        {"back in the Bible text", bible->reader, "bible"},
    };
    for (const Case& c : cases) {
        printed.clear();
        c.at->setFocus();
        QCoreApplication::processEvents();
        // Checked before the key is sent: without the focus in the right reader the case would say
        // nothing about where Ctrl+P goes.
        ASSERT_TRUE(c.at->hasFocus()) << c.name;
        QTest::keyClick(c.at, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(c.at, Qt::Key_F35);
        QCoreApplication::processEvents();
        EXPECT_EQ(printed, QStringList{QString::fromLatin1(c.expected)}) << c.name;
    }
}

TEST_F(Printing, BibleChapterPrintsWithPageNofMFooterAndChosenPages)
{
    TMainReaderForm* main = StartShown();
    // The settings are written before the preview opens, so that its first layout already has the
    // footer. Position 1 is the centre; 0 would be the left.
    Write("footer", QStringLiteral("Page %p of %P"));
    Write("footer.pos", QStringLiteral("1"));
    GetConfig()->WriteInteger("print", "zoom", 6);  // large text: John 3 takes several pages
    TfmBibleView* bible = BibleAt(main, 43, 3, 1);
    int pages = 0;
    QString comboFirst;
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); },
                            [&](TfrmPrintPreview* p) {
                                // The page maker, the page box and the preview widget must agree
                                // on the number of pages; it is kept for the comparison with the
                                // PDF after the preview has closed.
                                pages = p->PageMaker().PagesCount();
                                comboFirst = p->cmbPages->itemText(0);
                                EXPECT_EQ(p->cmbPages->count(), pages);
                                EXPECT_EQ(p->RVpp->pageCount(), pages);
                                p->cmdPrint->trigger();
                            }));
    // A second page is needed for the range printed further down.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(comboFirst, "Page 1");
    EXPECT_TRUE(dialogOffersRange);
    ASSERT_EQ(PdfPages(pdf), pages);
    // The first and the last page show both codes filled in: of four pages the last one reads
    // "Page 4 of 4".
    for (int n : {1, pages})
        EXPECT_TRUE(PdfText(pdf, n).contains(QStringLiteral("Page %1 of %2").arg(n).arg(pages))) << n;
    EXPECT_TRUE(PdfText(pdf, 1).contains("Nicodemus"));

    // A page range from the dialog prints those pages only.
    fromPage = 2;
    toPage = 2;
    // The first PDF is removed so that it cannot pass for the result of a print that wrote
    // nothing.
    QFile::remove(pdf);
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) { p->cmdPrint->trigger(); }));
    ASSERT_EQ(PdfPages(pdf), 1);
    // The single page still calls itself page 2 of the whole count: choosing a range does not
    // number the pages anew.
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Page 2 of %1").arg(pages)));
}

TEST_F(Printing, PageSetupMarginsOrientationAndGreekHeaderReachThePaperAndTheSettings)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleAt(main, 43, 3, 1);
    const QString greek = QStringLiteral("Κατὰ Ἰωάννην %p");
    bool setupOpened = false;
    QString footerShown;
    bool leftShown = false;
    QString sourceShown;
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); },
                            [&](TfrmPrintPreview* p) {
                                // The page setup is modal inside the modal preview, so its
                                // handling is queued in the same way as in WithPreview. It runs
                                // while the trigger of cmdPageSetup below is waiting, and the
                                // click on OK lets that return.
                                QTimer::singleShot(0, [&] {
                                    TfrmPageSetup* setup = p->findChild<TfrmPageSetup*>();
                                    if (!setup || !setup->isVisible())
                                        return;
                                    setupOpened = true;
                                    // A fresh installation: footer "- %p -", both positions left.
                                    footerShown = setup->txtFooter->text();
                                    leftShown = setup->optHL->isChecked() && setup->optFL->isChecked();
                                    // Stays empty when the box can be used, so the comparison with
                                    // "Automatic" checks the text and the disabled state at once.
                                    sourceShown = setup->cmbSource->isEnabled() ? QString() : setup->cmbSource->currentText();
                                    // The old value is selected first so that the typed digits
                                    // replace it instead of being added to it.
                                    setup->seLeft->selectAll();
                                    QTest::keyClicks(setup->seLeft, "50");
                                    setup->optLandscape->click();
                                    setup->txtHeader->setText(greek);
                                    setup->optHC->click();
                                    setup->txtFooter->setText(QStringLiteral("Seite %p"));
                                    setup->cmdOK->click();
                                });
                                p->cmdPageSetup->trigger();
                                // Printed from the same preview, so the new setup has to take
                                // effect without closing and opening it again.
                                p->cmdPrint->trigger();
                            }));
    ASSERT_TRUE(setupOpened);
    EXPECT_EQ(footerShown, "- %p -");
    EXPECT_TRUE(leftShown);
    EXPECT_EQ(sourceShown, "Automatic") << "the one paper source, shown and not to be chosen";
    TTntMemIniFile* ini = GetConfig();
    // The fallback values differ from the expected ones throughout, so a key that was not written
    // fails its check. Landscape is stored as false, a centred header as 1 and a left footer as 0.
    EXPECT_EQ(ini->ReadInteger("print", "margin.left", 0), 50);
    EXPECT_FALSE(ini->ReadBool("print", "orientation", true));
    EXPECT_EQ(ini->ReadInteger("print", "header.pos", -1), 1);
    EXPECT_EQ(ini->ReadInteger("print", "footer.pos", -1), 0);
    EXPECT_NE(ini->ReadString("print", "header", QString()), greek) << "stored through the code page";
    EXPECT_EQ(PageSetupText::Decode(ini->ReadString("print", "header", QString())), greek);
    EXPECT_FALSE(ini->ValueExists("print", "paper.source"));

    EXPECT_TRUE(Landscape(pdf));
    const QString page1 = PdfText(pdf, 1);
    EXPECT_TRUE(page1.contains(QStringLiteral("Κατὰ Ἰωάννην 1"))) << page1.left(200).toStdString();
    // The text begins at the left margin of 50 mm (141.7 points); the footer is there too
    // (the reading order of the words around superscripts is pdftotext's own).
    const QString boxes = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(boxes.contains(">Seite</word>"));
    // The smallest xMin of all words on the page, the left-aligned footer included. It starts
    // above any real coordinate so that the first word replaces it.
    double left = 1e9;
    for (const auto& m : QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"")).globalMatch(boxes))
        left = std::min(left, m.captured(1).toDouble());
    EXPECT_GE(left, 141.0);
    // The upper limit leaves about 8 points for the text's own inner margin.
    EXPECT_LT(left, 150.0);
}

TEST_F(Printing, SelectionHeaderFooterSectionsAndFontSizes)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleAt(main, 43, 3, 16);
    RvReader* reader = bible->reader;
    // Select a word of a verse's text.
    ASSERT_TRUE(SelectLoved(reader).Valid());
    // A tiny style in the source: sizes of the copy never reach zero.
    reader->Style().TextStyles[0].sizeHalfPt = 10;

    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        // With a selection in the pane the preview opens on the selection alone, and the box for
        // the Bible header and footer has nothing to act on.
        EXPECT_TRUE(p->chkSelection->isEnabled());
        EXPECT_TRUE(p->chkSelection->isChecked());
        EXPECT_FALSE(p->chkBHeaderFooter->isEnabled());
        // The texts are joined before the comparison, so it does not matter over how many items
        // the word is spread.
        QStringList texts;
        for (const RvItem& it : p->Copy()->Document().Main().Items)
            texts << it.text;
        EXPECT_EQ(texts.join(QString()), "loved");
        // The only print in this test, made while the copy holds just the selection; the text
        // checks at the end read this PDF.
        p->cmdPrint->trigger();
        EXPECT_FALSE(dialogOffersRange);

        // Back to the whole chapter, then without the Bible header and footer.
        QTest::mouseClick(p->chkSelection, Qt::LeftButton, {}, QPoint(5, p->chkSelection->height() / 2));
        EXPECT_TRUE(p->chkBHeaderFooter->isEnabled());
        // The header table is the marked section (the footer holds only links, never
        // printed).
        auto marked = [p] {
            int n = 0;
            for (const RvItem& it : p->Copy()->Document().Main().Items)
                if (it.text == "bible_view_header_table" || it.tag.contains("cmd:scrollToTop"))
                    ++n;
            return n;
        };
        const int whole = p->Copy()->Document().Main().ItemCount();
        EXPECT_GT(whole, 20);
        EXPECT_EQ(marked(), 1);
        QTest::mouseClick(p->chkBHeaderFooter, Qt::LeftButton, {}, QPoint(5, p->chkBHeaderFooter->height() / 2));
        EXPECT_EQ(marked(), 0);
        EXPECT_LT(p->Copy()->Document().Main().ItemCount(), whole);

        // The slider: every size follows the base size; none reaches zero.
        std::vector<int> base;
        for (const RvTextStyle& s : p->Copy()->Style().TextStyles)
            base.push_back(s.sizeHalfPt);
        p->trackBar->setFocus();
        QTest::keyClick(p->trackBar, Qt::Key_Home);
        EXPECT_EQ(p->trackBar->value(), -5);
        // A reference, so the loops below read the sizes as they are after the slider has moved.
        const auto& styles = p->Copy()->Style().TextStyles;
        // One step of the slider is one point, two half points, so -5 takes 10 off: 24 would
        // become 14. The first style's 10 would reach 0 and is held at 2, which is one point.
        for (size_t i = 0; i < styles.size(); ++i)
            EXPECT_EQ(styles[i].sizeHalfPt, std::max(2, base[i] - 10)) << i;
        EXPECT_EQ(styles[0].sizeHalfPt, 2);
        // The page header's font follows the same slider, from 10 points to 5.
        EXPECT_EQ(p->HeaderFont.pointSizeF(), 5);
        // One page step and one single step together cover the five steps back to 0.
        QTest::keyClick(p->trackBar, Qt::Key_PageUp);
        QTest::keyClick(p->trackBar, Qt::Key_Right);
        EXPECT_EQ(p->trackBar->value(), 0);
        // The sizes must be worked out from the base and not from the current size: the first
        // style returns from 2 to 10, where adding the steps to the clamped size would give 12.
        for (size_t i = 0; i < styles.size(); ++i)
            EXPECT_EQ(styles[i].sizeHalfPt, base[i]) << i;
        EXPECT_EQ(p->HeaderFont.pointSizeF(), 10);
    }));
    // Read with a fallback of true, so false can only come from a stored value.
    EXPECT_FALSE(GetConfig()->ReadBool("print", "bible.header.footer", true)) << "kept for the next opening";
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("loved"));
    // "world" stands in the same verse as "loved", so its absence shows that not even the rest of
    // the verse came along.
    EXPECT_FALSE(text.contains("world")) << "only the selection is printed";
}

// A printed chapter is the text: the title stays, the chapter links beside it, the links
// to the chapters around and the commentary marks after the verses do not.
TEST_F(Printing, AChapterPrintsItsTextWithoutTheNavigation)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    const QString section = QString::fromLatin1(bible->IniSection());
    // The links are switched on before the pane goes to the chapter, and RefreshText builds the
    // text again in case the pane was already there.
    GetConfig()->WriteBool(section, "dbv.cmt.links", true);
    GetConfig()->WriteBool(section, "dbv.cmt.links.all", true);
    GetConfig()->WriteBool(section, "dbv.show.header.footer", true);
    bible = BibleAt(main, 43, 3, 16);
    bible->RefreshText();
    // What the pane shows on screen, and what the printed copy keeps of it.
    auto tags = [](RvDocument& doc) {
        QByteArrayList found;
        RvForEachItem(doc.Main(), false, [&](RvPart& part, int i) {
            for (const char* mark : {"_CMTLINK_", "cmd:viewCh", "cmd:scrollToTop"})
                if (part.Items[size_t(i)].tag.contains(mark) && !found.contains(mark))
                    found << mark;
            // Returning true keeps the walk going to the next item.
            return true;
        });
        std::sort(found.begin(), found.end());
        return found;
    };
    const QByteArrayList all{"_CMTLINK_", "cmd:scrollToTop", "cmd:viewCh"};
    // Without this the empty list found in the copy would prove nothing, as the pane might not
    // have had any links to leave out.
    ASSERT_EQ(tags(bible->reader->Document()), all) << "the pane shows every kind of navigation";
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        // The header is part of the copy here, so the links are missing because they were taken
        // out and not because the whole header was dropped.
        ASSERT_TRUE(p->chkBHeaderFooter->isChecked());
        EXPECT_EQ(tags(p->Copy()->Document()), QByteArrayList());
        p->cmdPrint->trigger();
    }));
    // Removing them from the copy must not touch the document the pane shows.
    EXPECT_EQ(tags(bible->reader->Document()), all) << "the pane keeps its links";
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("John 3")) << "the title stays";
    EXPECT_TRUE(text.contains("loved")) << text.left(300).toStdString();
    EXPECT_FALSE(text.contains("[MHCC")) << text.left(300).toStdString();
    EXPECT_FALSE(text.contains("1 2 3 4 5")) << "no row of chapter numbers";
}

TEST_F(Printing, CommentaryTopicPrintsAndReopeningRestoresTheView)
{
    TMainReaderForm* main = StartShown();
    Write("footer", QStringLiteral("Page %p of %P"));
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    // The commentary tab is chosen first and the Bible pane moved afterwards; the study pane has
    // to follow to the topic of John 3, which the print later shows by "Nicodemus".
    ASSERT_TRUE(study->SelectTab(ModuleManager()->FindById("MHCC").get()));
    BibleAt(main, 43, 3, 1);
    ASSERT_TRUE(study->reader->Document().Main().ItemCount() > 0);
    int pages = 0;
    ASSERT_TRUE(WithPreview([&] { study->cmdPrint->trigger(); },
                            [&](TfrmPrintPreview* p) {
                                // Counted before the font is enlarged below, since the PDF is made
                                // with the sizes in force at this moment.
                                pages = p->PageMaker().PagesCount();
                                p->cmdPrint->trigger();
                                // Leave with a larger font, the whole page shown.
                                p->trackBar->setValue(3);
                                p->cmdZoomWholePage->trigger();
                                // Asked for again because the larger font can change the number of
                                // pages.
                                const int now = p->PageMaker().PagesCount();
                                if (now > 1) {
                                    p->cmdLast->trigger();
                                    // The page box counts from 0 and the preview from 1: with
                                    // three pages the last one is index 2 and page 3.
                                    EXPECT_EQ(p->cmbPages->currentIndex(), now - 1);
                                    EXPECT_EQ(p->RVpp->currentPage(), now);
                                    p->cmdFirst->trigger();
                                    EXPECT_EQ(p->cmbPages->currentIndex(), 0);
                                }
                            }));
    ASSERT_GE(pages, 1);
    EXPECT_EQ(PdfPages(pdf), pages);
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(PdfText(pdf).contains("Nicodemus"));

    // Both start with values other than the expected ones, so they pass only if the second opening
    // reports the slider and the zoom as they were left.
    int slider = 0;
    bool wholePage = false;
    ASSERT_TRUE(WithPreview([&] { study->cmdPrint->trigger(); },
                            [&](TfrmPrintPreview* p) {
                                slider = p->trackBar->value();
                                wholePage = p->cmdZoomWholePage->isChecked();
                            }));
    EXPECT_EQ(slider, 3);
    EXPECT_TRUE(wholePage);
}

// The page buttons move only where there is a page to go to, and the page box shows the
// page the preview is on, however it got there.
TEST_F(Printing, PageButtonsMoveOnlyWhereTheyCanAndThePageBoxFollows)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleAt(main, 43, 3, 16);
    RvReader* reader = bible->reader;
    // One word selected: a one-page document.
    const RvHit at = SelectLoved(reader);
    ASSERT_TRUE(at.Valid());
    // Puts the four buttons, the current page and the page box into one line, with 1 for an
    // enabled button, so that a single comparison shows which of them disagree.
    auto state = [](TfrmPrintPreview* p) {
        return QStringLiteral("first %1 prev %2 next %3 last %4 page %5 box %6")
            .arg(p->cmdFirst->isEnabled())
            .arg(p->cmdPrev->isEnabled())
            .arg(p->cmdNext->isEnabled())
            .arg(p->cmdLast->isEnabled())
            .arg(p->RVpp->currentPage())
            .arg(p->cmbPages->currentText())
            .toStdString();
    };
    // Clicks the button in the toolbar as a user does. A click on a disabled button does nothing,
    // which the case of "next" on the last page relies on.
    auto click = [](TfrmPrintPreview* p, QAction* a) { QTest::mouseClick(p->tlbMain->widgetForAction(a), Qt::LeftButton); };
    int pages = 0;
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        ASSERT_EQ(p->PageMaker().PagesCount(), 1);
        EXPECT_EQ(state(p), "first 0 prev 0 next 0 last 0 page 1 box Page 1") << "one page: nowhere to go";
        // The whole chapter takes several pages.
        QTest::mouseClick(p->chkSelection, Qt::LeftButton, {}, QPoint(5, p->chkSelection->height() / 2));
        pages = p->PageMaker().PagesCount();
        // With three pages or more, page 2 is neither the first nor the last, so all four buttons
        // can be enabled on it.
        ASSERT_GE(pages, 3);
        const QString last = QString::number(pages);
        struct Case {
            const char* name;
            QAction* zoom;
            std::function<void()> act;
            const char* expected;
        };
        // QPrintPreviewWidget shows its pages in a graphics view; moving that view's scroll bar
        // changes the page without any of the preview's own controls.
        QScrollBar* scroll = p->RVpp->findChild<QGraphicsView*>()->verticalScrollBar();
        // The cases build on each other: every one starts on the page and in the zoom the one
        // before it left, so their order matters.
        const Case cases[] = {
            {"rebuilt: on page 1", nullptr, [] {}, "first 0 prev 0 next 1 last 1 page 1 box Page 1"},
            {"next", nullptr, [&] { click(p, p->cmdNext); }, "first 1 prev 1 next 1 last 1 page 2 box Page 2"},
            {"last", nullptr, [&] { click(p, p->cmdLast); }, "first 1 prev 1 next 0 last 0 page {last} box Page {last}"},
            {"next on the last page stays", nullptr, [&] { click(p, p->cmdNext); },
             "first 1 prev 1 next 0 last 0 page {last} box Page {last}"},
            {"previous", nullptr, [&] { click(p, p->cmdPrev); }, "first 1 prev 1 next 1 last 1 page 2 box Page 2"},
            {"first", nullptr, [&] { click(p, p->cmdFirst); }, "first 0 prev 0 next 1 last 1 page 1 box Page 1"},
            {"page box", nullptr, [&] { p->cmbPages->setFocus(); QTest::keyClick(p->cmbPages, Qt::Key_End); },
             "first 1 prev 1 next 0 last 0 page {last} box Page {last}"},
            {"scrolled to the top", p->cmdZoomPageWidth, [&] { scroll->setValue(scroll->minimum()); },
             "first 0 prev 0 next 1 last 1 page 1 box Page 1"},
            {"scrolled to the end", p->cmdZoomPageWidth, [&] { scroll->setValue(scroll->maximum()); },
             "first 1 prev 1 next 0 last 0 page {last} box Page {last}"},
            {"whole page, last", p->cmdZoomWholePage, [&] { click(p, p->cmdLast); },
             "first 1 prev 1 next 0 last 0 page {last} box Page {last}"},
            {"actual size, previous", p->cmdZoom100, [&] { click(p, p->cmdPrev); },
             "first 1 prev 1 next 1 last 1 page 2 box Page 2"},
        };
        for (const Case& c : cases) {
            // Without a zoom action the current zoom stays.
            if (c.zoom)
                click(p, c.zoom);
            c.act();
            // The number of pages depends on the layout, so {last} is filled in only now.
            EXPECT_EQ(state(p), QString::fromLatin1(c.expected).replace(QStringLiteral("{last}"), last).toStdString())
                << c.name;
        }
    }));
    // Opened again after leaving on page 2: the preview starts at page 1 again.
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); },
                            [&](TfrmPrintPreview* p) {
                                EXPECT_EQ(state(p), "first 0 prev 0 next 0 last 0 page 1 box Page 1")
                                    << "the selection again: one page";
                                QTest::mouseClick(p->chkSelection, Qt::LeftButton, {},
                                                  QPoint(5, p->chkSelection->height() / 2));
                                click(p, p->cmdLast);
                            }));
    // Start and end are the same, which leaves nothing selected, so the preview opens on the whole
    // chapter. It was left on the last page and must begin on page 1 again.
    reader->SetSelection(at, at);
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        EXPECT_EQ(state(p), "first 0 prev 0 next 1 last 1 page 1 box Page 1") << "left on the last page";
    }));
}

namespace {

// Lines across a page: the columns (or rows, when `rows`) of `page` in which at least a
// quarter of the pixels are not white.
int LinesAcross(const QImage& image, const QRect& page, bool rows)
{
    const int length = rows ? page.width() : page.height();
    int lines = 0;
    // QRect's right and bottom are the last column and row inside, so the loop includes them.
    // `page` must lie within the image.
    for (int i = rows ? page.top() : page.left(); i <= (rows ? page.bottom() : page.right()); ++i) {
        int marked = 0;
        for (int j = 0; j < length; ++j) {
            const QColor c = rows ? image.pixelColor(page.left() + j, i) : image.pixelColor(i, page.top() + j);
            // Light greys from 240 up count as white, so faint smoothing does not make a line.
            if (c.red() < 240 || c.green() < 240 || c.blue() < 240)
                ++marked;
        }
        // Multiplied instead of divided to avoid rounding: a column of 400 pixels needs 100 marked
        // ones. A quarter is low enough for a dotted line. A line two pixels thick counts as two.
        if (marked * 4 >= length)
            ++lines;
    }
    return lines;
}

} // namespace

// The preview shows the margins as dotted lines, and the pages on a shade of the skin's
// toolbar colour with a shadow of a darker shade; the paper gets none of them.
TEST_F(Printing, PreviewShowsMarginLinesOnTheSkinsColourAndPaperDoesNot)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleAt(main, 43, 3, 16);
    RvReader* reader = bible->reader;
    // One word on the page: any line across it is a margin.
    ASSERT_TRUE(SelectLoved(reader).Valid());
    QImage shown;
    QColor bar;
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        QTest::mouseClick(p->tlbMain->widgetForAction(p->cmdZoomWholePage), Qt::LeftButton);
        // The picture and the toolbar colour are taken while the preview is open and examined
        // after it has closed. Showing the whole page brings all four margins into the picture.
        shown = p->RVpp->grab().toImage();
        bar = p->tlbMain->palette().color(QPalette::Window);
        p->cmdPrint->trigger();
    }));
    // The pixel near the corner lies outside the page. Each channel is 10 below the toolbar's, so
    // 240 becomes 230.
    EXPECT_EQ(shown.pixelColor(2, 2).name().toStdString(),
              QColor(bar.red() - 10, bar.green() - 10, bar.blue() - 10).name().toStdString())
        << "around the pages: the toolbar's colour, darker";
    // The page is the white part of the preview.
    QRect page;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    ASSERT_GT(page.width(), 100);
    // A band of three pixels right of and below the page, darker again than around it.
    const QColor background = shown.pixelColor(2, 2);
    const QColor shadow(bar.red() - 20, bar.green() - 20, bar.blue() - 20);
    struct TEdge {
        const char* name;
        QPoint first;  // the first pixel past the page
        QPoint step;   // outwards
    } edges[] = {
        {"right", {page.right() + 1, page.center().y()}, {1, 0}},
        {"below", {page.center().x(), page.bottom() + 1}, {0, 1}},
    };
    for (const TEdge& e : edges) {
        // Three pixels outwards have the shadow's colour, and the fourth is the background again,
        // so the band is neither narrower nor wider.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown.pixelColor(e.first + e.step * i).name().toStdString(), shadow.name().toStdString())
                << e.name << " " << i;
        EXPECT_EQ(shown.pixelColor(e.first + e.step * 3).name().toStdString(), background.name().toStdString())
            << e.name;
    }
    // Drawn in by two pixels so that the rim of the page is not taken for a margin line.
    page.adjust(2, 2, -2, -2);
    EXPECT_GE(LinesAcross(shown, page, false), 2) << "left and right margins";
    EXPECT_GE(LinesAcross(shown, page, true), 2) << "top and bottom margins";

    const QString dir = ZvTest::MakeTempDir("pdfpage");
    // Page 1 of the printed PDF as a grey picture at 40 dots to the inch, for the same count of
    // lines as on the screen.
    RunTool("pdftoppm", {"-r", "40", "-gray", "-f", "1", "-l", "1", pdf, dir + "/page"});
    // pdftoppm adds the page number to the name, so the file is looked up by a pattern.
    const QStringList pictures = QDir(dir).entryList({"page*.pgm"});
    ASSERT_EQ(pictures.size(), 1);
    const QImage paper(dir + "/" + pictures[0]);
    ASSERT_FALSE(paper.isNull());
    // The same measure that finds the margins on the screen must find nothing here: a single word
    // and a short footer fill far less than a quarter of a row or column.
    EXPECT_EQ(LinesAcross(paper, paper.rect(), false), 0);
    EXPECT_EQ(LinesAcross(paper, paper.rect(), true), 0);
}

// The wheel moves the pages by 15 pixels a notch (it was the system's three lines of 27),
// and at 800 x 600 every button, "Last page" and "Close" too, stands in the bar rather
// than behind its overflow arrow.
TEST_F(Printing, TheWheelStepsFifteenPixelsAndEveryButtonFitsAt800x600)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleAt(main, 43, 3, 16);
    ASSERT_TRUE(WithPreview([&] { bible->actBiblePrintText->trigger(); }, [&](TfrmPrintPreview* p) {
        // The whole chapter is needed for something to scroll, so the box is clicked only if the
        // preview opened on a selection.
        if (p->chkSelection->isChecked())
            QTest::mouseClick(p->chkSelection, Qt::LeftButton, {}, QPoint(5, p->chkSelection->height() / 2));
        p->resize(800, 600);
        QTest::mouseClick(p->tlbMain->widgetForAction(p->cmdZoom100), Qt::LeftButton);
        // Lets the new size and zoom reach the layout, so that the scroll range and the button
        // positions read below are up to date.
        QApplication::processEvents();
        auto* view = p->RVpp->findChild<QGraphicsView*>();
        QScrollBar* bar = view->verticalScrollBar();
        // There must be room for the steps, as a bar at its end would move by less. Starting at 50
        // the cases pass through 65, 50, 95 and 102.
        ASSERT_GT(bar->maximum(), 100);
        bar->setValue(50);
        struct TCase {
            const char* name;
            QPoint angle;
            Qt::KeyboardModifiers mods;
            int moved;
        };
        // Qt counts 120 units to a notch, negative when turned towards the user, which scrolls
        // down. Half a notch would be 7.5 pixels and is cut to 7.
        const TCase cases[] = {
            {"one notch down", {0, -120}, {}, 15},
            {"one notch up", {0, 120}, {}, -15},
            {"three notches down", {0, -360}, {}, 45},
            {"half a notch of a fine wheel", {0, -60}, {}, 7},
        };
        for (const TCase& c : cases) {
            const int before = bar->value();
            const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
            // The pixel delta is left empty, so only the angle can decide the step. The event goes
            // to the viewport, where a real wheel turn over the pages arrives.
            QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), c.angle, Qt::NoButton, c.mods,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
            EXPECT_EQ(bar->value() - before, c.moved) << c.name;
        }

        for (QAction* a : {p->cmdPrint, p->cmdPageSetup, p->cmdZoomWholePage, p->cmdFirst, p->cmdLast, p->cmdClose}) {
            QWidget* button = p->tlbMain->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            // Buttons that do not fit are hidden by the toolbar behind its arrow, so a button must
            // be visible and its right edge must lie within the bar's width.
            EXPECT_LE(button->geometry().right(), p->tlbMain->width()) << a->objectName().toStdString();
        }
        EXPECT_EQ(p->cmdLast->toolTip(), "Last page") << "the arrow says what it does";
    }));
}
