#pragma once
// A study pane editing modules made in a temp dir: the user's own commentary and
// dictionary, or a copy of a sample. Boxes are answered from a script and recorded, so a
// test sees which question came and can answer Retry, Discard or Cancel.
#include <deque>
#include <functional>
#include <QApplication>
#include <QTest>
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "RvBookUtil.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "TTopicSelectEdit.h"
#include "TVerseSelectEdit.h"
#include "TdataMod.h"
#include "TfmBookView.h"
#include "TestEnv.h"
#include "zvLanguage.h"
#include "zvSqlite.h"

namespace EditTest {

inline void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// One scripted answer: run first (may change the file), then answer.
struct TAnswer {
    int id = IDOK;
    std::function<void()> before{};
};

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) -> int {
            asked.append(r.text);
            if (answers.empty())
                return IDOK;
            TAnswer a = answers.front();
            answers.pop_front();
            if (a.before)
                a.before();
            return a.id;
        });
    }
    void TearDown() override
    {
        panes.clear();
        // The answers every other test of the program expects: OK, with the text kept.
        ZvTest::AnswerBoxes([&boxes = RenderTest::StartCore()](const TMessageBoxRequest& r) -> int {
            boxes.append(r.text);
            return IDOK;
        });
    }

    TfmBookView* NewPane(const TModulePtr& module)
    {
        panes.push_back(std::make_unique<TfmBookView>());
        TfmBookView* pane = panes.back().get();
        pane->resize(700, 500);
        pane->show();
        QApplication::setActiveWindow(pane);
        pane->SetModules({module});
        pane->SelectTab(module.get());
        Settle();
        return pane;
    }

    static std::shared_ptr<TCommentary> NewCommentary(const QString& name = QStringLiteral("notes"))
    {
        const QString path = ZvTest::MakeTempDir(name) + QStringLiteral("/") + name + QStringLiteral(".cmt.zvm");
        auto cmt = TCommentary::CreateNew(path, {.Title = QStringLiteral("My notes"), .ContentType = "rvf"});
        cmt->LoadTopics(0);
        return cmt;
    }
    static std::shared_ptr<TDictionary> NewDictionary(const QStringList& subjects)
    {
        const QString path = ZvTest::MakeTempDir(QStringLiteral("dct")) + QStringLiteral("/words.dct.zvm");
        auto dct = TDictionary::CreateNew(path, {.Title = QStringLiteral("My words"), .ContentType = "rvf"});
        int32_t last = 0;
        for (const QString& s : subjects)
            last = dct->AddTopic(s, "{\\rtf1 Text of " + s.toUtf8() + "}", false, false, last, QStringLiteral("Text of ") + s);
        dct->LoadTopics(0);
        return dct;
    }

    // What the module file holds for the topic, as the pane would show it.
    static QString StoredText(TModule& module, int32_t id)
    {
        RvDocument doc;
        doc.SetStyleSheet(dataMod().CopyBookStyle());
        RvBookUtil::RenderTopic(doc, nullptr, &module, id, {}, RvBookUtil::StudyPaneFlags);
        return RvPlainText::FromDocument(doc).trimmed();
    }
    static QString ReaderText(TfmBookView* pane) { return RvPlainText::FromDocument(pane->reader->Document()).trimmed(); }

    // Into the reader and out again as the user does: the focus goes to the topic box.
    static void Enter(TfmBookView* pane)
    {
        QApplication::setActiveWindow(pane->window());
        pane->reader->setFocus(Qt::MouseFocusReason);
        Settle();
    }
    static void Leave(TfmBookView* pane)
    {
        pane->edtTopics->setFocus(Qt::MouseFocusReason);
        Settle();
    }
    static void TypeAtEnd(TfmBookView* pane, const QString& text)
    {
        Enter(pane);
        QTest::keyClick(pane->reader, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(pane->reader, text);
    }
    int Asked(const char* key) const { return int(asked.count(Translate(key))); }

    QStringList asked;
    std::deque<TAnswer> answers;
    std::vector<std::unique_ptr<TfmBookView>> panes;
};

} // namespace EditTest
