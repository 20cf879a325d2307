/*
 * Checks two ways of reaching the user: message boxes, whose answers come from a callback that a
 * test installs, and status texts, which land in a status bar or in the startup window. The
 * callback and the main window are shared by the whole process, so the fixture takes both away
 * after a test. A test provides its main window first, shows a status and then reads the bar.
 * Clearing is posted, so the event loop must turn once before the bar is empty.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <thread>
#include "CoreFakes.h"
#include "TfrmStartup.h"
#include "zvMessageBox.h"
#include "zvMessages.h"

namespace {

// A main window stand-in that handles the status message as the real one does.
class TMainStandIn : public QWidget {
public:
    QStatusBar* bar = new QStatusBar(this);
    // Atomic because the worker test reads it from another thread while the main thread counts.
    std::atomic<int> statusMessages{0};

protected:
    // The count goes up only after HandleStatusMessage has returned, so a count of 1 means the
    // text has already been dealt with.
    bool event(QEvent* e) override
    {
        if (HandleStatusMessage(e, bar)) {
            ++statusMessages;
            return true;
        }
        return QWidget::event(e);
    }
};

class MessageBox : public ::testing::Test {
protected:
    // The callbacks and windows refer to locals of the test body, which are gone by the time this
    // runs.
    void TearDown() override
    {
        ZvTest::AnswerBoxes({});
        ZvTest::ProvideMainForm(nullptr);
    }
};

}

TEST_F(MessageBox, TheBoxOfTheRunAnswersWithTheProgramCaptionAndTheMainWindowAsOwner)
{
    TMainStandIn main;
    ZvTest::ProvideMainForm(&main);
    std::vector<TMessageBoxRequest> asked;
    // IDNO is not the default answer of MB_YESNO, so getting it back proves that the callback was
    // asked.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        asked.push_back(r);
        return IDNO;
    });
    EXPECT_EQ(AppMessageBox("Delete the module?", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Delete the module?");
    EXPECT_EQ(asked[0].caption, "Zelvora");
    EXPECT_EQ(asked[0].type, uint32_t(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(asked[0].owner, &main);  // no owner given: the main window

    QObject dialog;
    AppMessageBox("x", MB_OK, &dialog);
    EXPECT_EQ(asked.back().owner, &dialog);
}

TEST_F(MessageBox, WithoutAnyoneToAskTheDefaultButtonAnswers)
{
    struct Case {
        uint32_t type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first one
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppMessageBox("unattended", c.type), c.answer) << c.type;
}

TEST_F(MessageBox, StatusBeforeTheMainWindowExistsIsDropped)
{
    Utils::ShowStatus("Building index...");
    Utils::ClearStatus();
    // On the heap so that it can be destroyed in mid-test while it is still the provided main
    // window.
    auto* main = new TMainStandIn;
    ZvTest::ProvideMainForm(main);
    delete main;  // a main window that went away is no target either
    Utils::ShowStatus("Building index...");
    QApplication::processEvents();
    EXPECT_EQ(MainForm(), nullptr);
}

TEST_F(MessageBox, StatusGoesToTheStatusBarAndIsClearedByAPostedMessage)
{
    TMainStandIn main;
    ZvTest::ProvideMainForm(&main);
    Utils::ShowStatus(QString::fromUtf8("Indexing “Strong’s” ..."));
    EXPECT_EQ(main.bar->currentMessage(), QString::fromUtf8("Indexing “Strong’s” ..."));  // sent: there at once
    Utils::ClearStatus();
    EXPECT_FALSE(main.bar->currentMessage().isEmpty());  // posted: not yet
    QApplication::processEvents();
    EXPECT_TRUE(main.bar->currentMessage().isEmpty());
}

TEST_F(MessageBox, StatusGoesToTheStartupWindowWhileItShows)
{
    TMainStandIn main;
    ZvTest::ProvideMainForm(&main);
    TfrmStartup startup;
    startup.ShowSplash();
    Utils::ShowStatus("Loading modules...");
    EXPECT_EQ(startup.lblStatus->text(), "Loading modules...");
    EXPECT_TRUE(main.bar->currentMessage().isEmpty());
    startup.hide();
    Utils::ShowStatus("Ready");
    EXPECT_EQ(main.bar->currentMessage(), "Ready");
    EXPECT_EQ(startup.lblStatus->text(), "Loading modules...");
}

TEST_F(MessageBox, StatusFromAWorkerWaitsUntilTheMainWindowHasShownIt)
{
    TMainStandIn main;
    ZvTest::ProvideMainForm(&main);
    std::atomic<bool> returned{false};
    std::atomic<int> handledWhenReturned{-1};
    // The main thread must keep handling events while the worker is inside ShowStatus. Joining
    // before the wait would block both threads, each waiting for the other. The start value -1
    // tells "never came back" from 0, "came back too early".
    std::thread worker([&] {
        Utils::ShowStatus("from worker");
        // The text was valid only during the call, so it must have been handled by now.
        handledWhenReturned = main.statusMessages.load();
        returned = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
    worker.join();
    EXPECT_EQ(handledWhenReturned, 1);
    EXPECT_EQ(main.bar->currentMessage(), "from worker");
}
