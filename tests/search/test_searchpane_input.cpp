// The Bible search pane's input as the user types into it, offscreen over the KJV:
// queries that cannot be searched say why (in the parsed box and after Enter) and never
// leave an older parse showing; the Detailed page has an input of its own to type and
// search from; and the pane shrinks to a small window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include "CoreFakes.h"
#include "RvReader.h"
#include "SearchPaneFixture.h"
#include "TfmBibleSearch.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

using namespace SearchPaneTest;

namespace {

class SearchPaneInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        GetConfig()->EraseSection("input.pane");
        pane = std::make_unique<TfmBibleSearch>(Volumes());
        pane->OnGetSearchVolume = [](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = Volumes().FindByFileName("kjv");
            book = 43;
            section = "dbv.test";
        };
        pane->LoadSettings(*GetConfig(), "input.pane");
        pane->resize(500, 600);
        pane->show();
        ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return IDOK; });
    }
    void TearDown() override { ZvTest::AnswerBoxes({}); }

    // Clicks into the input and types the text key by key.
    void Type(const QString& text)
    {
        QTest::mouseClick(pane->rvInput, Qt::LeftButton);
        QTest::keyClicks(pane->rvInput, text);
    }
    void ClickTab(int index)
    {
        QTest::mouseClick(pane->tabs, Qt::LeftButton, {}, pane->tabs->tabRect(index).center());
    }
    QString Parsed() const { return pane->rvParsed->toPlainText(); }
    bool ErrorTint() const { return pane->rvParsed->property("errorTint").toBool(); }

    std::unique_ptr<TfmBibleSearch> pane;
};

