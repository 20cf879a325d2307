// Runs every test of one program inside a QApplication (offscreen) and a
// throw-away home, so no test ever touches the user's own settings or data.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include "TLangFormTranslator.h"
#include "TestEnv.h"
#include "zvAppContext.h"

namespace {
// Every test runs in a context of its own: what one test provides ends with it, so no test
// finds a service that an earlier one left behind. Forms are translated as in the program;
// message boxes stay with what each test answers.
class TContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ReleaseHeldModifiers();
        ClosePopups();
        ZvTest::BeginTestContext();
        ZvTest::TestContext().Provide<IFormTranslator>(&m_translator);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        ZvTest::EndTestContext();
        // A test that ran the application's loop to its end leaves behind the quit request Qt
        // posts when the last window closes. Delivered in a later test, outside any loop, it
        // marks the thread as quitting for good, and every modal window after it returns at
        // once, unseen.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    }
    // Qt takes the keys held from the last key event. A test whose Ctrl+W or Shift+Esc closed
    // the widget it typed into never sends the modifiers' releases, so without this the next
    // test would find Shift still held (and, say, float every pane it makes).
    static void ReleaseHeldModifiers()
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget sink;
        QTest::keyRelease(&sink, Qt::Key_Shift, Qt::NoModifier);
    }
    // A menu a test opened and never closed would take the next test's keys and clicks.
    static void ClosePopups()
    {
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
    }
    TLngFormTranslator m_translator;
};
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZvTest::IsolateHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TContextPerTest);
    return RUN_ALL_TESTS();
}
