#pragma once
// A Bible pane with its verse list on the sample Bibles, a verse-lists file of its own in
// a temporary folder, scripted answers for message boxes and title boxes, and the keys
// the tests pretend to hold.
#include <deque>
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "IVerseListStore.h"
#include "CoreFakes.h"
#include "RvReader.h"
#include "TVerseLists.h"
#include "TfmVerseList.h"
#include "FormsFakes.h"
#include "zvMessageBox.h"

namespace VerseListTest {

using namespace BibleViewTest;

inline TBCV Bcv(int b, int c, int v) { return MakeBcv(b, c, v); }
inline TVLRec Rec(int b, int c, int v, int vol = 0, TBCV last = 0) { return {int32_t(Bcv(b, c, v)), int32_t(last), vol}; }

// The test's own verse-lists file as the place the panes save their lists.
class TTestListStore : public IVerseListStore {
public:
    explicit TTestListStore(TVerseLists* lists) : m_lists(lists) {}
    TVerseLists* VerseLists() override { return m_lists; }

private:
    TVerseLists* m_lists;
};

class VerseListCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        lists = std::make_unique<TVerseLists>(ZvTest::MakeTempDir("vl") + "/my.vsls.zvm", nullptr, "verselists", true,
                                              "Lists");
        store = std::make_unique<TTestListStore>(lists.get());
        ZvTest::Provide<IVerseListStore>(store.get());
        input.Held = Qt::NoModifier;
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.push_back(r.text);
            if (answers.empty())
                return int(IDOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        ZvTest::AnswerInputQueries([this](const QString&, const QString&, QString& value) {
            proposed.push_back(value);
            if (titles.empty())
                return false;
            const QString t = titles.front();
            titles.pop_front();
            if (t.isNull())
                return false;
            value = t;
            return true;
        });
        GetConfig()->EraseSection("tlbx.bible1");
        GetConfig()->EraseSection("tlbx.bible2");
    }
    void TearDown() override
    {
        panes.clear();
        ZvTest::AnswerBoxes({});
        ZvTest::AnswerInputQueries({});
    }

    // A shown pane with its list view open.
    TfmBibleView* Pane(const QByteArray& section = "tlbx.bible1")
    {
        panes.push_back(MakePane(section));
        TfmBibleView* p = panes.back().get();
        p->show();
        QApplication::processEvents();
        return p;
    }
    TfmVerseList* List(TfmBibleView* pane)
    {
        pane->ShowVerseList(false);
        return pane->VerseList();
    }
    // A list saved straight into the file (as another pane or program would).
    int Saved(const QString& title, const TVLRecs& recs, const QString& order = "kjv", int columns = 1)
    {
        return lists->SaveList(-1, title, int16_t(columns), {}, order, recs);
    }
    static void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }

    TSamples* s = nullptr;
    std::unique_ptr<TVerseLists> lists;
    std::vector<std::unique_ptr<TfmBibleView>> panes;
    std::unique_ptr<TTestListStore> store;
    ZvTest::TFakeSystemInput input;  // input.Held: the keys the test holds
    QStringList boxes;
    std::deque<int> answers;
    QStringList proposed;
    std::deque<QString> titles;  // a null string cancels the box
};

} // namespace VerseListTest
