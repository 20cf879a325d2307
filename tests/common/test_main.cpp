// Runs every test of one program inside a QApplication (offscreen) and a
// throw-away home, so no test ever touches the user's own settings or data.
#include <gtest/gtest.h>
#include <QApplication>
#include "TLangFormTranslator.h"
#include "TLangManager.h"
#include "TestEnv.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZvTest::IsolateHome();
    QApplication app(argc, argv);
    // Forms are translated as in the program; message boxes stay with each test's hook.
    SetFormSectionApplier(&ApplyLngFormSection);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