TEST_F(SearchPaneInput, AQueryThatCannotBeSearchedSaysWhy)
{
    struct Case {
        const char* name;
        bool regex;
        const char* typed;
        const char* reason;  // part of the parser's or the pattern compiler's message
    } cases[] = {
        {"group left open", false, "love AND (god", "missing close parenthesis"},
        {"phrase left open", false, "\"unclosed", "missing close quote"},
        {"operator without its word", false, "love AND", "missing final search word"},
        {"operator as the only word", false, "or", "operator used as search word"},
        {"character class left open", true, "[", "missing terminating ]"},
        {"quotes around nothing", false, "\"\"", "no word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.regex ? pane->optRegEx : pane->optBoolean)->click();
        pane->rvInput->clear();
        Type(QString::fromUtf8(c.typed));
        EXPECT_TRUE(ErrorTint());
        EXPECT_TRUE(Parsed().contains("not valid")) << Parsed().toStdString();
        EXPECT_TRUE(Parsed().contains(c.reason)) << Parsed().toStdString();
        EXPECT_FALSE(Parsed().contains("TaaSearchParser")) << Parsed().toStdString();
        EXPECT_TRUE(pane->pnlFooter->isVisible());
        // Enter searches nothing and says why where the count of matches would stand.
        QTest::keyClick(pane->rvInput, Qt::Key_Return);
        EXPECT_TRUE(pane->Results.empty() || pane->Results[0]->HitCount() == 0);
        EXPECT_TRUE(pane->lblMatchCount->text().contains(c.reason)) << pane->lblMatchCount->text().toStdString();
        // The count's cell shrinks to nothing in a narrow pane: the reason also stands on a
        // line of its own that wraps.
        EXPECT_TRUE(pane->lblQueryError->isVisibleTo(pane.get()));
        EXPECT_TRUE(pane->lblQueryError->text().contains(c.reason));
    }
    // The next keystroke takes the stale reason away.
    Type("x");
    EXPECT_FALSE(pane->lblQueryError->isVisibleTo(pane.get()));
}

TEST_F(SearchPaneInput, BracketAndQuoteButtonsWrapTheSelectionTheFocusTookAway)
{
    ClickTab(1);
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    struct Case {
        const char* name;
        const char* button;
        int from, length;  // the selection (or, length 0, the caret) in "one two three"
        const char* result;
    } cases[] = {
        {"quotes around all of it", "cmdOpPhrase", 0, 13, "\"one two three\" "},
        {"brackets around the last word", "cmdOpPar", 8, 5, "one two (three) "},
        {"no selection: the pair at the caret", "cmdOpPhrase", 13, 0, "one two three \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetInputText("one two three");
        pane->rvInput->setFocus(Qt::MouseFocusReason);
        pane->rvInput->setCursorPosition(c.from);
        if (c.length)
            pane->rvInput->setSelection(c.from, c.length);
        auto* button = pane->findChild<QToolButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // A click that takes the focus: the input drops its selection as it loses it.
        button->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(pane->rvInput->hasFocus());
        ASSERT_FALSE(pane->rvInput->hasSelectedText());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(pane->rvInput->text(), QString::fromUtf8(c.result));
    }
    // Once the text changed, the selection the focus took away is not wrapped any more.
    pane->SetInputText("one two three");
    pane->rvInput->setFocus(Qt::MouseFocusReason);
    pane->rvInput->setSelection(0, 3);
    pane->tbxOps[0]->setFocus(Qt::MouseFocusReason);
    pane->SetInputText("faith");
    QTest::mouseClick(pane->findChild<QToolButton*>("cmdOpPar"), Qt::LeftButton);
    EXPECT_EQ(pane->rvInput->text(), "faith ()");
}

TEST_F(SearchPaneInput, TheHistoryLengthFieldMakesSenseOfWhatIsTyped)
{
    ClickTab(2);
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    QSpinBox* field = pane->txtSearchHistoryItems;
    ASSERT_TRUE(field->isVisible());
    struct Case {
        const char* name;
        const char* typed;
        int value;  // once the field is left
    } cases[] = {
        {"in the range", "25", 25},
        {"under the bottom", "2", 3},
        {"past the top", "150", 99},
        {"far past the top", "99999999999", 99},
        {"letters", "ab", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setValue(50);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.typed);  // no key refused while typing
        pane->chkShowParsedBox->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field->value(), c.value);
        EXPECT_EQ(field->text(), QString::number(c.value));
    }
}

TEST_F(SearchPaneInput, TheParsedBoxNeverShowsAnEarlierParse)
{
    Type("love");
    EXPECT_TRUE(Parsed().contains("love")) << Parsed().toStdString();
    EXPECT_FALSE(ErrorTint());
    Type(" AND (");
    // Half typed: the error, not the parse of "love" that came before.
    EXPECT_TRUE(ErrorTint());
    EXPECT_FALSE(Parsed().contains("love")) << Parsed().toStdString();
    Type("god)");
    EXPECT_FALSE(ErrorTint());
    EXPECT_TRUE(Parsed().contains("love") && Parsed().contains("AND") && Parsed().contains("god"))
        << Parsed().toStdString();
    QTest::keyClick(pane->rvInput, Qt::Key_Return);
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_GT(pane->Results[0]->HitCount(), 0);
    EXPECT_TRUE(pane->lblMatchCount->text().endsWith("verses match")) << pane->lblMatchCount->text().toStdString();
}

TEST_F(SearchPaneInput, TheDetailedPageTypesAndSearchesInAVisibleInput)
{
    ClickTab(1);
    ASSERT_EQ(pane->tabs->currentIndex(), 1);
    EXPECT_TRUE(pane->rvInput->isVisible());
    EXPECT_TRUE(pane->cmdDetailedSearch->isVisible());
    Type("faith");
    QTest::mouseClick(pane->tbxOps[0], Qt::LeftButton);  // AND
    QTest::keyClicks(pane->rvInput, "hope");
    EXPECT_EQ(pane->rvInput->text(), "faith AND hope");
    EXPECT_TRUE(pane->pnlFooter->isVisible());  // the parsed box shows under the options
    EXPECT_TRUE(Parsed().contains("hope")) << Parsed().toStdString();
    QTest::mouseClick(pane->cmdDetailedSearch, Qt::LeftButton);
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_GT(pane->Results[0]->HitCount(), 0);
    // Results show on the Fast page, whose input holds the same query.
    EXPECT_EQ(pane->tabs->currentIndex(), 0);
    EXPECT_TRUE(pane->rvInput->isVisible());
    EXPECT_TRUE(pane->vt->isVisible());

    // Enter on the Detailed page searches too; a query that cannot be searched keeps
    // the page, with the reason in the box.
    ClickTab(1);
    pane->rvInput->clear();
    Type("(faith");
    QTest::keyClick(pane->rvInput, Qt::Key_Return);
    EXPECT_EQ(pane->tabs->currentIndex(), 1);
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_TRUE(Parsed().contains("missing close parenthesis")) << Parsed().toStdString();
    // The Options page has no input; back on the Fast page it is there again.
    ClickTab(2);
    EXPECT_FALSE(pane->rvInput->isVisible());
    ClickTab(0);
    EXPECT_TRUE(pane->rvInput->isVisible());
}

TEST_F(SearchPaneInput, ThePaneShrinksToASmallWindowOnEveryPage)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    TfmBibleSearch* hosted = pane.release();
    layout->addWidget(hosted);
    pane.reset(hosted);
    host.show();
    // With results and the parsed box showing, which make the Fast page fullest.
    Type("faith");
    QTest::keyClick(pane->rvInput, Qt::Key_Return);
    const QSize small(220, 260);
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        ClickTab(page);
        const QSize least = pane->minimumSizeHint().expandedTo(pane->minimumSize());
        EXPECT_LE(least.width(), small.width());
        EXPECT_LE(least.height(), small.height());
        host.resize(small);
        QApplication::processEvents();
        EXPECT_EQ(pane->size(), small);
        if (page < 2) {
            EXPECT_GE(pane->rvInput->width(), 40);  // still room to type
        }
        host.resize(500, 600);
    }
    layout->removeWidget(hosted);
    hosted->setParent(nullptr);
}

} // namespace
