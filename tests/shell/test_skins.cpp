/*
 * Checks skins from their definition to their effect on the running window. The first tests need
 * no program: they measure the built-in palettes and feed skin texts to the parser, which has to
 * accept sound ones and refuse the rest. The menu tests then start the program, click or hover
 * items of the Skin menu and compare three things: the manager's current skin, the application
 * palette and the stored settings. The skin manager is a single object that outlives a program
 * run, so the menu fixture resets it before and after each test and between runs; otherwise skins
 * of one run would show up in the next.
 */
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "zvDockGuide.h"
#include "zvSkins.h"
#include "zvWindowFrame.h"

namespace {

// Reads the palette of the application rather than of a widget, so it shows what a chosen skin has
// really set.
QColor WindowColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

// The name must be known to the manager, since the looked-up skin is used without a check. For a
// skin from a file this means calling it after the program has started and listed that file.
QColor SkinWindowColor(const QString& name)
{
    const TSkinManager& skins = TSkinManager::Instance();
    return skins.Skin(skins.IndexOf(name))->Palette.color(QPalette::Active, QPalette::Window);
}

// ---- The built-in skins ----

TEST(BuiltInSkins, TwelveNamedSkinsEachReadableAndOwnLooking)
{
    const QStringList expected = {"Aluminum",    "Athen",       "Dream",           "Eos",
                                  "Human",       "Leopard",     "Xito",            "Office XP",
                                  "Office 2003", "Office 2007 Blue", "Office 2007 Black", "Office 2007 Silver"};
    QStringList names;
    // A set drops duplicates, so its size equals the number of skins only if no two of them share
    // a window colour.
    QSet<QRgb> windows;
    int dark = 0;
    for (const TSkin& skin : Skins::BuiltInSkins()) {
        names << skin.Name;
        const QPalette& p = skin.Palette;
        struct Pair {
            const char* what;
            QPalette::ColorRole fore, back;
        };
        for (const Pair& pair : {Pair{"text on base", QPalette::Text, QPalette::Base},
                                 Pair{"window text on window", QPalette::WindowText, QPalette::Window},
                                 Pair{"button text on button", QPalette::ButtonText, QPalette::Button},
                                 Pair{"selected text on highlight", QPalette::HighlightedText, QPalette::Highlight}})
            EXPECT_GE(Skins::ContrastRatio(p.color(pair.fore), p.color(pair.back)), 4.5)
                << skin.Name.toStdString() << ": " << pair.what;
        windows.insert(p.color(QPalette::Window).rgb());
        // The comparison adds 1 for a window colour of less than half lightness. The bounds below
        // ask for at least two dark and two light skins: with twelve skins, 2 to 10 dark ones.
        dark += p.color(QPalette::Window).lightnessF() < 0.5f;
    }
    // Joining the names compares their order as well as their spelling, and a failure prints both
    // lists whole.
    EXPECT_EQ(names.join(',').toStdString(), expected.join(',').toStdString()) << "the settings store these names";
    EXPECT_EQ(windows.size(), expected.size()) << "each skin looks different";
    EXPECT_GE(dark, 2);
    EXPECT_LE(dark, int(expected.size()) - 2);
}

// ---- Skin files ----

class SkinFile : public ::testing::Test {
protected:
    // Builds a skin folder with one picture inside and one file beside the folder. The link lies
    // in the folder but leads to the file outside, so its path alone looks harmless and only its
    // target tells the difference.
    void SetUp() override
    {
        root = ZvTest::MakeTempDir("skins");
        folder = root + "/skin";
        QDir().mkpath(folder + "/img");
        ZvTest::WriteFile(folder + "/img/bar.png", "png");
        ZvTest::WriteFile(root + "/secret.png", "outside");
        QFile::link(root + "/secret.png", folder + "/link.png");
    }
    // Puts the style text behind a valid name and palette, so the style alone decides whether the
    // parse succeeds. The style section comes last because the given text may run on to the end of
    // the file.
    bool Parse(const QByteArray& style, TSkin& skin, QString* error = nullptr)
    {
        return Skins::ParseSkinFile("[skin]\nname=Ocean\n[palette]\nWindow=#102030\nDisabled.Text=#808080\n[style]\n"
                                        + style,
                                    folder, skin, error);
    }
    QString root, folder;
};

TEST_F(SkinFile, ReadsNamePaletteAndStyleAndMakesItsUrlsAbsolute)
{
    TSkin skin;
    QString error;
    ASSERT_TRUE(Parse("QMenuBar { background: url(img/bar.png); }\nQToolBar { border-image: url( \"img/bar.png\" ) }",
                      skin, &error))
        << error.toStdString();
    EXPECT_EQ(skin.Name, "Ocean");
    EXPECT_EQ(skin.Palette.color(QPalette::Active, QPalette::Window), QColor("#102030"));
    EXPECT_EQ(skin.Palette.color(QPalette::Disabled, QPalette::Text), QColor("#808080"));
    // The parser writes canonical paths, with links resolved. The expected path is built the same
    // way, so the test also holds where the temporary folder is itself reached through a link.
    const QString bar = QFileInfo(folder + "/img/bar.png").canonicalFilePath();
    // Only the path within each url is replaced; the quotes and the space inside the second one
    // stay as they were written.
    EXPECT_EQ(skin.StyleSheet, "QMenuBar { background: url(" + bar + "); }\nQToolBar { border-image: url( \"" + bar
                                   + "\" ) }");
}

TEST_F(SkinFile, StyleSheetsThatReachOutsideTheSkinFolderAreRefused)
{
    // In the quote case the closing bracket stands inside a quoted string, so a scan that stopped
    // at the first bracket would see only the allowed picture. In the escape case the style sheet
    // holds a backslash and 72, the hexadecimal code of the letter r, which makes the word url
    // without spelling it.
    struct Case {
        const char* name;
        QByteArray style;
    } cases[] = {
        {"parent folder", "QWidget { background: url(../secret.png); }"},
        {"absolute path", "QWidget { background: url(/etc/passwd); }"},
        {"scheme", "QWidget { background: url(file:///etc/passwd); }"},
        {"resource path", "QWidget { background: url(:/icons/app.png); }"},
        {"link leading out", "QWidget { background: url(link.png); }"},
        {"missing file", "QWidget { background: url(img/none.png); }"},
        {"quote hiding a second url", "QWidget { image: url(\"img/bar.png) x url(/etc/passwd\"); }"},
        {"escape", "QWidget { background: u\\72l(/etc/passwd); }"},
        {"property setter", "QLabel { qproperty-text: \"x\"; }"},
        {"import", "@import \"other.qss\";"},
        {"unterminated", "QWidget { background: url(img/bar.png"},
    };
    for (const Case& c : cases) {
        // A new skin for each case keeps anything left by an earlier parse out of the result.
        TSkin skin;
        EXPECT_FALSE(Parse(c.style, skin)) << c.name;
    }
}

TEST_F(SkinFile, MalformedOrOversizedFilesAreRefused)
{
    // Each text breaks one rule. In the last one the padding alone is as long as the cap, and the
    // 22 bytes of headers and name before it take the file over.
    struct Case {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"no name", "[palette]\nWindow=#102030\n"},
        {"reserved name", "[skin]\nname=Default\n"},
        {"unknown role", "[skin]\nname=A\n[palette]\nWindowish=#102030\n"},
        {"colour by name", "[skin]\nname=A\n[palette]\nWindow=red\n"},
        {"bad colour", "[skin]\nname=A\n[palette]\nWindow=#12\n"},
        {"line outside a section", "name=A\n"},
        {"over the size cap", "[skin]\nname=A\n[style]\n" + QByteArray(Skins::SkinFileSizeCap, ' ')},
    };
    for (const Case& c : cases) {
        TSkin skin;
        EXPECT_FALSE(Skins::ParseSkinFile(c.text, folder, skin)) << c.name;
    }
    // The manager refuses a file over the cap before reading it.
    ZvTest::WriteFile(folder + "/big.skn", "[skin]\nname=Big\n[style]\n" + QByteArray(Skins::SkinFileSizeCap, ' '));
    // A refused file is reported by a negative number in place of the skin's index.
    EXPECT_LT(TSkinManager::Instance().AddSkinFromFile(folder + "/big.skn"), 0);
}

