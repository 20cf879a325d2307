// The on-screen keyboard of the Bible search pane over a small Greek Bible: one row of
// keys per letter group, combining marks as larger keys between blanks, the two command
// links on their own right-aligned lines, the height cut at the work area, and keys
// clicked with the mouse typing into the search input.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include "../modules/BibleFixtures.h"
#include "CoreFakes.h"
#include "RvReader.h"
#include "SearchPaneFixture.h"
#include "TBibleFile.h"
#include "TVolume.h"
#include "TfmBibleSearch.h"
#include "uFrmVirtualKeyboard.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

using namespace SearchPaneTest;

namespace {

// Greek in two letter groups (plain lower case, capitals) and a combining acute accent.
std::unique_ptr<TVolume> GreekBible()
{
    Fixture::TBibleText t{.Bom = true};
    t.Verse = [](int vi) {
        return vi == 23146 ? QString::fromUtf8("λόγος Θεός ") .append(QChar(0x03B1)).append(QChar(0x0301)).toUtf8()
                           : QByteArray("καὶ");
    };
    const QString path = Fixture::WriteBible(ZvTest::MakeTempDir("greek"), "greek.nt", t);
    auto volume = std::make_unique<TVolume>(std::make_unique<TBibleModule>(path), QStringList{});
    volume->ShortTitle = QStringLiteral(" GNT ");
    return volume;
}

struct TKey {
    QString text;
    int style;
    QByteArray tag;
};
// The keyboard's paragraphs: each a list of its items.
std::vector<std::vector<TKey>> Rows(TfrmVirtualKeyboard& keyboard, std::vector<int>* paraStyles = nullptr)
{
    std::vector<std::vector<TKey>> rows;
    for (const RvItem& item : keyboard.rv->Document().Main().Items) {
        if (item.startsPara) {
            rows.emplace_back();
            if (paraStyles)
                paraStyles->push_back(item.paraNo);
        }
        rows.back().push_back({item.text, item.styleNo, item.tag});
    }
    return rows;
}

// The letters of the volume in their groups, as rows of code points.
std::vector<std::vector<char32_t>> Groups(const QString& letters)
{
    std::vector<std::vector<char32_t>> groups(1);
    for (char32_t c : letters.toUcs4()) {
        if (c == 0)
            groups.emplace_back();
        else
            groups.back().push_back(c);
    }
    std::erase_if(groups, [](const auto& g) { return g.empty(); });
    return groups;
}

class VirtualKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return IDOK; });
    }
    void TearDown() override { ZvTest::AnswerBoxes({}); }
};

TEST_F(VirtualKeyboard, OneRowPerLetterGroupMarksBetweenBlanksThenTheCommands)
{
    auto greek = GreekBible();
    const QString letters = greek->GetLetters();
    const auto groups = Groups(letters);
    ASSERT_GE(groups.size(), 2u) << "the fixture has at least two rows";
    ASSERT_TRUE(letters.contains(QChar(0x0301))) << "the fixture has a combining mark";

    TfrmVirtualKeyboard keyboard;
    keyboard.resize(400, 100);
    keyboard.SetupForVolume(greek.get(), "DejaVu Sans");
    EXPECT_EQ(keyboard.lblTop->text(), Translate("rc_search_vkeyb") + " (GNT)");

    std::vector<int> paras;
    const auto rows = Rows(keyboard, &paras);
    ASSERT_EQ(rows.size(), groups.size() + 2);
    for (size_t r = 0; r < groups.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(paras[r], 0);
        size_t item = 0;
        for (char32_t c : groups[r]) {
            const QString key = QString::fromUcs4(&c, 1);
            ASSERT_LT(item, rows[r].size());
            const TKey& k = rows[r][item++];
            EXPECT_EQ(k.tag, QByteArray::number(uint(c)));
            if (QChar::category(c) == QChar::Mark_NonSpacing) {
                EXPECT_EQ(k.text, " " + key + " ");
                EXPECT_EQ(k.style, TfrmVirtualKeyboard::StyleDiacritic);
            } else {
                EXPECT_EQ(k.text, key);
                EXPECT_EQ(k.style, TfrmVirtualKeyboard::StyleKey);
                ASSERT_LT(item, rows[r].size());
                EXPECT_EQ(rows[r][item++].style, TfrmVirtualKeyboard::StyleSpace);
            }
        }
        EXPECT_EQ(item, rows[r].size());
    }
    const struct {
        const char* key;
        QByteArray tag;
    } commands[] = {{"rc_search_vkeyb_delete", "-1"}, {"rc_search_vkeyb_close", "-2"}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& row = rows[groups.size() + i];
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].text, Translate(commands[i].key));
        EXPECT_EQ(row[0].tag, commands[i].tag);
        EXPECT_EQ(row[0].style, TfrmVirtualKeyboard::StyleFooter);
        EXPECT_EQ(paras[groups.size() + i], 1) << "right-aligned";
    }
    EXPECT_EQ(keyboard.rv->Style().TextStyles[TfrmVirtualKeyboard::StyleKey].fontName, "DejaVu Sans");
    EXPECT_GT(keyboard.rv->Style().TextStyles[TfrmVirtualKeyboard::StyleDiacritic].sizeHalfPt,
              keyboard.rv->Style().TextStyles[TfrmVirtualKeyboard::StyleKey].sizeHalfPt);
}

