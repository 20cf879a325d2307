#pragma once
// The hyperlink dialog on two small modules of its own (a dictionary with anchors in its
// first topic, a commentary), with links resolving to them.
#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "TfrmHyperlink.h"
#include "TModuleManager.h"
#include "zvMessageBox.h"

namespace HyperlinkTest {

inline const QString kSermon = QStringLiteral("Sermon #3 | part & more");

inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Clicks a radio button or check box on its box, as the user does (a click on the empty
// room right of a short caption does nothing).
inline void ClickBox(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The boxes go back to the program-wide answering hook of the test program.
inline void RestoreMessageBoxes()
{
    ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
        RenderTest::StartCore().append(r.text);
        return IDOK;
    });
}

class HyperlinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return IDOK;
        });
        dict = RenderTest::MakeDictionary(
            {{1, kSermon,
              "{\\rtf1\\ansi Opening\\par {\\*\\bkmkstart intro}{\\*\\bkmkend intro}Intro\\par "
              "{\\*\\bkmkstart middle}{\\*\\bkmkend middle}Middle\\par "
              "{\\*\\bkmkstart outro}{\\*\\bkmkend outro}Outro\\par }",
              "rtf"},
             {2, QStringLiteral("Plain"), "{\\rtf1 plain\\par}", "rtf"}},
            {{"type", "1"}, {"title", "Sermons"}, {"id", "sermons"}, {"abbrev", "SRM"}});
        cmt = RenderTest::MakeCommentary({{TBCVR{MakeBcv(43, 3, 16), 0}, "{\\rtf1 note\\par}"}},
                                         {{"type", "2"}, {"title", "Notes"}, {"id", "notes"}, {"abbrev", "NT"}});
        // The run's modules are these two (the module folders are empty); there are no Bibles.
        KindTest::TModuleFolders::Discover();
        modules = std::make_unique<TModuleManager>();
        modules->AddModule(dict);
        modules->AddModule(cmt);
        ZvTest::Provide<TModuleManager>(modules.get());
        dialog = TfrmHyperlink::EnsureCreated();
    }
    void TearDown() override
    {
        TfrmHyperlink::FreeInstance();
        RestoreMessageBoxes();
    }

    // Fills the dialog as the calling code does and shows it without blocking.
    void Open(const QString& target, const TModulePtr& module, int32_t topicId, const QString& text = {})
    {
        dialog->txtText->setText(text);
        dialog->txtTarget->setText(target);
        dialog->SetTextReadOnly(false);
        dialog->Prepare(target, module, topicId);
        dialog->open();
        QApplication::setActiveWindow(dialog);
        Settle();
    }

    // Runs `script` on the dialog once a modal run has shown it; a script that leaves it
    // open cancels it, so a failing test cannot hang.
    void WhenShown(std::function<void(TfrmHyperlink&)> script)
    {
        QTimer::singleShot(0, dialog, [this, script] {
            Settle();
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QStringList boxes;  // the texts of the message boxes shown, in order
    std::shared_ptr<TDictionary> dict;
    std::shared_ptr<TCommentary> cmt;
    KindTest::TModuleFolders folders;
    std::unique_ptr<TModuleManager> modules;
    TfrmHyperlink* dialog = nullptr;
};

} // namespace HyperlinkTest
