#pragma once
// A study pane on the bundled samples (MHCC, Nave's, Strong's), shown offscreen, with
// links resolving (through a module manager of the test) to the samples and to modules a
// test makes known.
#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include "../render/RenderFixtures.h"
#include "RvBibleUtilVerse.h"
#include "RvPlainText.h"
#include "RvEditor.h"
#include "DockPanel.h"
#include "TMarkModulesThread.h"
#include "TfmBookTopics.h"
#include "TModuleManager.h"
#include "TVerseSelectEdit.h"
#include "TfmBookView.h"

namespace BookViewTest {

struct TSamples {
    TModulePtr mhcc, naves, strongs;
};

inline TSamples& Samples()
{
    RenderTest::StartCore();  // each test: the core's answering box
    static TSamples samples = [] {
        TSamples s;
        s.mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
        s.naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
        s.strongs = KindTest::OpenAs<TStrongDictionary>(ModuleTest::CopySample("strongs.dct.zvm"));
        for (TModulePtr* m : {&s.mhcc, &s.naves, &s.strongs})
            (*m)->LoadTopics(0);
        return s;
    }();
    return samples;
}

class BookViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TSamples& s = Samples();
        // Empty module folders: the manager holds the samples and what a test adds, nothing
        // an earlier test left on disk.
        KindTest::TModuleFolders::Discover();
        modules = std::make_unique<TModuleManager>();
        for (const TModulePtr& m : {s.mhcc, s.naves, s.strongs})
            Know(m);
        ZvTest::Provide<TModuleManager>(modules.get());
        pane = std::make_unique<TfmBookView>();
        pane->resize(800, 600);
        pane->show();
        pane->SetModules({s.mhcc, s.naves, s.strongs});
    }
    void TearDown() override { pane.reset(); }
    // Links find the module from now on.
    void Know(const TModulePtr& module) { modules->AddModule(module); }

    int32_t NavesTopic(const char* word)
    {
        bool fuzzy = false;
        return Samples().naves->FindTopicByWord(QString::fromUtf8(word), fuzzy);
    }
    QString PageText() { return RvPlainText::FromDocument(pane->reader->Document()); }
    // The tags of the reader's link items, in order, by their texts.
    std::vector<std::pair<QString, QByteArray>> Links()
    {
        std::vector<std::pair<QString, QByteArray>> links;
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i) {
            const RvItem& item = main.Item(i);
            if (item.IsText() && pane->reader->Style().Text(item.styleNo).jump)
                links.emplace_back(item.text, RvBibleUtil::TagText(item.tag));
        }
        return links;
    }
    // Clicks the first link item whose text is the given one, as the user does (the item
    // must be in view: the view is not scrolled, so that a click's own scrolling shows).
    bool ClickLink(const QString& text)
    {
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i) {
            if (main.Item(i).text != text)
                continue;
            const QRect r = pane->reader->ItemRect(&main, i);
            const QPoint at = pane->reader->DocToClient(r.topLeft() + QPoint(2, r.height() / 2));
            QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, at);
            QApplication::processEvents();
            return true;
        }
        return false;
    }
    void ClickAction(QAction* a)
    {
        QWidget* button = pane->tlbxMain->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    KindTest::TModuleFolders folders;
    std::unique_ptr<TModuleManager> modules;
    std::unique_ptr<TfmBookView> pane;
};

} // namespace BookViewTest