// A skin sizes parts of the window; a length past what a screen shows is refused with the
// reason, whatever its unit, while ordinary lengths, numbered names and colours pass.
TEST_F(SkinFile, LengthsPastTheScreenAreRefusedWithTheReason)
{
    // The limit itself passes: 1000px is accepted. At 96 pixels to the inch, 900pt comes to 1200
    // pixels and 11in to 1056, both beyond it. The name #b30000 and the colour #300000 contain
    // long runs of digits that must not be taken for lengths.
    const struct {
        const char* name;
        QByteArray style;
        bool accepted;
    } cases[] = {
        {"a window 30,000 pixels wide", "QMainWindow{min-width:30000px}", false},
        {"a length without unit", "QMainWindow { min-height: 5000 }", false},
        {"points", "QLabel { font-size: 900pt }", false},
        {"em", "QWidget { margin: 70em }", false},
        {"inches", "QWidget { padding: 11in }", false},
        {"ordinary lengths", "QPushButton { min-width: 80px; padding: 2px 4px; font-size: 10pt; margin: 0.5em }",
         true},
        {"the largest length allowed", "QWidget { min-width: 1000px }", true},
        {"numbered names, colours and pictures", "QPushButton#b30000 { color: #300000; image: url(img/bar.png) }",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSkin skin;
        QString error;
        EXPECT_EQ(Parse(c.style, skin, &error), c.accepted) << error.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(error.contains("beyond the 1000 pixels")) << error.toStdString();
        }
    }
}

