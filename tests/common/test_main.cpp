// Runs every test of one program inside a QApplication (offscreen) and a
// throw-away home, so no test ever touches the user's own settings or data.
#include <gtest/gtest.h>
#include <QApplication>
#include "TLangFormTranslator.h"
#include "TLangManager.h"
#include "TestEnv.h"
#include "zvAppContext.h"

namespace {
// Every test runs in a context of its own: what one test provides ends with it, so no test
// finds a service that an earlier one left behind.
class TContextPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { m_context = std::make_unique<TAppContext>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_context.reset(); }
    std::unique_ptr<TAppContext> m_context;
};
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZvTest::IsolateHome();
    QApplication app(argc, argv);
    // Forms are translated as in the program; message boxes stay with each test's hook.
    SetFormSectionApplier(&ApplyLngFormSection);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TContextPerTest);
    return RUN_ALL_TESTS();
}