TEST_F(VirtualKeyboard, TheHeightEndsAtTheWorkAreaAndNeverBelowTen)
{
    struct Case {
        const char* name;
        int wanted, top, bottom, expected;
    } const cases[] = {
        {"fits", 120, 100, 600, 120},
        {"ends exactly at the bottom", 120, 480, 600, 120},
        {"cut at the bottom", 120, 550, 600, 50},
        {"never below ten", 120, 595, 600, 10},
        {"top below the work area", 120, 700, 600, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmVirtualKeyboard::FitHeight(c.wanted, c.top, c.bottom), c.expected) << c.name;

    // A real keyboard placed near the bottom of its screen.
    auto greek = GreekBible();
    TfrmVirtualKeyboard keyboard;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    keyboard.setGeometry(work.left(), work.bottom() - 30, 300, 50);
    keyboard.SetupForVolume(greek.get(), "DejaVu Sans");
    EXPECT_EQ(keyboard.height(), 31);
}

TEST_F(VirtualKeyboard, ClickedKeysTypeIntoTheSearchInputBackspaceDeletesCloseCloses)
{
    auto greek = GreekBible();
    QWidget window;
    window.resize(500, 400);
    auto* pane = new TfmBibleSearch(Volumes(), &window);
    pane->resize(500, 400);
    pane->OnGetSearchVolume = [&](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
        vol = greek.get();
        book = 43;
        section = "dbv.test";
    };
    window.show();
    QCoreApplication::processEvents();
    pane->rvInput->clear();

    // From the Options menu, as the user opens it.
    QAction* command = pane->cmdVirtualKeyboard;
    ASSERT_TRUE(pane->cmdOptions->menu()->actions().contains(command));
    command->trigger();
    TfrmVirtualKeyboard* keyboard = TfmBibleSearch::VirtualKeyboard();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->width(), pane->rvInput->width());
    EXPECT_EQ(keyboard->geometry().topLeft(), pane->rvInput->mapToGlobal(QPoint(0, pane->rvInput->height())));
    QCoreApplication::processEvents();

    // Clicks on keys, by where they stand in the keyboard's view.
    auto clickTag = [&](const QByteArray& tag) {
        RvPart& part = keyboard->rv->Document().Main();
        for (int i = 0; i < part.ItemCount(); ++i)
            if (part.Item(i).tag == tag) {
                const QRect r = keyboard->rv->ItemRect(&part, i);
                ASSERT_FALSE(r.isEmpty()) << tag.constData();
                // The rectangle is the item's start on its line: a few pixels in is on it.
                const QPoint at = keyboard->rv->DocToClient(QPoint(r.left() + 3, r.center().y()));
                ASSERT_TRUE(keyboard->rv->viewport()->rect().contains(at)) << tag.constData();
                QTest::mouseClick(keyboard->rv->viewport(), Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no key " << tag.constData();
    };
    const auto code = [](char16_t c) { return QByteArray::number(int(c)); };
    clickTag(code(u'λ'));
    clickTag(code(u'ό'));
    clickTag(code(u'γ'));
    EXPECT_EQ(pane->rvInput->text(), QString::fromUtf8("λόγ"));
    clickTag("-1");
    EXPECT_EQ(pane->rvInput->text(), QString::fromUtf8("λό"));
    // In the middle of the text, at the caret.
    pane->rvInput->setCursorPosition(1);
    clickTag(code(u'Θ'));
    EXPECT_EQ(pane->rvInput->text(), QString::fromUtf8("λΘό"));
    clickTag("-2");
    QCoreApplication::processEvents();
    EXPECT_FALSE(keyboard->isVisible());

    // The Detailed page's button drops the same keyboard down again.
    pane->cmdVirtualKeyboard2->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(TfmBibleSearch::VirtualKeyboard(), keyboard);
    EXPECT_TRUE(keyboard->isVisible()) << "it stays open once shown again";
    keyboard->ClosePopup();
    QCoreApplication::processEvents();
}


// A pane too narrow for its tool bar keeps the cut-off commands behind the "»" button:
// a click on it must open a menu that reaches the Options commands, the keyboard among them.
TEST_F(VirtualKeyboard, NarrowPaneOpensTheKeyboardThroughTheOverflowButton)
{
    auto greek = GreekBible();
    QWidget window;
    auto* pane = new TfmBibleSearch(Volumes(), &window);
    pane->OnGetSearchVolume = [&](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
        vol = greek.get();
        book = 43;
        section = "dbv.test";
    };
    auto* tools = pane->findChild<QToolBar*>("tlbxSearch");
    ASSERT_NE(tools, nullptr);
    // The tool bar's own button for Options, found by its caption.
    const auto optionsButton = [&]() -> QWidget* {
        for (auto* b : tools->findChildren<QToolButton*>())
            if (b->text() == pane->cmdOptions->text() && b->objectName() != "qt_toolbar_ext_button")
                return b;
        return nullptr;
    };
    ASSERT_NE(optionsButton(), nullptr);
    // The menu runs its own loop: what it shows is read from inside it.
    const auto menuAfterClickOn = [&](QWidget* button) {
        QList<QAction*> shown;
        QObject inThisCall;  // a menu that never shows leaves no timer behind
        QTimer::singleShot(100, &inThisCall, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = menu->actions();
                menu->close();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        return shown;
    };
    // Wide enough, the Options button itself opens its menu at the click.
    window.resize(600, 400);
    pane->resize(600, 400);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(optionsButton()->isVisible());
    EXPECT_TRUE(menuAfterClickOn(optionsButton()).contains(pane->cmdVirtualKeyboard));

    QWidget* overflow = nullptr;
    for (int width : {400, 300, 240, 200, 160, 130, 110, 90}) {
        window.resize(width, 400);
        pane->resize(width, 400);
        window.show();
        QCoreApplication::processEvents();
        overflow = tools->findChild<QWidget*>("qt_toolbar_ext_button");
        if (overflow && overflow->isVisible() && !optionsButton()->isVisible())
            break;
    }
    ASSERT_TRUE(overflow && overflow->isVisible()) << "the pane is narrow enough to cut the tool bar";
    ASSERT_FALSE(optionsButton()->isVisible()) << "Options is cut off";
    ASSERT_TRUE(overflow->isEnabled()) << "the overflow button is not a dead end";

    // Options in the overflow menu holds the on-screen keyboard.
    QStringList shown;
    QAction* keyboardItem = nullptr;
    for (QAction* a : menuAfterClickOn(overflow)) {
        shown << a->text();
        if (a->menu() && a->menu()->actions().contains(pane->cmdVirtualKeyboard))
            keyboardItem = pane->cmdVirtualKeyboard;
    }
    EXPECT_TRUE(shown.contains(pane->cmdOptions->text())) << shown.join(", ").toStdString();
    ASSERT_NE(keyboardItem, nullptr) << "Options in the menu holds the on-screen keyboard";
    keyboardItem->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(TfmBibleSearch::VirtualKeyboard(), nullptr);
    EXPECT_TRUE(TfmBibleSearch::VirtualKeyboard()->isVisible());
    TfmBibleSearch::VirtualKeyboard()->ClosePopup();
    QCoreApplication::processEvents();
}

}  // namespace
