#pragma once
// Shared by the verse-copy tests: the core services and the sample Bibles, the copy
// settings cleared before each test, the viewer hooks counted, and readers of the
// clipboard as a pasting program would see it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include "../render/BibleRenderFixtures.h"
#include "../render/RenderFixtures.h"
#include "TfrmCopyVerses.h"
#include "ToolsAnswers.h"
#include "zvSettings.h"
#include "../render/StudyToolsSpy.h"

namespace CopyTest {

using BibleRender::Sample;

inline TBCVR Range(int book, int chapter, int verse, int lastChapter = 0, int lastVerse = 0)
{
    const TBCV first = MakeBcv(book, chapter, verse);
    return MakeBcvr(first, lastVerse ? MakeBcv(book, lastChapter ? lastChapter : chapter, lastVerse) : first);
}

class CopyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        BibleRender::LoadEnglishNames();
        GetConfig()->EraseSection("CopyVerses");
        // Copies are rendered with the view options of the pane they come from.
        GetConfig()->WriteBool(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.strongs"), false);
        for (const char* key : {"clipboard.format.bible.rtf", "clipboard.format.bible.unicode",
                                "clipboard.format.bible.text"})
            RenderTest::ClearGeneral(key);
        StudyTools::CopyingByShortcut = false;
        QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    }
    void TearDown() override { TfrmCopyVerses::FreeInstance(); }

    static void SetCopy(const char* key, const QString& value)
    {
        GetConfig()->WriteString(QStringLiteral("CopyVerses"), QString::fromLatin1(key), value);
    }
    static const QMimeData* Clip() { return QGuiApplication::clipboard()->mimeData(); }
    // What a plain-text paste gets, with line ends made "\n".
    static QString PastedText()
    {
        QString text = Clip()->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        return text;
    }

    TVolume* kjv = Sample("kjv.ont");
    TVolume* web = Sample("web.ont");
    TTestInput input;  // the keys held while copying
    Qt::KeyboardModifiers& keys = input.keys;
    ZvTest::TStudyToolsSpy tools;  // counts the viewer's watch held off and given back
};

} // namespace CopyTest