TEST(ShippedSkin, TheExampleSkinFileIsAcceptedAndReadable)
{
    const QString file = ZvTest::SamplesDir() + "/../resources/skins/Evening.skn";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TSkin skin;
    QString error;
    // The folder of the file is passed along because the urls of a skin are resolved against it.
    ASSERT_TRUE(Skins::ParseSkinFile(f.readAll(), QFileInfo(file).absolutePath(), skin, &error)) << error.toStdString();
    EXPECT_EQ(skin.Name, "Evening");
    EXPECT_GE(Skins::ContrastRatio(skin.Palette.color(QPalette::Text), skin.Palette.color(QPalette::Base)), 4.5);
    EXPECT_GE(Skins::ContrastRatio(skin.Palette.color(QPalette::HighlightedText), skin.Palette.color(QPalette::Highlight)),
              4.5);
    EXPECT_FALSE(skin.StyleSheet.isEmpty());
}

// ---- The Skin menu ----

class SkinMenu : public PortableProgram {
protected:
    // The reset clears what earlier tests in the same process left in the manager, before this
    // test starts its program.
    void SetUp() override
    {
        PortableProgram::SetUp();
        TSkinManager::Instance().Reset();
    }
    // The program is taken down first, so that the reset does not change the skin under a running
    // window.
    void TearDown() override
    {
        PortableProgram::TearDown();
        TSkinManager::Instance().Reset();
    }
    // Ends the run but does not begin another: the caller follows with StartShown and must replace
    // its window pointer. The settings file stays, so the next run can find the stored skin.
    void Restart()
    {
        CloseAndStop();
        // A new run starts with the built-in skins only.
        TSkinManager::Instance().Reset();
    }
    // popup returns at once, unlike exec, so the test can go on working with the open menu. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QMenu* OpenSkinMenu(TMainReaderForm* main)
    {
        main->cmdSkin->popup(main->mapToGlobal(QPoint(40, 40)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->cmdSkin->isVisible());
        return main->cmdSkin;
    }
    // Finds an item by its object name, not its caption. A missing item is recorded as a failure
    // and returned as null, which Click and PauseOver check before they use it.
    QAction* Item(QMenu* menu, const QString& name)
    {
        QAction* item = menu->findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // Sends a real mouse click to the middle of the item, so the menu must be open and laid out; a
    // click also closes it, and tests open it again for the next one.
    void Click(QMenu* menu, const QString& name)
    {
        if (QAction* item = Item(menu, name))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCoreApplication::processEvents();
    }
    void PauseOver(QMenu* menu, const QString& name)
    {
        if (QAction* item = Item(menu, name)) {
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
            // The preview starts only after the pointer has rested for the delay; the extra 150
            // milliseconds leave the timer room to fire.
            QTest::qWait(TMainReaderForm::SkinPreviewDelay + 150);
        }
    }
    void CloseMenu(QMenu* menu)
    {
        // Escape leaves the menu without choosing an item, which is how a preview is abandoned.
        QTest::keyClick(menu, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // The fallback text tells a key that was never stored from one stored as an empty string, as
    // skin.path is for a built-in skin.
    QString Setting(const QString& key) { return GetConfig()->ReadString("general", key, "<none>"); }
};

TEST_F(SkinMenu, ListsTheSkinsWithTheProgramThemeFirstAndOnlyTheSoundSkinFiles)
{
    // The files are in place before the program starts. The first is sound, the second points two
    // folders up and the third is longer than the cap, so just Ocean may appear in the menu.
    ZvTest::WriteFile(program + "Modules/ocean.skn", "[skin]\nname=Ocean\n[palette]\nWindow=#0f3040\nWindowText=#ffffff\n");
    ZvTest::WriteFile(program + "Modules/evil.skn",
                      "[skin]\nname=Evil\n[style]\nQWidget { background: url(../../secret.png); }\n");
    ZvTest::WriteFile(program + "Modules/huge.skn",
                      "[skin]\nname=Huge\n[style]\n" + QByteArray(Skins::SkinFileSizeCap + 10, ' '));
    TMainReaderForm* main = StartShown();
    QMenu* menu = OpenSkinMenu(main);
    QStringList shown;
    // Writes each entry as object name and caption, with a dash for a separator. The hint line has
    // no object name and so starts with the colon.
    for (QAction* a : menu->actions())
        shown << (a->isSeparator() ? QString("-") : a->objectName() + ":" + a->text());
    // The numbers follow the order of the skins in the manager. Number 9, Office 2007 Blue, stands
    // at the top as the program's own theme, which is why the list below goes from 8 to 10. The
    // skin file comes after the twelve built-in ones and gets 12.
    const QStringList expected = {"cmd_skin_border_x1:Use skinned window border",
                                  "-",
                                  ":(Pause over an item to see the skin)",
                                  "cmd_skin_9_9:Zelvora 3 default theme",
                                  "-",
                                  "cmd_skin_default_x2:[No skin]",
                                  "cmd_skin_0_0:Aluminum",
                                  "cmd_skin_1_1:Athen",
                                  "cmd_skin_2_2:Dream",
                                  "cmd_skin_3_3:Eos",
                                  "cmd_skin_4_4:Human",
                                  "cmd_skin_5_5:Leopard",
                                  "cmd_skin_6_6:Xito",
                                  "cmd_skin_7_7:Office XP",
                                  "cmd_skin_8_8:Office 2003",
                                  "cmd_skin_10_10:Office 2007 Black",
                                  "cmd_skin_11_11:Office 2007 Silver",
                                  "cmd_skin_xtra_12_12:Ocean"};
    EXPECT_EQ(shown.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(Item(menu, "cmd_skin_9_9")->isChecked()) << "the skin of a fresh start";
    CloseMenu(menu);
}

TEST_F(SkinMenu, AClickedSkinIsAppliedStoredAndKeptAcrossARestart)
{
    struct Case {
        const char* name;
        const char* item;
        const char* skin;
        const char* path;
    } cases[] = {
        {"built-in skin", "cmd_skin_6_6", "Xito", ""},
        {"skin file", "cmd_skin_xtra_12_12", "Ocean", "Modules/ocean.skn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written for the built-in case too, so both cases start with the same menu.
        ZvTest::WriteFile(program + "Modules/ocean.skn", "[skin]\nname=Ocean\n[palette]\nWindow=#0f3040\n");
        TMainReaderForm* main = StartShown();
        Click(OpenSkinMenu(main), c.item);
        EXPECT_EQ(TSkinManager::Instance().CurrentSkin(), c.skin);
        EXPECT_EQ(WindowColor(), SkinWindowColor(c.skin));
        EXPECT_EQ(Setting("skin"), c.skin);
        EXPECT_EQ(Setting("skin.path"), c.path);
        EXPECT_EQ(Setting("skin.user"), "0");
        Restart();
        main = StartShown();
        // The manager was reset in between, so the skin can only have come back from the stored
        // settings.
        EXPECT_EQ(TSkinManager::Instance().CurrentSkin(), c.skin);
        EXPECT_EQ(WindowColor(), SkinWindowColor(c.skin));
        QMenu* menu = OpenSkinMenu(main);
        EXPECT_TRUE(Item(menu, c.item)->isChecked());
        CloseMenu(menu);
        Restart();
        // Removes the stored choice, so that the next case begins like a first start.
        QFile::remove(ConfigPath());
    }
}

TEST_F(SkinMenu, PausingOverASkinPreviewsItAndClosingWithoutAClickUndoesIt)
{
    // Default is the name for having no skin. The cases cover a preview from skin to skin, from no
    // skin to a skin and from a skin to none.
    struct Case {
        const char* name;
        const char* before;
        const char* hovered;
        const char* previewed;
    } cases[] = {
        {"from a listed skin", "Office 2007 Blue", "cmd_skin_6_6", "Xito"},
        {"from the platform look", "Default", "cmd_skin_2_2", "Dream"},
        {"the platform look previewed", "Leopard", "cmd_skin_default_x2", "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainReaderForm* main = StartShown();
        // Chosen directly in the manager, not in the menu, which stores nothing; that keeps the
        // check for an unset skin below meaningful. It follows the start because starting applies
        // a skin of its own.
        TSkinManager::Instance().ChooseSkin(QString(c.before));
        const QColor before = WindowColor();
        QMenu* menu = OpenSkinMenu(main);
        PauseOver(menu, c.hovered);
        EXPECT_EQ(TSkinManager::Instance().CurrentSkin(), c.previewed);
        // This can tell a preview from no change because the window colours before and during it
        // differ in each case.
        EXPECT_NE(WindowColor(), before);
        CloseMenu(menu);
        EXPECT_EQ(TSkinManager::Instance().CurrentSkin(), c.before);
        EXPECT_EQ(WindowColor(), before);
        EXPECT_EQ(Setting("skin"), "<none>") << "a preview stores nothing";
        Restart();
    }
}

TEST_F(SkinMenu, TheSkinnedBorderShowsByDefaultAndNoSkinHidesItEvenWhenChosen)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(main->OwnFrame->Active()) << "the skinned title bar by default";
    // The item is a switch: the first click stores 0 and takes the bar away, the second stores 1
    // and brings it back.
    Click(OpenSkinMenu(main), "cmd_skin_border_x1");
    EXPECT_EQ(Setting("skin.caption"), "0");
    EXPECT_FALSE(main->OwnFrame->Active()) << "the system title bar when the user turns the border off";
    Click(OpenSkinMenu(main), "cmd_skin_border_x1");
    EXPECT_EQ(Setting("skin.caption"), "1");
    EXPECT_TRUE(main->OwnFrame->Active());
    EXPECT_TRUE(main->spTB->isVisible());
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->spTB->Caption(), main->windowTitle());
    // The window's content keeps clear of the bar.
    EXPECT_GE(main->menuBar()->geometry().top(), main->spTB->geometry().bottom());

    QMenu* menu = OpenSkinMenu(main);
    EXPECT_TRUE(Item(menu, "cmd_skin_border_x1")->isChecked());
    Click(menu, "cmd_skin_default_x2");
    EXPECT_EQ(Setting("skin"), "Default");
    // The wish for a skinned border stays stored while no skin is active. The bar is hidden only
    // for as long as that lasts, and so returns with the next skin without another click on the
    // border item.
    EXPECT_EQ(Setting("skin.caption"), "1");
    EXPECT_FALSE(main->OwnFrame->Active());
    EXPECT_FALSE(main->spTB->isVisible());
    EXPECT_FALSE(main->windowFlags() & Qt::FramelessWindowHint);

    // A skin again brings the bar back, also after a restart.
    Click(OpenSkinMenu(main), "cmd_skin_5_5");
    EXPECT_TRUE(main->OwnFrame->Active());
    Restart();
    main = StartShown();
    EXPECT_TRUE(main->OwnFrame->Active());
    EXPECT_TRUE(main->spTB->isVisible());
}

TEST_F(SkinMenu, TheOwnFrameResizesTheWindowFromItsEdges)
{
    TMainReaderForm* main = StartShown();
    ASSERT_TRUE(main->OwnFrame->Active()) << "the skinned border by default";
    // Gives the window a known size, because the points below are counted from its top left
    // corner.
    main->setGeometry(100, 100, 900, 600);
    QCoreApplication::processEvents();
    QWindow* window = main->windowHandle();
    // The cases build on each other and must run in this order. Dragging the right edge by 50
    // makes 900 into 950, the bottom edge by 40 makes 600 into 640, and the corner then goes back
    // by 30 and 20 to 920 by 620.
    struct Case {
        const char* name;
        QPoint grab;
        QPoint to;
        QSize size;
    } cases[] = {
        {"right edge", {898, 300}, {948, 300}, {950, 600}},
        {"bottom edge", {400, 598}, {400, 638}, {950, 640}},
        {"bottom-right corner", {948, 638}, {918, 618}, {920, 620}},
    };
    for (const Case& c : cases) {
        EXPECT_NE(main->OwnFrame->EdgesAt(c.grab), Qt::Edges()) << c.name;
        // The events go to the native window, not to a widget, so they take the same way as mouse
        // input from the system.
        QTest::mousePress(window, Qt::LeftButton, {}, c.grab);
        QTest::mouseMove(window, c.to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, c.to);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->size(), c.size) << c.name;
    }
    EXPECT_EQ(main->OwnFrame->EdgesAt(QPoint(400, 300)), Qt::Edges()) << "inside is no edge";
}

}  // namespace
